// The tools' command line: their options, the shared ones among them, and the help that lists them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwirp {

struct ToolOption {
    std::string_view name; // such as "--words"
    std::string_view help;
    std::string_view value = {}; // what follows the option, such as "PAGE.html"; empty for a switch
};

struct CommandLine {
    std::vector<std::string_view> switches;                       // the tool's own options that were given
    std::vector<std::pair<std::string_view, std::string>> values; // the tool's own options with their values
    std::string vocabularyForm; // --vocabulary: a form or a folder; empty for the adventure's own
    std::string folder;         // empty: the working directory
    bool help = false;
    bool version = false;

    bool has(std::string_view option) const;
    // The value given with `option`, or empty when it was not given.
    std::string valueOf(std::string_view option) const;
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

} // namespace kwirp
