#include "scriptrunner.h"

namespace kwirp {
namespace {

constexpr int NextLine = -1;
constexpr std::string_view MessageCommand = "msg";

} // namespace

int ExecuteScriptLine(std::string_view line, MessageLine &message) {
    line = line.substr(0, MaxScriptLineLength);
    // Only blanks are stripped: a tab before msg makes the tab part of the command word, as authors'
    // files have always been read.
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return NextLine;
    line.remove_prefix(first);
    if (line.front() == ':' || line.front() == '/')
        return NextLine;

    const std::size_t blank = line.find(' ');
    const std::string_view command = line.substr(0, blank);
    const std::string_view argument = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    if (command == MessageCommand)
        message.setMessage(argument);
    return NextLine;
}

void RunResponseScript(const std::vector<std::string> &lines, MessageLine &message) {
    std::size_t i = 0;
    while (i < lines.size()) {
        const int next = ExecuteScriptLine(lines[i], message);
        i = next == NextLine ? i + 1 : static_cast<std::size_t>(next);
    }
}

} // namespace kwirp
