#include "textencoding.h"

#include "cp1252table.h"

#include <utf8.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace kwirp {

std::string Utf8ToCp1252(std::string_view utf8, bool *valid) {
    std::string bytes;
    bytes.reserve(utf8.size());
    bool wellFormed = true;
    auto at = utf8.begin();
    while (at != utf8.end()) {
        // The well-formed stretch is decoded whole; a byte where it breaks off stands for no character.
        const auto invalid = utf8::find_invalid(at, utf8.end());
        while (at != invalid)
            bytes += cp1252::FromUnicode(utf8::unchecked::next(at)).value_or('?');
        if (invalid == utf8.end())
            break;
        bytes += '?';
        wellFormed = false;
        ++at;
    }
    if (valid != nullptr)
        *valid = wellFormed;
    return bytes;
}

std::u32string Utf8CodePoints(std::string_view utf8) {
    std::u32string points;
    points.reserve(utf8.size());
    auto at = utf8.begin();
    while (at != utf8.end()) {
        const auto invalid = utf8::find_invalid(at, utf8.end());
        while (at != invalid)
            points += static_cast<char32_t>(utf8::unchecked::next(at));
        if (invalid == utf8.end())
            break;
        points += U'\uFFFD';
        ++at;
    }
    return points;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        utf8::append(static_cast<char32_t>(cp1252::ToUnicode(byte)), std::back_inserter(text));
    return text;
}

// The UTF-8 library's public calls only: their signatures hold across its versions (Debian 12 ships 3.2,
// Debian 13 4.0), where its internal ones change.
std::optional<std::string> Utf8ToCp1252Whole(std::string_view utf8, std::size_t &stop) {
    std::string bytes;
    bytes.reserve(utf8.size());
    // Every character before the first invalid sequence is whole, and ends on a character's start.
    const auto invalid = utf8::find_invalid(utf8.begin(), utf8.end());
    auto at = utf8.begin();
    while (at != utf8.end()) {
        const auto start = at;
        std::optional<char> byte;
        if (at != invalid)
            byte = cp1252::FromUnicode(utf8::unchecked::next(at));
        if (!byte) {
            stop = static_cast<std::size_t>(start - utf8.begin());
            return std::nullopt;
        }
        bytes += *byte;
    }
    return bytes;
}

std::string DescribeCharacter(std::string_view utf8, std::size_t at) {
    const auto start = utf8.begin() + static_cast<std::ptrdiff_t>(at);
    // A character is at most four bytes long: one that is whole within them is valid.
    const auto window = start + std::min<std::ptrdiff_t>(4, utf8.end() - start);
    if (utf8::find_invalid(start, window) == start) {
        char text[16];
        std::snprintf(text, sizeof text, "\\x%02X",
                      static_cast<unsigned>(static_cast<unsigned char>(*start)));
        return text;
    }
    auto end = start;
    const auto c = utf8::unchecked::next(end);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return "\"" + std::string(start, end) + "\" (" + code + ")";
}

int LineOfByte(std::string_view text, std::size_t at) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

std::size_t Utf8Columns(std::string_view utf8) {
    // Every byte but a continuation byte begins a character.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool HoldsUtf8Characters(std::string_view text) {
    const bool beyondAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && utf8::is_valid(text.begin(), text.end());
}

} // namespace kwirp
