// Response files: the test that one exists, and reading one into lines. This is the only place that
// touches the file system.
#pragma once

#include "responsefilename.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// How much text the script view holds. A file whose text is longer is refused as a whole, and no more than
// this plus one byte is ever read, so a huge or growing file costs no more than a full view.
// Sized so that the view stays smooth even when all of it is one line, since the view redraws a whole line
// at every scroll step: docs/MAINTAINING.md's Performance section has the figures.
constexpr std::size_t ScriptViewCapacity = std::size_t{64} * 1024;

// Yes when `name`, relative to the working directory, is a regular file, also behind a symbolic link.
// Directories, FIFOs, sockets and devices are not response files.
bool ResponseFileExists(const std::string &name);

// What loading a response file came to.
enum class LoadOutcome {
    Loaded,         // read whole: `lines` is the script
    Missing,        // no file by that name (any more)
    NotRegularFile, // a folder, named pipe, socket or device by that name
    OverCapacity,   // more text than the script view holds
    Unreadable,     // there, but it cannot be opened or read: `systemError` says why
};

// A response file as the load found it. The player is shown `error()`; the authors' tools read the rest.
struct LoadedScript {
    std::string name;
    LoadOutcome outcome = LoadOutcome::Loaded;
    std::vector<std::string> lines;
    std::string text;            // the text as read, up to its first NUL
    bool endsAtNul = false;      // a NUL byte ended the text
    std::uintmax_t fileSize = 0; // the file's size when it was opened
    int systemError = 0;         // errno, for Missing and Unreadable

    bool loaded() const { return outcome == LoadOutcome::Loaded; }
    // The error dialog's text, before its full stop, or empty when the file was loaded.
    std::string error() const;
};

// Reads a response file whole, up to `capacity` bytes of text. Never blocks: a name that turns into a FIFO
// or a device between the existence test and the open is refused like one that cannot be opened.
LoadedScript LoadResponseFile(const std::string &name, std::size_t capacity = ScriptViewCapacity);

// What a load makes of a response file's bytes, wherever they were kept: its text up to the first NUL,
// refused whole when longer than `capacity`, in lines. `bytes` may stop after the first `capacity` + 1 bytes,
// or after a NUL: what follows changes nothing. `fileSize` is the size the file had.
LoadedScript ScriptOfBytes(std::string name, std::string bytes, std::uintmax_t fileSize,
                           std::size_t capacity = ScriptViewCapacity);

// A script's text ends at its first NUL byte: what follows is never read.
std::string_view TextBeforeNul(std::string_view text);

// Cuts text into lines: it ends at the first NUL; CR LF, a lone CR and a lone LF each end a line (so LF CR
// encloses an empty line); a final line break adds no empty line.
std::vector<std::string> SplitScriptLines(std::string_view text);

} // namespace kwirp
