// What the tools reach of the author's files: the adventure folder, and a file's bytes, each failure said in
// one clear sentence.
#pragma once

#include <cstdint>
#include <string>

namespace kwirp {

// Makes `folder` the working directory, as the window sees its adventure. Throws ToolError.
void EnterFolder(const std::string &folder);

// A file's bytes, at most `limit` of them. Throws ToolError naming the file when it cannot be read.
std::string ReadFileBytes(const std::string &path, std::uintmax_t limit);

} // namespace kwirp
