// What the fuzz targets share: a property check that libFuzzer counts as a finding, and the input cut into
// lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// A broken property aborts, so that libFuzzer keeps the input as a crash file, just as for a sanitizer
// report.
#define FUZZ_REQUIRE(condition)                                                                              \
    ((condition) ? void() : kwirp::fuzz::PropertyBroken(#condition, __FILE__, __LINE__))

namespace kwirp::fuzz {

[[noreturn]] inline void PropertyBroken(const char *property, const char *file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, property);
    std::abort();
}

inline std::string_view AsText(const std::uint8_t *data, std::size_t size) {
    return {reinterpret_cast<const char *>(data), size};
}

// The input's lines at every LF. Unlike a response file's lines, these may hold CR and NUL: a fuzz input
// says more than a file would.
inline std::vector<std::string_view> RawLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return lines;
        text.remove_prefix(end + 1);
    }
}

} // namespace kwirp::fuzz
