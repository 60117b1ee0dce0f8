// The browser's reader of compiled message catalogues, on any bytes: whatever it makes of them, its answers
// are C strings taken from the file, a message has a plural form exactly where it has a translation, and a
// plural rule reads up to its end and no further.
//
// Input: the bytes of a .mo file (the build's catalogue is a seed). The pieces between its NULs are also
// looked up as messages, and the whole input is read as a plural rule.
#include "fuzzcheck.h"

#include "catalogue.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace kwirp;

namespace {

constexpr std::uint64_t Counts[] = {
    0, 1, 2, 5, 11, 21, 101, 1000000007, std::numeric_limits<std::uint64_t>::max()};

void CheckCatalogue(std::string_view bytes) {
    const MessageCatalogue catalogue{std::string(bytes)};
    std::vector<std::string_view> keys{""};
    for (std::size_t start = 0; start < bytes.size() && keys.size() < 32;) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        keys.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    for (const std::string_view key : keys) {
        const auto found = catalogue.Find(key);
        FUZZ_REQUIRE(!found || !catalogue.empty());
        FUZZ_REQUIRE(!found ||
                     (found->find('\0') == std::string_view::npos && bytes.find(*found) != bytes.npos));
        for (const std::uint64_t count : Counts) {
            const auto form = catalogue.FindPlural(key, count);
            FUZZ_REQUIRE(form.has_value() == found.has_value());
            FUZZ_REQUIRE(!form ||
                         (form->find('\0') == std::string_view::npos && bytes.find(*form) != bytes.npos));
        }
    }
}

void CheckRule(std::string_view text) {
    const auto rule = PluralRule::Parse(text);
    const std::size_t end = text.find_first_of(std::string_view(";\n\0", 3));
    const auto upToEnd = end == std::string_view::npos ? rule : PluralRule::Parse(text.substr(0, end));
    FUZZ_REQUIRE(rule.has_value() == upToEnd.has_value());
    if (!rule)
        return;
    for (const std::uint64_t count : Counts)
        FUZZ_REQUIRE((*rule)(count) == (*upToEnd)(count));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes = fuzz::AsText(data, size);
    CheckCatalogue(bytes);
    CheckRule(bytes);
    return 0;
}
