#include "cp1252.h"

#include <array>
#include <cstdint>

namespace kwirp {
namespace {

// Bytes 0x80-0x9F; every other byte is the Unicode code point of the same number. The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their C1 control code points, so every
// byte survives a round trip.
constexpr std::array<char16_t, 32> HighControlBlock{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr std::array<char16_t, 256> MakeByteTable() {
    std::array<char16_t, 256> table{};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<char16_t>(i);
    for (unsigned i = 0; i < HighControlBlock.size(); ++i)
        table[0x80 + i] = HighControlBlock[i];
    return table;
}

constexpr std::array<char16_t, 256> ByteTable = MakeByteTable();

} // namespace

QChar FromCp1252(char byte) { return QChar(ByteTable[static_cast<unsigned char>(byte)]); }

QString FromCp1252(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = FromCp1252(byte);
    return text;
}

std::optional<char> ToCp1252(QChar character) {
    const char16_t unit = character.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<char>(unit);
    for (unsigned i = 0; i < HighControlBlock.size(); ++i) {
        if (HighControlBlock[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

std::string ToCp1252(const QString &text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one '?' for the whole pair
        bytes += ToCp1252(character).value_or('?');
    }
    return bytes;
}

} // namespace kwirp
