// Runs a tool: its command line, --help and --version, its work, and every failure as one line.
#pragma once

#include "commandline.h"

#include <functional>

namespace kwirp {

// Runs a tool's work and turns a ToolError into "name: message" on standard error and exit status 2.
int RunTool(const ToolInfo &tool, int argc, char **argv, const std::function<int(const CommandLine &)> &work);

} // namespace kwirp
