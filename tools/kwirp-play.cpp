// kwirp-play: plays phrases from standard input through the window's command cycle, without a window, and
// prints what the window would show. An author keeps a walkthrough and its transcript, and diffs them.
#include "adventurefiles.h"
#include "formvocabulary.h"
#include "newadventure.h"
#include "playsession.h"
#include "shownbytes.h"
#include "toolerror.h"
#include "tooloutput.h"
#include "toolrunner.h"
#include "translation.h"
#include "walkthrough.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

using namespace kwirp;

// An option with a third field takes a value, one without is a switch. Play and its helpers look
// options up by these exact names, so a renamed entry must be renamed there too.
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

// Standard input, a phrase a line, as PhraseLines reads it.
class LineReader {
  public:
    // Hands out one line, reading more input only when m_lines has none ready. One read may bring
    // many lines or just part of one, hence the loop. Returns false at the end of the input; a
    // failed read throws ToolError.
    bool next(std::string &line) {
        while (!m_lines.next(line)) {
            // Asked only after next() has failed, so lines still held when the input ends are
            // handed out first.
            if (m_lines.ended())
                return false;
            fill();
        }
        return true;
    }
    long number() const { return m_lines.number(); }

  private:
    void fill() {
        char chunk[64 * 1024];
        ssize_t got = 0;
        // A signal can interrupt the read before any data arrives; that is no failure, so it is
        // tried again.
        do {
            got = ::read(STDIN_FILENO, chunk, sizeof chunk);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            // Taken before Tr and Format run, since calls in them could change errno.
            const std::string reason = std::strerror(errno);
            throw ToolError(Format(Tr("cannot read the phrases from standard input: %s."), {reason}));
        }
        // Zero bytes mean end of input: the end of a file or pipe, or Ctrl-D at a terminal.
        if (got == 0)
            m_lines.end();
        m_lines.add(std::string_view(chunk, static_cast<std::size_t>(got)));
    }

    PhraseLines m_lines;
};

int MakeNew(const std::string &folder) {
    const std::vector<std::string> names = MakeAdventure(folder);
    std::string made = Format(Tr("made the adventure %s:"), {ShownBytes(folder)}) + "\n";
    for (const std::string &name : names)
        made += "  " + name + "\n";
    // Written in one piece once MakeAdventure has returned, so nothing is announced if it throws.
    WriteOut(made);
    return 0;
}

int MakeAnswer(const CommandLine &commandLine, const std::string &phrase) {
    // EnterAdventure, as the argument, runs first: its lists are what the phrase is read with. A
    // file that already exists also counts as success.
    const NeededFile needed = MakeNeededFile(phrase, EnterAdventure(commandLine));
    WriteOut(needed.name + ": " +
             Format(needed.made ? Tr("made for %s; write its msg line")
                                : Tr("already there for %s, and left as it was"),
                    {ShownBytes(needed.phrase)}) +
             "\n");
    return 0;
}

int Play(const CommandLine &commandLine) {
    // The order decides when several are given: --new wins over --answer, and both return without
    // reading standard input. --new also returns before EnterAdventure, so FOLDER and --vocabulary
    // play no part in it. An empty value counts as not given and falls through to playing.
    if (const std::string folder = commandLine.valueOf("--new"); !folder.empty())
        return MakeNew(folder);
    if (const std::string phrase = commandLine.valueOf("--answer"); !phrase.empty())
        return MakeAnswer(commandLine, phrase);
    const VocabularyLists vocabulary = EnterAdventure(commandLine);

    // Prompts depend on standard input alone, the echo on both streams. Piped input is echoed, and
    // so is typing when the output goes to a file, so the transcript still holds the phrases; only
    // with a terminal at both ends is the echo left out.
    const bool interactive = ::isatty(STDIN_FILENO) == 1;
    // At a terminal the player's own typing already stands after the prompt.
    const bool echo = !(interactive && ::isatty(STDOUT_FILENO) == 1);
    // One session takes all the phrases in order, so whatever it keeps carries over from line to
    // line.
    PlaySession session(vocabulary, PlayOptions{commandLine.has("--words"), echo});
    // The prompt goes where a shell's goes, so that standard output stays a clean transcript.
    const auto prompt = [interactive] {
        if (interactive)
            std::fputs("> ", stderr);
    };
    if (interactive)
        std::fputs((Tr("Type a phrase and press Enter; Ctrl-D ends.") + "\n").c_str(), stderr);

    LineReader input;
    std::string phrase;
    for (;;) {
        prompt();
        if (!input.next(phrase))
            break;
        // A line reported as invalid is still played and printed. The warning goes to standard
        // error with the number of the line just read, and the loop goes on, leaving the exit
        // status at 0.
        bool valid = true;
        const std::string transcript = session.playLine(phrase, &valid);
        if (!valid)
            std::fputs(("kwirp-play: " + NotUtf8Line(input.number()) + "\n").c_str(), stderr);
        WriteOut(transcript);
        // The next prompt goes to another stream, so without this it could appear ahead of the
        // answer. Piped runs need no flush per line.
        if (interactive)
            FlushOut();
    }
    // Input ended on the prompt's own line; this moves the shell's prompt to a fresh one.
    if (interactive)
        std::fputs("\n", stderr);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    return kwirp::RunTool(Tool, argc, argv, Play);
}
