// The response script runner: each line of a loaded response file is skipped or run as a command.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// The runner sees at most this many characters of a line; the script view still shows the whole line.
constexpr std::size_t MaxScriptLineLength = 4096;

// The one command a script knows: "msg TEXT" sets the message line to TEXT.
constexpr std::string_view MessageCommand = "msg";

// What a line of a script is, as the runner reads its first MaxScriptLineLength characters. Only blanks are
// leading blanks: a tab before msg makes the tab part of the command word, as authors' files have always
// been read.
enum class ScriptLineKind {
    Empty,          // nothing, or blanks only
    Comment,        // begins with ":" or "/" after its leading blanks
    Message,        // the msg command; its argument is the message
    UnknownCommand, // any other command word, which does nothing
};

struct ScriptLine {
    ScriptLineKind kind = ScriptLineKind::Empty;
    std::string_view word;     // a command's word: the text before the first blank, after the leading blanks
    std::string_view argument; // a command's argument: all after that blank, or empty
};

// Views into `line`.
ScriptLine ReadScriptLine(std::string_view line);

// Where `msg` puts its text.
class MessageLine {
  public:
    virtual void setMessage(std::string_view text) = 0;

  protected:
    ~MessageLine() = default;
};

// Runs one line as ReadScriptLine reads it: a msg line sets the message line, and every other line does
// nothing. Returns the index of the line to run next, or -1 for the following line, which is what every
// line returns today.
int ExecuteScriptLine(std::string_view line, MessageLine &message);

// Runs `lines` from the first to the last.
void RunResponseScript(const std::vector<std::string> &lines, MessageLine &message);

} // namespace kwirp
