// UTF-8 <-> Windows-1252 for the authors' tools: a terminal and an author's files speak UTF-8, the game
// speaks Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace kwirp {

// What editors on Windows put before the text of a UTF-8 file.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// A character that Windows-1252 cannot hold becomes '?', as in the window's phrase box. So does each broken
// UTF-8 sequence (one '?' for the longest piece that could have begun a character); `valid`, when given,
// tells whether there was any.
std::string Utf8ToCp1252(std::string_view utf8, bool *valid = nullptr);

std::string Cp1252ToUtf8(std::string_view bytes);

// Appends one code point, up to U+10FFFF, in UTF-8.
void AppendUtf8(std::string &out, char32_t codePoint);

// The length of the UTF-8 character that starts `text` (2 to 4 bytes), or 0 when `text` does not start
// with a well-formed multi-byte character.
std::size_t Utf8SequenceLength(std::string_view text);

} // namespace kwirp
