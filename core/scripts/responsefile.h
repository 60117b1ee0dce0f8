// Response files: the name a command's codes give, the test that one exists, and reading one into lines.
// This is the only place that touches the file system.
#pragma once

#include "phraseparser.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// How much text the script view holds. A file whose text is longer is refused as a whole, and no more than
// this plus one byte is ever read, so a huge or growing file costs no more than a full view.
// Sized so that the view stays smooth even when all of it is one line, since the view redraws a whole line
// at every scroll step: the README's Performance section has the figures.
constexpr std::size_t ScriptViewCapacity = std::size_t{64} * 1024;

// A response file's name: each code in upper-case hexadecimal, at least ResponseFileCodeDigits digits, then
// the extension: codes 1, 1, 0 give 001001000.txt.
constexpr std::size_t ResponseFileCodeDigits = 3;
constexpr std::string_view ResponseFileExtension = ".txt";
std::string ResponseFileName(const CommandCodes &codes);

// One code as a response file name writes it: 2 gives "002", 4096 gives "1000".
std::string ResponseFileCode(WordCode code);

// Yes when `name`, relative to the working directory, is a regular file, also behind a symbolic link.
// Directories, FIFOs, sockets and devices are not response files.
bool ResponseFileExists(const std::string &name);

// A response file's text cut into lines. An error holds the text the player is shown; it is empty on
// success.
struct LoadedScript {
    std::vector<std::string> lines;
    std::string error;
};

// Reads a response file whole, up to `capacity` bytes of text. Never blocks: a name that turns into a FIFO
// or a device between the existence test and the open is refused like one that cannot be opened.
LoadedScript LoadResponseFile(const std::string &name, std::size_t capacity = ScriptViewCapacity);

// Cuts text into lines: it ends at the first NUL; CR LF, a lone CR and a lone LF each end a line (so LF CR
// encloses an empty line); a final line break adds no empty line.
std::vector<std::string> SplitScriptLines(std::string_view text);

} // namespace kwirp
