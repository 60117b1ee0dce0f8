/*
 * Gives the tools a common frame: RunTool parses the command line, answers help and version itself
 * or calls the tool's work, and turns exceptions into one line on standard error. The work
 * function calls EnterAdventure to get its vocabulary and move into the folder; after that,
 * relative paths mean files there.
 */
#include "toolrunner.h"

#include "adventurefiles.h"
#include "adventurevocabulary.h"
#include "formvocabulary.h"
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

// Set by RunTool for WriteNote's prefix. It is a view, so the tool's name must outlive the run.
std::string_view RunningTool = "kwirp";

// Whole, whatever it holds.
void WriteError(const std::string &line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace

void WriteNote(std::string_view text) {
    WriteError(std::string(RunningTool) + ": " + std::string(text) + "\n");
}

VocabularyLists EnterAdventure(const CommandLine &commandLine) {
    // The option names its file or folder as the author sees it from where the tool was started.
    if (!commandLine.vocabularyForm.empty()) {
        VocabularyLists lists = OptionVocabulary(commandLine.vocabularyForm);
        EnterFolder(commandLine.folder);
        return lists;
    }
    EnterFolder(commandLine.folder);
    if (std::optional<VocabularyLists> lists = ReadFolderVocabulary({}, FolderPrefix(commandLine.folder)))
        return std::move(*lists);
    WriteNote(Tr("vocabulary: the window's built-in lists"));
    return BuiltInVocabulary();
}

std::string FolderPrefix(const std::string &folder) {
    if (folder.empty() || folder == ".")
        return {};
    // Both `jogo` and `jogo/` give `jogo/`.
    return ShownBytes(folder.ends_with('/') ? folder : folder + "/");
}

int RunTool(const ToolInfo &tool, int argc, char **argv,
            const std::function<int(const CommandLine &)> &work) {
    SetUpTranslation();
    RunningTool = tool.name;
    const std::string name(tool.name);
    try {
        // min keeps the range valid when argc is 0; otherwise it skips the program's name.
        const CommandLine commandLine =
            ParseCommandLine(tool, std::vector<std::string_view>(argv + std::min(argc, 1), argv + argc));
        int status = 0;
        if (commandLine.help)
            WriteOut(HelpText(tool));
        else if (commandLine.version)
            WriteOut(name + " " + std::string(KwirpVersion) + "\n");
        else
            status = work(commandLine);
        // Flushed inside the try, so that output which cannot be written gives an error and status
        // 2 instead of the work's status.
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
