#include "commandline.h"

#include "shownbytes.h"
#include "toolerror.h"

#include <algorithm>

namespace kwirp {
namespace {

constexpr std::string_view VocabularyOption = "--vocabulary";

} // namespace

bool CommandLine::has(std::string_view option) const {
    return std::find(switches.begin(), switches.end(), option) != switches.end();
}

std::string CommandLine::valueOf(std::string_view option) const {
    for (const auto &[name, value] : values) {
        if (name == option)
            return value;
    }
    return {};
}

CommandLine ParseCommandLine(const ToolInfo &tool, const std::vector<std::string_view> &arguments) {
    CommandLine commandLine;
    bool optionsEnded = false;
    bool haveFolder = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument.starts_with('-') && argument.size() > 1) {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                commandLine.help = true;
            } else if (argument == "--version") {
                commandLine.version = true;
            } else if (argument == VocabularyOption) {
                if (i + 1 == arguments.size())
                    throw ToolError(
                        "--vocabulary needs the file name of a form, such as --vocabulary Unit1.ui.");
                commandLine.vocabularyForm = arguments[++i];
            } else if (const auto option =
                           std::find_if(tool.options.begin(), tool.options.end(),
                                        [&](const ToolOption &known) { return known.name == argument; });
                       option != tool.options.end()) {
                if (option->value.empty()) {
                    commandLine.switches.push_back(argument);
                } else {
                    if (i + 1 == arguments.size())
                        throw ToolError(std::string(option->name) + " needs a value, such as " +
                                        std::string(option->name) + " " + std::string(option->value) + ".");
                    commandLine.values.emplace_back(option->name, std::string(arguments[++i]));
                }
            } else {
                throw ToolError("there is no option " + ShownBytes(argument) + " (" +
                                std::string(tool.name) + " --help lists the options).");
            }
            continue;
        }
        if (haveFolder)
            throw ToolError("give one adventure folder, not both " + Quoted(commandLine.folder) + " and " +
                            Quoted(std::string(argument)) + ".");
        commandLine.folder = argument;
        haveFolder = true;
    }
    return commandLine;
}

std::string HelpText(const ToolInfo &tool) {
    std::string text = "Usage: " + std::string(tool.name) + " " + std::string(tool.synopsis) + "\n" +
                       std::string(tool.about) + "\n\nOptions:\n";
    std::vector<ToolOption> options = tool.options;
    options.push_back({"--vocabulary FORM.ui",
                       "use the verb and noun lists of this Qt Designer form instead of "
                       "the window's own"});
    options.push_back({"--help", "show this help"});
    options.push_back({"--version", "show the version"});
    for (const ToolOption &option : options) {
        const std::string shown =
            std::string(option.name) + (option.value.empty() ? "" : " " + std::string(option.value));
        text += "  " + shown;
        text += std::string(std::max<std::size_t>(2, 24 - std::min<std::size_t>(24, shown.size())), ' ');
        text += std::string(option.help) + "\n";
    }
    return text;
}

} // namespace kwirp
