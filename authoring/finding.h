// What kwirp-check reports, one finding a line, and how a finding shows what it quotes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kwirp {

enum class Severity { Warning, Error };

struct Finding {
    std::string file; // as the author names it, UTF-8
    int line = 1;     // 1 for a finding about a whole file or its name
    Severity severity = Severity::Error;
    std::string message; // UTF-8, without a final full stop

    friend bool operator==(const Finding &, const Finding &) = default;
};

// "file:line: error: message"
std::string FormatFinding(const Finding &finding);

// How many bytes of a word or an entry a finding quotes.
constexpr std::size_t ShownLength = 40;

// Windows-1252 text in quotes, in UTF-8, with control characters spelled out and a long text cut.
std::string Quote(std::string_view bytes);

// 65536 -> "65,536", as the README writes sizes (with the user's language's separator).
std::string Thousands(std::uintmax_t value);

// Plural(2, "%s entry", "%s entries") gives "2 entries", in the user's language.
std::string Plural(std::uintmax_t count, std::string_view one, std::string_view many);

} // namespace kwirp
