#include "toolrunner.h"

#include "shownbytes.h"
#include "toolerror.h"
#include "tooloutput.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#ifndef KWIRP_VERSION
#define KWIRP_VERSION "unknown"
#endif

namespace kwirp {
namespace {

constexpr int CannotRun = 2;

// Whole, whatever it holds.
void WriteError(const std::string &line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

int RunTool(const ToolInfo &tool, int argc, char **argv,
            const std::function<int(const CommandLine &)> &work) {
    const std::string name(tool.name);
    try {
        const CommandLine commandLine =
            ParseCommandLine(tool, std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
        int status = 0;
        if (commandLine.help)
            WriteOut(HelpText(tool));
        else if (commandLine.version)
            WriteOut(name + " " + KWIRP_VERSION + "\n");
        else
            status = work(commandLine);
        FlushOut();
        return status;
    } catch (const ToolError &error) {
        WriteError(name + ": " + ShownBytes(error.what()) + "\n");
    } catch (const std::exception &error) {
        WriteError(name + ": stopped by an unexpected error: " + ShownBytes(error.what()) + "\n");
    }
    return CannotRun;
}

} // namespace kwirp
