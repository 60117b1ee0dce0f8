#include "utf8.h"

#include "cp1252table.h"

#include <cstdint>

namespace kwirp {
namespace {

using Byte = std::uint8_t;

bool IsContinuation(Byte byte) {
    return (byte & 0xC0) == 0x80;
}

// How many bytes of a well-formed character start `text`, and what the character is; `length` is 0 when
// the start is broken, and `broken` then says how many bytes make the piece to replace by one '?'.
struct Decoded {
    std::size_t length = 0;
    char32_t codePoint = 0;
    std::size_t broken = 1;
};

Decoded DecodeMultiByte(std::string_view text) {
    const auto at = [&](std::size_t i) { return static_cast<Byte>(text[i]); };
    const Byte lead = at(0);
    std::size_t length = 0;
    // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
    Byte low = 0x80;
    Byte high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {};
    }
    char32_t codePoint = lead & (0xFFu >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) {
        const bool fits = i < text.size() && (i == 1 ? at(i) >= low && at(i) <= high : IsContinuation(at(i)));
        if (!fits)
            return {0, 0, i};
        codePoint = (codePoint << 6) | (at(i) & 0x3Fu);
    }
    return {length, codePoint, 0};
}

} // namespace

std::string Utf8ToCp1252(std::string_view utf8, bool *valid) {
    std::string bytes;
    bytes.reserve(utf8.size());
    bool wellFormed = true;
    while (!utf8.empty()) {
        if (static_cast<Byte>(utf8.front()) < 0x80) {
            bytes += utf8.front();
            utf8.remove_prefix(1);
            continue;
        }
        const Decoded decoded = DecodeMultiByte(utf8);
        if (decoded.length == 0) {
            wellFormed = false;
            bytes += '?';
            utf8.remove_prefix(decoded.broken);
            continue;
        }
        bytes += cp1252::FromUnicode(decoded.codePoint).value_or('?');
        utf8.remove_prefix(decoded.length);
    }
    if (valid != nullptr)
        *valid = wellFormed;
    return bytes;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 8);
    for (const char byte : bytes)
        AppendUtf8(utf8, cp1252::ToUnicode(byte));
    return utf8;
}

void AppendUtf8(std::string &out, char32_t codePoint) {
    const auto byte = [](char32_t value) { return static_cast<char>(static_cast<Byte>(value)); };
    if (codePoint < 0x80) {
        out += byte(codePoint);
    } else if (codePoint < 0x800) {
        out += byte(0xC0 | (codePoint >> 6));
        out += byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += byte(0xE0 | (codePoint >> 12));
        out += byte(0x80 | ((codePoint >> 6) & 0x3F));
        out += byte(0x80 | (codePoint & 0x3F));
    } else {
        out += byte(0xF0 | (codePoint >> 18));
        out += byte(0x80 | ((codePoint >> 12) & 0x3F));
        out += byte(0x80 | ((codePoint >> 6) & 0x3F));
        out += byte(0x80 | (codePoint & 0x3F));
    }
}

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty() || static_cast<Byte>(text.front()) < 0x80)
        return 0;
    return DecodeMultiByte(text).length;
}

} // namespace kwirp
