// What the tools reach of the author's files: the adventure folder, and a file's bytes, each failure said in
// one clear sentence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kwirp {

// Makes `folder` the working directory, as the window sees its adventure. Throws ToolError.
void EnterFolder(const std::string &folder);

// A file's bytes, at most `limit` of them. Throws ToolError naming the file when it cannot be read.
std::string ReadFileBytes(const std::string &path, std::uintmax_t limit);

// Writes `bytes` to `path` whole or not at all: into a new file beside it, renamed over it at the end.
// Throws ToolError that names the page as `shownName`, the name the author gave.
void WriteFileAtomically(const std::string &path, std::string_view bytes, const std::string &shownName);

} // namespace kwirp
