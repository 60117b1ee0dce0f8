#include "scriptrunner.h"

#include "text.h"

namespace kwirp {
namespace {

constexpr int NextLine = -1;

// Keeps the latest text that a script's msg lines set. Nothing is repainted between lines, so only the last
// one can ever be seen; handing just that one on spares the window a relayout of its message label for every
// msg line (docs/MAINTAINING.md's Performance section has the figures).
class LatestMessage final : public MessageLine {
  public:
    void setMessage(std::string_view text) override {
        m_text = text;
        m_set = true;
    }
    void handOn(MessageLine &message) const {
        if (m_set)
            message.setMessage(m_text);
    }

  private:
    std::string_view m_text; // into the script's lines, which outlive the run
    bool m_set = false;
};

} // namespace

ScriptLine ReadScriptLine(std::string_view line) {
    line = line.substr(0, MaxScriptLineLength);
    const std::size_t first = line.find_first_not_of(Blank);
    if (first == std::string_view::npos)
        return {};
    line.remove_prefix(first);
    if (line.front() == ':' || line.front() == '/')
        return {ScriptLineKind::Comment, {}, {}};

    const std::size_t blank = line.find(Blank);
    const std::string_view word = line.substr(0, blank);
    const std::string_view argument =
        blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
    return {word == MessageCommand ? ScriptLineKind::Message : ScriptLineKind::UnknownCommand, word,
            argument};
}

int ExecuteScriptLine(std::string_view line, MessageLine &message) {
    const ScriptLine read = ReadScriptLine(line);
    if (read.kind == ScriptLineKind::Message)
        message.setMessage(read.argument);
    return NextLine;
}

void RunResponseScript(const std::vector<std::string> &lines, MessageLine &message) {
    LatestMessage latest;
    std::size_t i = 0;
    while (i < lines.size()) {
        const int next = ExecuteScriptLine(lines[i], latest);
        i = next == NextLine ? i + 1 : static_cast<std::size_t>(next);
    }
    latest.handOn(message);
}

} // namespace kwirp
