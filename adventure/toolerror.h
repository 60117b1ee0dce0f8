// What stops a tool before it can do its work: a bad option, a folder or file it cannot read. The message is
// shown to the author as it stands, after the tool's name; the window shows the same sentence when an
// adventure's own word lists cannot be read.
#pragma once

#include <stdexcept>
#include <string>

namespace kwirp {

class ToolError : public std::runtime_error {
  public:
    explicit ToolError(const std::string &message) : std::runtime_error(message) {}
};

} // namespace kwirp
