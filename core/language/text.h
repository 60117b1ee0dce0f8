// Text rules shared by the parser, the script runner and the command cycle.
// All game text is Windows-1252 bytes held in std::string; nothing here knows about Unicode.
#pragma once

#include <string_view>

namespace kwirp {

constexpr char Blank = ' ';
constexpr char EnterKey = '\r';
// After the verb, the pronoun form: PEGUE-A.
constexpr char Hyphen = '-';

// What Trim removes: every character with a code of 32 or below. The window's phrase box goes by the same
// rule on its Unicode text, where the non-breaking space (U+00A0) is kept alike.
constexpr bool IsTrimmed(char32_t code) {
    return code <= 32;
}

// Removes every character IsTrimmed from both ends. Codes are read as unsigned bytes, so the non-breaking
// space (0xA0) and the accented letters are never trimmed.
std::string_view Trim(std::string_view text);
// The same on a phrase box's text as the front ends hold it, one Unicode code point an element: what a
// command will read, for the phrase history.
std::u32string_view Trim(std::u32string_view text);

// What a typed character becomes before the phrase box takes it: a-z to A-Z, then the accented lower-case
// letters of Portuguese to their capitals. Every other byte, è and ñ among them, passes unchanged.
char NormaliseTypedChar(char typed);

// Splits off the text before the first `separator`: returns it and leaves in `rest` what follows the
// separator. Without a separator the whole of `rest` is the word and `rest` becomes empty. Views only, so a
// long pasted phrase costs one pass, not a copy per word.
std::string_view SplitOffWord(std::string_view &rest, char separator);

} // namespace kwirp
