// What the game, the tools and the studio reach of an adventure's files: its folder, and a file's bytes read
// or written, each failure said in one clear sentence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kwirp {

// Makes `folder` the working directory, as the window sees its adventure. Throws ToolError.
void EnterFolder(const std::string &folder);

// A file's bytes, at most `limit` of them. Throws ToolError naming the file when it cannot be read.
std::string ReadFileBytes(const std::string &path, std::uintmax_t limit);

// Writes all of `bytes` to an open file, through short writes and interruptions: 0, or the errno that
// stopped it.
int WriteAll(int fd, std::string_view bytes);

// Writes `bytes` to `path` whole or not at all: into a new file beside it, renamed over it at the end, so
// that a crash or a full disk leaves the file as it was. The new file takes the mode of the one it replaces,
// or, for a new one, that of any file the author makes. Throws ToolError made of `failure`, a message with
// two places, the file as `shownName` and the reason.
void WriteFileAtomically(const std::string &path, std::string_view bytes, const std::string &shownName,
                         std::string_view failure);

} // namespace kwirp
