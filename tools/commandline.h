// What the two tools share around their work: options, the vocabulary, the adventure folder, reading files
// and writing the output, and turning every failure into one clear line.
#pragma once

#include "layoutvocabulary.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

struct ToolOption {
    std::string_view name; // such as "--words"
    std::string_view help;
};

struct CommandLine {
    std::vector<std::string_view> switches; // the tool's own options that were given
    std::string vocabularyForm;             // --vocabulary FORM.ui, or empty for the window's own lists
    std::string folder;                     // empty: the working directory
    bool help = false;
    bool version = false;

    bool has(std::string_view option) const;
};

struct ToolInfo {
    std::string_view name;     // kwirp-play
    std::string_view synopsis; // what follows the name in the usage line
    std::string_view about;    // what the tool does, for --help
    std::vector<ToolOption> options;
};

// Throws ToolError for an option the tool does not know, a missing value or a second folder.
CommandLine ParseCommandLine(const ToolInfo &tool, const std::vector<std::string_view> &arguments);
std::string HelpText(const ToolInfo &tool);

// The window's own lists, or those of the form named by --vocabulary. Throws ToolError.
VocabularyLists LoadVocabulary(const CommandLine &commandLine);

// Makes `folder` the working directory, as the window sees its adventure. Throws ToolError.
void EnterFolder(const std::string &folder);

// A file's bytes, at most `limit` of them. Throws ToolError naming the file when it cannot be read.
std::string ReadFileBytes(const std::string &path, std::uintmax_t limit);

// Standard output, with write failures (a full disk, a closed pipe) turned into ToolError.
void WriteOut(std::string_view text);
void FlushOut();

// Runs a tool's work and turns a ToolError into "name: message" on standard error and exit status 2.
int RunTool(const ToolInfo &tool, int argc, char **argv, const std::function<int(const CommandLine &)> &work);

} // namespace kwirp
