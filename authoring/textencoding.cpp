/*
 * Converts between UTF-8 and Windows-1252 and tells whether a text is really UTF-8. Going to
 * Windows-1252 can lose characters, which become '?'; going back maps each byte by itself.
 */
#include "textencoding.h"

#include "cp1252table.h"

#include <utf8.h>

#include <algorithm>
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
        // One '?' for each broken byte, and decoding starts again at the next: 'a', 0xE7, 'b'
        // gives "a?b" and is not valid. A well-formed character that Windows-1252 lacks also
        // becomes '?', but leaves `valid` true.
        bytes += '?';
        wellFormed = false;
        ++at;
    }
    if (valid != nullptr)
        *valid = wellFormed;
    return bytes;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
        utf8::append(static_cast<char32_t>(cp1252::ToUnicode(byte)), std::back_inserter(text));
    return text;
}

std::size_t Utf8Columns(std::string_view utf8) {
    // Every byte but a continuation byte begins a character.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool HoldsUtf8Characters(std::string_view text) {
    // ASCII reads the same in both encodings, so it proves nothing and gives false.
    const bool beyondAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && utf8::is_valid(text.begin(), text.end());
}

} // namespace kwirp
