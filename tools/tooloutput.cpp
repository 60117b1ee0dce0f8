#include "tooloutput.h"

#include "toolerror.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace kwirp {

void WriteOut(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw ToolError(std::string("cannot write the output: ") + std::strerror(errno) + ".");
}

void FlushOut() {
    if (std::fflush(stdout) != 0)
        throw ToolError(std::string("cannot write the output: ") + std::strerror(errno) + ".");
}

} // namespace kwirp
