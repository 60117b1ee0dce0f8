/*
 * Writes to standard output through stdio's buffer and throws ToolError on failure. A full disk
 * may show only when the buffer is emptied, so FlushOut has to follow the last WriteOut.
 */
#include "tooloutput.h"

#include "toolerror.h"
#include "translation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace kwirp {

namespace {

[[noreturn]] void FailToWrite(int error) {
    throw ToolError(Format(Tr("cannot write the output: %s."), {std::strerror(error)}));
}

} // namespace

void WriteOut(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        FailToWrite(errno);
}

void FlushOut() {
    if (std::fflush(stdout) != 0)
        FailToWrite(errno);
}

} // namespace kwirp
