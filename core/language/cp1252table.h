// The Windows-1252 code page as data, free of any toolkit: the window's edge and the authors' tools convert
// through the same table.
#pragma once

#include <array>
#include <optional>

namespace kwirp::cp1252 {

// Bytes 0x80-0x9F; every other byte is the Unicode code point of the same number. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their C1 control code points, so every
// byte survives a round trip.
inline constexpr std::array<char16_t, 32> HighControlBlock{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

// The code point a byte stands for.
constexpr char16_t ToUnicode(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x80 && value < 0xA0 ? HighControlBlock[value - 0x80u] : static_cast<char16_t>(value);
}

// The byte that holds a code point, when Windows-1252 has one.
constexpr std::optional<char> FromUnicode(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (unsigned i = 0; i < HighControlBlock.size(); ++i) {
        if (HighControlBlock[i] == codePoint)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace kwirp::cp1252
