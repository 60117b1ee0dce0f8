// The response script runner: each line of a loaded response file is skipped or run as a command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// The runner sees at most this many characters of a line; the script view still shows the whole line.
constexpr std::size_t MaxScriptLineLength = 4096;

// Where `msg` puts its text.
class MessageLine {
public:
    virtual void setMessage(std::string_view text) = 0;

protected:
    ~MessageLine() = default;
};

// Runs one line: skips a line that is empty, blank, or begins with ":" or "/" after its leading blanks, and
// otherwise reads the word before the first blank as a command. "msg" sets the message line to the rest of
// the line after that blank; any other word does nothing. Returns the index of the line to run next, or -1
// for the following line, which is what every line returns today.
int ExecuteScriptLine(std::string_view line, MessageLine &message);

// Runs `lines` from the first to the last.
void RunResponseScript(const std::vector<std::string> &lines, MessageLine &message);

} // namespace kwirp
