// kwirp-play: plays phrases from standard input through the window's command cycle, without a window, and
// prints what the window would show. An author keeps a walkthrough and its transcript, and diffs them.
#include "adventurefiles.h"
#include "formvocabulary.h"
#include "newadventure.h"
#include "playsession.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "toolerror.h"
#include "tooloutput.h"
#include "toolrunner.h"
#include "translation.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

using namespace kwirp;

const ToolInfo Tool{
    "kwirp-play",
    TrLater("[--words] [--vocabulary WORDS] [FOLDER] < PHRASES"),
    TrLater(
        "Types each line of standard input into the phrase box, as the KWIRP window would take it from the\n"
        "keyboard, presses Enter, and prints the phrase, the response file name and the message line. The\n"
        "response files are those of FOLDER, the working directory by default. With a terminal on standard\n"
        "input it asks for one phrase after the other; Ctrl-D ends."),
    {{"--words", TrLater("also show how each word was read: verb, noun, skipped or pronoun, with its code")},
     {"--new", TrLater("make a new adventure in this folder, which plays at once, instead of playing"),
      TrLater("FOLDER")},
     {"--answer",
      TrLater(
          "tell which response file this phrase needs, and make it if it is not there, instead of playing"),
      TrLater("PHRASE")}},
};

// Standard input, a line at a time, without its LF or CR LF.
class LineReader {
  public:
    bool next(std::string &line) {
        for (;;) {
            const std::size_t end = m_buffer.find('\n', m_start);
            if (end != std::string::npos) {
                take(line, end, end + 1);
                return true;
            }
            if (m_atEnd) {
                if (m_start == m_buffer.size())
                    return false;
                take(line, m_buffer.size(), m_buffer.size());
                return true;
            }
            fill();
        }
    }

  private:
    void take(std::string &line, std::size_t end, std::size_t next) {
        line.assign(m_buffer, m_start, end - m_start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        m_start = next;
    }

    void fill() {
        m_buffer.erase(0, m_start);
        m_start = 0;
        char chunk[64 * 1024];
        ssize_t got = 0;
        do {
            got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            const std::string reason = std::strerror(errno);
            throw ToolError(Format(Tr("cannot read the phrases from standard input: %s."), {reason}));
        }
        if (got == 0)
            m_atEnd = true;
        m_buffer.append(chunk, static_cast<std::size_t>(got));
    }

    std::string m_buffer;
    std::size_t m_start = 0;
    bool m_atEnd = false;
};

int MakeNew(const std::string &folder) {
    const std::vector<std::string> names = MakeAdventure(folder);
    std::string made = Format(Tr("made the adventure %s:"), {ShownBytes(folder)}) + "\n";
    for (const std::string &name : names)
        made += "  " + name + "\n";
    WriteOut(made);
    return 0;
}

int MakeAnswer(const CommandLine &commandLine, const std::string &phrase) {
    const NeededFile needed = MakeNeededFile(phrase, EnterAdventure(commandLine));
    WriteOut(needed.name + ": " +
             Format(needed.made ? Tr("made for %s; write its msg line")
                                : Tr("already there for %s, and left as it was"),
                    {ShownBytes(needed.phrase)}) +
             "\n");
    return 0;
}

int Play(const CommandLine &commandLine) {
    if (const std::string folder = commandLine.valueOf("--new"); !folder.empty())
        return MakeNew(folder);
    if (const std::string phrase = commandLine.valueOf("--answer"); !phrase.empty())
        return MakeAnswer(commandLine, phrase);
    const VocabularyLists vocabulary = EnterAdventure(commandLine);

    const bool interactive = ::isatty(STDIN_FILENO) == 1;
    // At a terminal the player's own typing already stands after the prompt.
    const bool echo = !(interactive && ::isatty(STDOUT_FILENO) == 1);
    PlaySession session(vocabulary, PlayOptions{commandLine.has("--words"), echo});
    // The prompt goes where a shell's goes, so that standard output stays a clean transcript.
    const auto prompt = [interactive] {
        if (interactive)
            std::fputs("> ", stderr);
    };
    if (interactive)
        std::fputs((Tr("Type a phrase and press Enter; Ctrl-D ends.") + "\n").c_str(), stderr);

    LineReader input;
    std::string line;
    long number = 0;
    for (;;) {
        prompt();
        if (!input.next(line))
            break;
        ++number;
        // Editors on Windows begin UTF-8 files with a byte order mark; it is no part of the first phrase.
        const std::string_view phrase = number == 1 && line.starts_with(Utf8ByteOrderMark)
                                            ? std::string_view(line).substr(Utf8ByteOrderMark.size())
                                            : line;
        bool valid = true;
        const std::string transcript = session.playLine(phrase, &valid);
        if (!valid)
            std::fputs(("kwirp-play: " +
                        Format(Tr("line %s is not UTF-8; each byte that does not belong to a UTF-8 character "
                                  "was read as '?'."),
                               {std::to_string(number)}) +
                        "\n")
                           .c_str(),
                       stderr);
        WriteOut(transcript);
        if (interactive)
            FlushOut();
    }
    if (interactive)
        std::fputs("\n", stderr);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    return kwirp::RunTool(Tool, argc, argv, Play);
}
