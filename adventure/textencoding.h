// UTF-8 <-> Windows-1252 for the authors' tools: a terminal and an author's files speak UTF-8, the game
// speaks Windows-1252. UTF-8 is decoded by utfcpp; the code page's own table maps to and from Windows-1252.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kwirp {

// What editors on Windows put before the text of a UTF-8 file.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// A character that Windows-1252 cannot hold becomes '?', as in the window's phrase box. So does each byte
// that belongs to no UTF-8 character; `valid`, when given, tells whether there was any.
std::string Utf8ToCp1252(std::string_view utf8, bool *valid = nullptr);

std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 text in Windows-1252 with every character kept, or nothing when a character has no place there (or
// a byte belongs to no UTF-8 character); `stop` then tells where in `utf8` that character begins.
std::optional<std::string> Utf8ToCp1252Whole(std::string_view utf8, std::size_t &stop);

// The UTF-8 character that begins at `at` quoted, with its code point: "→" (U+2192).
std::string DescribeCharacter(std::string_view utf8, std::size_t at);

// Yes when `text` is well-formed UTF-8 and holds a character beyond ASCII: text saved as UTF-8, which
// Windows-1252 bytes almost never are by chance.
bool HoldsUtf8Characters(std::string_view text);

// The line, counted from 1, on which the byte at `at` of a text stands, for a finding that names it.
int LineOfByte(std::string_view text, std::size_t at);

// The characters of UTF-8 text as code points, each byte that belongs to no UTF-8 character as U+FFFD, which
// is what a browser reads there.
std::u32string Utf8CodePoints(std::string_view utf8);

// The columns a UTF-8 text takes on a terminal, one for each character, for lining up help and lists.
std::size_t Utf8Columns(std::string_view utf8);

} // namespace kwirp
