#include "text.h"

#include <array>
#include <cstdint>

namespace kwirp {
namespace {

// Bytes are read as unsigned, so that 0xA0 and the accented letters are never trimmed.
char32_t CodeOf(char c) {
    return static_cast<unsigned char>(c);
}
char32_t CodeOf(char32_t c) {
    return c;
}

template <typename Char> std::basic_string_view<Char> TrimEnds(std::basic_string_view<Char> text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsTrimmed(CodeOf(text[begin])))
        ++begin;
    while (end > begin && IsTrimmed(CodeOf(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// The thirteen accented letters a Portuguese player types, each with its capital. The pairs differ by 0x20,
// yet the table is spelled out because the letters that are left alone (è, ñ, ä ...) differ by 0x20 too.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 13> AccentedCapitals{{
    {0xE7, 0xC7}, // ç Ç
    {0xE1, 0xC1}, // á Á
    {0xE9, 0xC9}, // é É
    {0xED, 0xCD}, // í Í
    {0xF3, 0xD3}, // ó Ó
    {0xFA, 0xDA}, // ú Ú
    {0xE3, 0xC3}, // ã Ã
    {0xF5, 0xD5}, // õ Õ
    {0xE2, 0xC2}, // â Â
    {0xEA, 0xCA}, // ê Ê
    {0xF4, 0xD4}, // ô Ô
    {0xFC, 0xDC}, // ü Ü
    {0xE0, 0xC0}, // à À
}};

constexpr std::array<std::uint8_t, 256> MakeTypedCharTable() {
    std::array<std::uint8_t, 256> table{};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i);
    for (unsigned c = 'a'; c <= 'z'; ++c)
        table[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
    for (const auto &[lower, upper] : AccentedCapitals)
        table[lower] = upper;
    return table;
}

constexpr std::array<std::uint8_t, 256> TypedCharTable = MakeTypedCharTable();

} // namespace

std::string_view Trim(std::string_view text) {
    return TrimEnds(text);
}

std::u32string_view Trim(std::u32string_view text) {
    return TrimEnds(text);
}

char NormaliseTypedChar(char typed) {
    return static_cast<char>(TypedCharTable[static_cast<unsigned char>(typed)]);
}

std::string_view SplitOffWord(std::string_view &rest, char separator) {
    const std::size_t at = rest.find(separator);
    if (at == std::string_view::npos) {
        const std::string_view word = rest;
        rest = {};
        return word;
    }
    const std::string_view word = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return word;
}

} // namespace kwirp
