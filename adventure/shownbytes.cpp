/*
 * Makes bytes fit for a message by spelling out what a terminal should not receive. ShownBytes
 * copies printable ASCII straight through, escapes text that is not UTF-8 byte by byte, and
 * otherwise walks it character by character. Quoted wraps that result in quotation marks.
 */
#include "shownbytes.h"

#include "textencoding.h"

#include <utf8.h>

#include <algorithm>

namespace kwirp {
namespace {

bool IsPrintableAscii(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F;
}

bool IsControl(char32_t codePoint) {
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0);
}

} // namespace

void AppendEscapedByte(std::string &out, char byte) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    // Unsigned, so that a byte from 0x80 up cannot give a negative index. For 0x1B the digits are
    // hex[1] and hex[11], giving \x1B.
    const auto value = static_cast<unsigned char>(byte);
    out += "\\x";
    out += hex[value >> 4];
    out += hex[value & 0xF];
}

std::string ShownBytes(std::string_view bytes) {
    // Nearly always plain: names and messages as they were written.
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return IsPrintableAscii(static_cast<unsigned char>(c)); }))
        return std::string(bytes);
    std::string shown;
    if (!utf8::is_valid(bytes.begin(), bytes.end())) {
        for (const char c : bytes) {
            if (IsPrintableAscii(static_cast<unsigned char>(c)))
                shown += c;
            else
                AppendEscapedByte(shown, c);
        }
        return shown;
    }
    for (auto at = bytes.begin(); at != bytes.end();) {
        const auto start = at;
        const char32_t codePoint = utf8::unchecked::next(at);
        const std::string_view character(&*start, static_cast<std::size_t>(at - start));
        if (!IsControl(codePoint)) {
            shown += character;
            continue;
        }
        // U+0085 is stored as C2 85 and comes out as \xC2\x85: the bytes are spelled, not the code
        // point.
        for (const char c : character)
            AppendEscapedByte(shown, c);
    }
    return shown;
}

std::string Quoted(std::string_view bytes) {
    return "\"" + ShownBytes(bytes) + "\"";
}

} // namespace kwirp
