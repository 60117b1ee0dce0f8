// Response file names both ways: the name a command's codes give, and the codes a name stands for.
#pragma once

#include "phraseparser.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// A response file's name: each code in upper-case hexadecimal, at least ResponseFileCodeDigits digits, then
// the extension: codes 1, 1, 0 give 001001000.txt.
constexpr std::size_t ResponseFileCodeDigits = 3;
constexpr std::string_view ResponseFileExtension = ".txt";
std::string ResponseFileName(const CommandCodes &codes);

// One code as a response file name writes it: 2 gives "002", 4096 gives "1000".
std::string ResponseFileCode(WordCode code);

// The codes that a name written by ResponseFileName stands for: each way its digits split into three codes
// as ResponseFileName writes them (a code of more than three digits never starts with 0, since codes are
// padded to three digits only). A name of nine digits has one reading, a longer one may have more. Empty
// for a name that ResponseFileName never writes, such as one with lower-case digits or without ".txt".
std::vector<CommandCodes> ResponseFileCodes(std::string_view name);

} // namespace kwirp
