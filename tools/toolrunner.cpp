#include "toolrunner.h"

#include "shownbytes.h"
#include "toolerror.h"
#include "tooloutput.h"
#include "translation.h"

#include "kwirpversion.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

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
    SetUpTranslation();
    const std::string name(tool.name);
    try {
        const CommandLine commandLine =
            ParseCommandLine(tool, std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
        int status = 0;
        if (commandLine.help)
            WriteOut(HelpText(tool));
        else if (commandLine.version)
            WriteOut(name + " " + std::string(KwirpVersion) + "\n");
        else
            status = work(commandLine);
        FlushOut();
        return status;
    } catch (const ToolError &error) {
        WriteError(name + ": " + ShownBytes(error.what()) + "\n");
    } catch (const std::exception &error) {
        WriteError(name + ": " +
                   Format(Tr("stopped by an unexpected error: %s"), {ShownBytes(error.what())}) + "\n");
    }
    return CannotRun;
}

} // namespace kwirp
