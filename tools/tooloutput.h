// The tools' standard output, with write failures (a full disk, a closed pipe) turned into ToolError.
#pragma once

#include <string_view>

namespace kwirp {

void WriteOut(std::string_view text);
void FlushOut();

} // namespace kwirp
