/*
 * Turns command codes into a file name and a file name back into codes. Writing pads each code to
 * a minimum width but puts no separator between them, so a longer name can be cut in several
 * places. Reading therefore tries every cut and keeps those whose three pieces could each have
 * been written by AppendHexCode.
 */
#include "responsefilename.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace kwirp {
namespace {

constexpr std::string_view HexDigits = "0123456789ABCDEF";

void AppendHexCode(std::string &out, WordCode code) {
    // Codes are list positions and never negative; the cast keeps the arithmetic unsigned regardless.
    auto value = static_cast<std::uint32_t>(code);
    // Eight hex digits hold any 32-bit value. They are stored lowest first, so padding goes on the
    // end and the last loop copies backwards.
    char buffer[8];
    int length = 0;
    do {
        buffer[length++] = HexDigits[value & 0xF];
        value >>= 4;
    } while (value != 0);
    while (length < static_cast<int>(ResponseFileCodeDigits))
        buffer[length++] = '0';
    while (length > 0)
        out += buffer[--length];
}

// One code's digits, as ResponseFileName writes them, or nothing.
bool ReadCode(std::string_view digits, WordCode &code) {
    // Padding stops at three digits, so "012" passes but "0012" is refused.
    if (digits.size() > ResponseFileCodeDigits && digits.front() == '0')
        return false;
    // std::from_chars would also accept lower-case digits, which are never written.
    if (digits.find_first_not_of(HexDigits) != std::string_view::npos)
        return false;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size() ||
        value > static_cast<std::uint64_t>(std::numeric_limits<WordCode>::max()))
        return false;
    code = static_cast<WordCode>(value);
    return true;
}

} // namespace

std::string ResponseFileName(const CommandCodes &codes) {
    std::string name;
    name.reserve(16);
    AppendHexCode(name, codes.VerbCode);
    AppendHexCode(name, codes.Noun1Code);
    AppendHexCode(name, codes.Noun2Code);
    name += ResponseFileExtension;
    return name;
}

std::string ResponseFileCode(WordCode code) {
    std::string text;
    AppendHexCode(text, code);
    return text;
}

std::vector<CommandCodes> ResponseFileCodes(std::string_view name) {
    std::vector<CommandCodes> readings;
    if (!name.ends_with(ResponseFileExtension))
        return readings;
    const std::string_view digits = name.substr(0, name.size() - ResponseFileExtension.size());
    const std::size_t least = ResponseFileCodeDigits;
    // Both bounds leave three digits for each later code, so under nine digits nothing is tried.
    // 1000001000 gives 100|000|1000 and 1000|001|000, while 100|0001|000 fails on its leading
    // zero.
    for (std::size_t first = least; first + 2 * least <= digits.size(); ++first) {
        for (std::size_t second = least; first + second + least <= digits.size(); ++second) {
            CommandCodes codes;
            if (ReadCode(digits.substr(0, first), codes.VerbCode) &&
                ReadCode(digits.substr(first, second), codes.Noun1Code) &&
                ReadCode(digits.substr(first + second), codes.Noun2Code))
                readings.push_back(codes);
        }
    }
    return readings;
}

} // namespace kwirp
