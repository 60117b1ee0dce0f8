/*
 * Checks a response file's text and collects findings on what the player would not see as the
 * author wrote it. TextChecker first looks at the text as a whole (a NUL, the encoding), then at
 * each line, noting on the way which lines are messages. Only after the last line can it tell
 * whether a message is missing, replaced by a later one, or too large for the window.
 * CheckResponseText sorts the findings by line at the end, since the checks do not find them in
 * that order.
 */
#include "scriptcheck.h"

#include "messagefit.h"
#include "responsefile.h"
#include "scriptrunner.h"
#include "text.h"
#include "textencoding.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {
namespace {

constexpr unsigned char NoBreakSpace = 0xA0;

// Where the first multi-byte character of a UTF-8 line starts; npos for a line that is not UTF-8 or holds
// only ASCII.
std::size_t FirstUtf8Character(std::string_view line) {
    if (!HoldsUtf8Characters(line))
        return std::string_view::npos;
    return static_cast<std::size_t>(
        std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
        line.begin());
}

// The blank-separated word around `at`.
std::string_view WordAround(std::string_view line, std::size_t at) {
    // When no blank follows, find gives npos, and npos less `begin` is still more than what is
    // left, so substr takes the rest of the line.
    const std::size_t start = line.rfind(Blank, at);
    const std::size_t begin = start == std::string_view::npos ? 0 : start + 1;
    return line.substr(begin, line.find(Blank, at) - begin);
}

// A long word cut where a UTF-8 character begins, so that both of its spellings stay whole.
std::string_view ShortenUtf8(std::string_view word) {
    // A continuation byte at `end` means the cut would fall inside a character, so the cut moves
    // back to where that character starts and leaves it out whole. A word shorter than the limit
    // is returned as it is.
    std::size_t end = std::min(word.size(), ShownLength);
    while (end > 0 && end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
        --end;
    return word.substr(0, end);
}

// The line number, as the loader counts lines, on which `text` ends.
int LineAtEnd(std::string_view text) {
    const auto lines = static_cast<int>(SplitScriptLines(text).size());
    return text.empty() || text.back() == '\n' || text.back() == '\r' ? lines + 1 : lines;
}

// One run over one script: the message lines and m_meantToAct gather during the run and are never
// reset, so each script needs a checker of its own.
class TextChecker {
  public:
    TextChecker(const std::string &file, std::vector<Finding> &findings)
        : m_file(file), m_findings(findings) {}

    void run(const LoadedScript &script) {
        const std::string_view text = script.text;
        // Raising the size to at least the text and its NUL keeps the unsigned subtraction below
        // from wrapping round. A file of 150 bytes with 100 of text before the NUL leaves 150 -
        // 100 - 1 = 49 unread.
        const std::uintmax_t fileSize = std::max<std::uintmax_t>(script.fileSize, text.size() + 1);
        const std::uintmax_t unread = fileSize - text.size() - 1;
        if (script.endsAtNul && unread > 0)
            report(LineAtEnd(text), Severity::Error,
                   Format(TrPlural("a NUL byte ends the text here, and the %s byte after it is never read",
                                   "a NUL byte ends the text here, and the %s bytes after it are never read",
                                   unread),
                          {Thousands(unread)}));

        // A copy, because the byte order mark may have to be cut from the first line, and the
        // script is not ours to change.
        std::vector<std::string> lines = script.lines;
        if (text.starts_with(Utf8ByteOrderMark)) {
            report(
                1, Severity::Error,
                Format(
                    Tr("the file begins with a UTF-8 byte order mark, which the window shows as \"%s\" and "
                       "which hides the command of the first line; save the file as Windows-1252"),
                    {Cp1252ToUtf8(Utf8ByteOrderMark)}));
            // With the mark gone, the first line is checked as the command that was meant. A msg
            // there counts as a message, so the mark does not also bring a finding that the
            // message is missing. The encoding check is left out, as this finding already asks for
            // the file to be saved as Windows-1252.
            lines.front().erase(0, Utf8ByteOrderMark.size());
        } else {
            checkEncoding(lines);
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            checkLine(static_cast<int>(i + 1), lines[i]);

        // A line that was plainly meant as msg has its own finding from checkNearMiss, which
        // explains the empty message better than this warning would.
        if (m_messageLines.empty() && !m_meantToAct)
            report(1, Severity::Warning,
                   Tr("no msg line sets the message, so the player sees an empty message line"));
        for (std::size_t i = 0; i + 1 < m_messageLines.size(); ++i)
            report(m_messageLines[i], Severity::Warning,
                   Format(Tr("the msg on line %s replaces this message, and only the last msg shows"),
                          {std::to_string(m_messageLines.back())}));
        // Only the last message shows, so only its fit matters. It is read again from `lines`,
        // where the byte order mark is already cut.
        if (!m_messageLines.empty())
            checkFit(m_messageLines.back(),
                     ReadScriptLine(lines[static_cast<std::size_t>(m_messageLines.back() - 1)]).argument);
    }

  private:
    void report(int line, Severity severity, const std::string &what) {
        m_findings.push_back({m_file, line, severity, what});
    }

    // Judges each line by itself, so that one line in Windows-1252 does not hide others in UTF-8.
    // It makes a single finding, at the first such line, and gives the number of lines when there
    // are more.
    void checkEncoding(const std::vector<std::string> &lines) {
        int firstLine = 0;
        std::string_view firstWord;
        int count = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t at = FirstUtf8Character(lines[i]);
            if (at == std::string_view::npos)
                continue;
            if (count++ == 0) {
                firstLine = static_cast<int>(i + 1);
                firstWord = ShortenUtf8(WordAround(lines[i], at));
            }
        }
        if (count == 0)
            return;
        // The same bytes go in twice: through Quote for what the player sees, and untouched as the
        // UTF-8 that was meant.
        std::string what =
            Format(Tr("this text is UTF-8, so the player sees %s where \"%s\" was meant; save the "
                      "file as Windows-1252"),
                   {Quote(firstWord), firstWord});
        if (count > 1)
            what += " " + Format(Tr("(%s lines are like this)"), {std::to_string(count)});
        report(firstLine, Severity::Error, what);
    }

    // Sorts a line to its checks by what ReadScriptLine makes of it. It must be called in line
    // order, since the last number in m_messageLines is taken for the message that shows.
    void checkLine(int number, std::string_view line) {
        const ScriptLine read = ReadScriptLine(line);
        switch (read.kind) {
        case ScriptLineKind::Empty:
        case ScriptLineKind::Comment:
            checkLength(number, line, false);
            return;
        case ScriptLineKind::Message:
            m_messageLines.push_back(number);
            checkLength(number, line, true);
            return;
        case ScriptLineKind::UnknownCommand:
            checkLength(number, line, false);
            checkNearMiss(number, read.word);
            return;
        }
    }

    // A line of exactly MaxScriptLineLength is still read whole. Going over it is an error only
    // for a message, whose text the player loses; elsewhere it is a warning.
    void checkLength(int number, std::string_view line, bool message) {
        if (line.size() <= MaxScriptLineLength)
            return;
        const std::string length =
            Format(Tr("the line is %s characters long, and only the first %s are read"),
                   {Thousands(line.size()), Thousands(MaxScriptLineLength)});
        if (message) {
            // The last 20 characters that are still read, so that the author finds the place of
            // the cut. The limit must stay at 20 or more for this subtraction to hold.
            const std::string_view end = line.substr(MaxScriptLineLength - 20, 20);
            report(number, Severity::Error,
                   Format(Tr("%s, so the message ends at \"...%s\""), {length, Cp1252ToUtf8(end)}));
        } else {
            report(number, Severity::Warning, Format(Tr("%s; the rest is never seen"), {length}));
        }
    }

    // The message the player sees, as the message line wraps it in the window's font: a line that runs past
    // the right edge, or lines below the ones the message line shows, are cut off.
    void checkFit(int number, std::string_view message) {
        // Without a layout nothing can be said about the fit, so there is no finding.
        const std::optional<MessageLayout> layout = LayOutMessage(message);
        if (!layout || MessageFits(*layout))
            return;
        for (const MessageTextLine &line : layout->lines) {
            // Layout widths count in 64ths of the unit of MessageLineWidth, hence the factor. A
            // line that is too wide is reported before the number of lines, and only the first one
            // is.
            if (line.width > MessageLineWidth * 64) {
                std::string_view word = message.substr(line.start, line.length);
                // Drops the blanks at the end. For a line of blanks alone, npos + 1 wraps to 0 and
                // leaves an empty word.
                word = word.substr(0, word.find_last_not_of(Blank) + 1);
                report(number, Severity::Warning,
                       Format(Tr("%s is wider than the message line, which cuts it off at its right edge"),
                              {Quote(word)}));
                return;
            }
        }
        // No line was too wide, so the misfit must be one line too many or more, and this index
        // exists. Counting from 0, with two lines shown, index 2 is the third line, the first
        // unseen. A new reason for MessageFits to refuse would need its own case before this.
        const MessageTextLine &firstUnseen = layout->lines[static_cast<std::size_t>(layout->shownLines)];
        report(number, Severity::Warning,
               Format(Tr("the message takes %s lines, and the message line shows %s: the player never sees "
                         "%s"),
                      {std::to_string(layout->lines.size()), std::to_string(layout->shownLines),
                       Quote(message.substr(firstUnseen.start))}));
    }

    // A command word that an author surely meant as msg.
    void checkNearMiss(int number, std::string_view command) {
        // Takes the indent off, compares the start with msg in any case, and then reports the
        // first cause that applies: indent, capitals, a tab after msg, or text glued to it. So a
        // tab before "MSG" is reported as a tab only. `command` must not be empty, as its first
        // character is read at once.
        std::string_view word = command;
        const auto isIndent = [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 32 || byte == NoBreakSpace;
        };
        const char indent = isIndent(word.front()) ? word.front() : '\0';
        while (!word.empty() && isIndent(word.front()))
            word.remove_prefix(1);
        if (word.empty())
            return; // a line of tabs and the like, which looks as empty as it acts
        // Only the start, as long as msg itself, is compared, so "MSGOla" gives "msg" and counts
        // as a near miss, while "print" gives "pri" and does not.
        std::string lower(word.substr(0, MessageCommand.size()));
        for (char &c : lower)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != MessageCommand) {
            report(number, Severity::Warning,
                   Format(Tr("the line does nothing: %s is not a command (only msg is), and a comment starts "
                             "with / or :"),
                          {Quote(command)}));
            return;
        }
        // Set before the causes are told apart, as each of them already reports why the message is
        // missing.
        m_meantToAct = true;
        if (indent != '\0') {
            const std::string what = indent == '\t' ? Tr("a tab")
                                     : static_cast<unsigned char>(indent) == NoBreakSpace
                                         ? Tr("a non-breaking space")
                                         : Tr("a control character");
            report(number, Severity::Error,
                   // TRANSLATORS: the first %s is "a tab", "a non-breaking space" or "a control character".
                   Format(Tr("%s before msg makes it part of the command word %s, so the line does nothing; "
                             "indent with blanks only"),
                          {what, Quote(command)}));
        } else if (!word.starts_with(MessageCommand)) {
            report(number, Severity::Error,
                   Format(Tr("%s is not a command: only msg in lower case is, so the line does nothing"),
                          {Quote(word.substr(0, MessageCommand.size()))}));
        } else if (word[MessageCommand.size()] == '\t') {
            // The test above reads the character after msg, so it relies on there being one: a
            // bare msg without indent must already have been read as a message.
            report(number, Severity::Error,
                   Format(Tr("a tab after msg does not separate it from its text: %s is read as one command "
                             "word, so the line does nothing; put a blank after msg"),
                          {Quote(command)}));
        } else {
            report(number, Severity::Error,
                   Format(Tr("msg is glued to its text: %s is read as one command word, so the line does "
                             "nothing; put a blank after msg"),
                          {Quote(command)}));
        }
    }

    const std::string &m_file;
    std::vector<Finding> &m_findings;
    // Line numbers from 1, in rising order; less one, they index the lines.
    std::vector<int> m_messageLines;
    bool m_meantToAct = false;
};

} // namespace

std::vector<Finding> CheckResponseText(const LoadedScript &script, const std::string &file) {
    std::vector<Finding> findings;
    TextChecker(file, findings).run(script);
    // Stable, so that findings on the same line keep the order in which the checks made them.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding &a, const Finding &b) { return a.line < b.line; });
    return findings;
}

std::vector<Finding> CheckResponseText(std::string_view raw, std::uintmax_t fileSize,
                                       const std::string &file) {
    // Rebuilds what a load would have given. With 40 bytes in `raw`, a NUL after the first 10 and
    // a `fileSize` of 100, the text has 10 bytes and 89 count as unread. A `fileSize` smaller than
    // `raw` is raised to its size.
    LoadedScript script;
    script.text = TextBeforeNul(raw);
    script.endsAtNul = script.text.size() < raw.size();
    script.fileSize = std::max<std::uintmax_t>(fileSize, raw.size());
    script.lines = SplitScriptLines(script.text);
    return CheckResponseText(script, file);
}

} // namespace kwirp
