/*
 * Turns a tool's arguments into a CommandLine and builds its --help text from the same ToolInfo
 * table, so an option added to that table is both accepted and listed. The options the tools share
 * are recognised and described here instead. Parsing only records what was given: help and version
 * become flags for the caller to act on, and no folder or form is opened. Recorded option names
 * are views into the arguments or the table, so both must outlive the CommandLine.
 */
#include "commandline.h"

#include "shownbytes.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {
namespace {

constexpr std::string_view VocabularyOption = "--vocabulary";
constexpr std::string_view WordsValue = TrLater("WORDS");

} // namespace

bool CommandLine::has(std::string_view option) const {
    return std::find(switches.begin(), switches.end(), option) != switches.end();
}

std::string CommandLine::valueOf(std::string_view option) const {
    // Values stand in command-line order and the first match wins: after "--verb A --verb B" this
    // returns "A". A repeated --vocabulary, stored apart from these, keeps the last one.
    for (const auto &[name, value] : values) {
        if (name == option)
            return value;
    }
    // An option given with an empty value looks the same to the caller as one not given.
    return {};
}

CommandLine ParseCommandLine(const ToolInfo &tool, const std::vector<std::string_view> &arguments) {
    CommandLine commandLine;
    bool optionsEnded = false;
    bool haveFolder = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A lone "-" is no option but the folder. After "--" everything is, so "-- -old" names the
        // folder "-old".
        if (!optionsEnded && argument.starts_with('-') && argument.size() > 1) {
            if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "--help" || argument == "-h") {
                commandLine.help = true;
            } else if (argument == "--version") {
                commandLine.version = true;
            } else if (argument == VocabularyOption) {
                // Checked before ++i steps onto the value. That value is taken whatever it looks
                // like, so "--vocabulary --help" reads "--help" as the form.
                if (i + 1 == arguments.size())
                    throw ToolError(Tr("--vocabulary needs a folder that holds verbos.txt and "
                                       "substantivos.txt, or a form, such as --vocabulary Unit1.ui."));
                commandLine.vocabularyForm = arguments[++i];
            } else if (const auto option =
                           std::find_if(tool.options.begin(), tool.options.end(),
                                        [&](const ToolOption &known) { return known.name == argument; });
                       option != tool.options.end()) {
                if (option->value.empty()) {
                    commandLine.switches.push_back(argument);
                } else {
                    if (i + 1 == arguments.size())
                        throw ToolError(Format(Tr("%1$s needs a value, such as %1$s %2$s."),
                                               {option->name, Tr(option->value)}));
                    commandLine.values.emplace_back(option->name, std::string(arguments[++i]));
                }
            } else {
                // Names are compared whole, so "--verb=WORD" ends up here too; a value has to be
                // the next argument.
                throw ToolError(Format(Tr("there is no option %1$s (%2$s --help lists the options)."),
                                       {ShownBytes(argument), tool.name}));
            }
            continue;
        }
        // A flag, not folder.empty(), because an empty argument also counts as the one folder.
        if (haveFolder)
            throw ToolError(Format(Tr("give one adventure folder, not both %s and %s."),
                                   {Quoted(commandLine.folder), Quoted(std::string(argument))}));
        commandLine.folder = argument;
        haveFolder = true;
    }
    return commandLine;
}

std::string HelpText(const ToolInfo &tool) {
    // TRANSLATORS: the usage line; keep "Usage:" and "Options:" as the first words of their lines in the
    // form your language's help texts use.
    std::string text = Format(Tr("Usage: %s %s"), {tool.name, Tr(tool.synopsis)}) + "\n" + Tr(tool.about) +
                       "\n\n" + Tr("Options:") + "\n";
    std::vector<ToolOption> options = tool.options;
    options.push_back(
        {VocabularyOption,
         TrLater(
             "read the verb and noun lists from this folder's verbos.txt and substantivos.txt, or from this "
             "Qt Designer form, instead of the adventure folder's"),
         WordsValue});
    options.push_back({"--help", TrLater("show this help")});
    options.push_back({"--version", TrLater("show the version")});
    // The descriptions start in one column, two blanks past the longest option as the language spells it.
    std::vector<std::string> shown;
    // At least 24, more when an option needs it: one 30 columns wide moves the descriptions to 32,
    // behind the two-blank indent.
    std::size_t column = 24;
    for (const ToolOption &option : options) {
        shown.push_back(std::string(option.name) + (option.value.empty() ? "" : " " + Tr(option.value)));
        column = std::max(column, Utf8Columns(shown.back()) + 2);
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        // The loop above left column at least 2 wider than each entry, so this unsigned
        // subtraction cannot wrap.
        text += "  " + shown[i] + std::string(column - Utf8Columns(shown[i]), ' ');
        text += Tr(options[i].help) + "\n";
    }
    return text;
}

} // namespace kwirp
