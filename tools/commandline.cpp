#include "commandline.h"

#include "toolerror.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

#ifndef KWIRP_VERSION
#define KWIRP_VERSION "unknown"
#endif

namespace kwirp {
namespace {

constexpr std::string_view VocabularyOption = "--vocabulary";
constexpr int CannotRun = 2;

std::string Quoted(const std::string &path) {
    return "\"" + path + "\"";
}

std::string Reason(const std::error_code &error) {
    return error.message();
}

} // namespace

bool CommandLine::has(std::string_view option) const {
    return std::find(switches.begin(), switches.end(), option) != switches.end();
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
            } else if (std::any_of(tool.options.begin(), tool.options.end(),
                                   [&](const ToolOption &option) { return option.name == argument; })) {
                commandLine.switches.push_back(argument);
            } else {
                throw ToolError("there is no option " + std::string(argument) + " (" +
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
        text += "  " + std::string(option.name);
        text += std::string(std::max<std::size_t>(2, 24 - option.name.size()), ' ');
        text += std::string(option.help) + "\n";
    }
    return text;
}

VocabularyLists LoadVocabulary(const CommandLine &commandLine) {
    if (commandLine.vocabularyForm.empty())
        return BuiltInVocabulary();
    // A form is a few kilobytes; a huge file is not one.
    constexpr std::uintmax_t FormLimit = std::uintmax_t{16} * 1024 * 1024;
    const std::string form = ReadFileBytes(commandLine.vocabularyForm, FormLimit + 1);
    if (form.size() > FormLimit)
        throw ToolError("the form " + Quoted(commandLine.vocabularyForm) + " is too large to be a form.");
    return ReadLayoutVocabulary(form, commandLine.vocabularyForm);
}

void EnterFolder(const std::string &folder) {
    if (folder.empty())
        return;
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw ToolError("there is no folder " + Quoted(folder) + ".");
    if (error)
        throw ToolError("cannot reach the folder " + Quoted(folder) + ": " + Reason(error) + ".");
    if (status.type() != std::filesystem::file_type::directory)
        throw ToolError(Quoted(folder) + " is not a folder; give the folder that holds the response files.");
    if (::chdir(folder.c_str()) != 0)
        throw ToolError("cannot enter the folder " + Quoted(folder) + ": " + std::strerror(errno) + ".");
}

std::string ReadFileBytes(const std::string &path, std::uintmax_t limit) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        throw ToolError("there is no file " + Quoted(path) + ".");
    if (status.type() == std::filesystem::file_type::directory)
        throw ToolError(Quoted(path) + " is a folder, not a file.");
    if (!error && status.type() != std::filesystem::file_type::regular)
        throw ToolError(Quoted(path) + " is not a regular file.");
    std::ifstream file(path, std::ios::binary);
    if (error || !file)
        throw ToolError("cannot read " + Quoted(path) + ": " +
                        (error ? Reason(error) : std::strerror(errno)) + ".");
    std::string bytes;
    char buffer[64 * 1024];
    while (bytes.size() < limit) {
        const auto wanted =
            static_cast<std::streamsize>(std::min<std::uintmax_t>(sizeof buffer, limit - bytes.size()));
        file.read(buffer, wanted);
        bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (file.eof())
            break;
        if (!file)
            throw ToolError("cannot read " + Quoted(path) + ": " + std::strerror(errno) + ".");
    }
    return bytes;
}

void WriteOut(std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw ToolError(std::string("cannot write the output: ") + std::strerror(errno) + ".");
}

void FlushOut() {
    if (std::fflush(stdout) != 0)
        throw ToolError(std::string("cannot write the output: ") + std::strerror(errno) + ".");
}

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
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.what());
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s: stopped by an unexpected error: %s\n", name.c_str(), error.what());
    }
    return CannotRun;
}

} // namespace kwirp
