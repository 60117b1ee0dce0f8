// The command cycle: what happens to each typed character, and the one command that Enter runs.
#pragma once

#include "filesources.h"
#include "phraseparser.h"

#include <string>
#include <string_view>

namespace kwirp {

class Console;

constexpr std::string_view EmptyPhraseMessage = "Especifique o comando desejado.";
constexpr std::string_view UnknownCommandMessage = "Comando desconhecido.";

// Kept from one command to the next for as long as the window lives.
struct CommandState {
    CommandCodes Codes;         // VerbCode, Noun1Code and Noun2Code of the last command that had a phrase
    WordCode PrevNoun1Code = 0; // the previous phrase's first noun, for the hyphen pronoun
    std::string ResponseFileName;

    friend bool operator==(const CommandState &, const CommandState &) = default;
};

// The error dialog's text: the error with a full stop appended when it lacks one.
std::string ErrorDialogText(std::string_view error);

class CommandCycle {
  public:
    // `files`: the window's and the tools' working directory, the page's files in memory; tests put their
    // own in between, to make a file vanish after the existence test.
    explicit CommandCycle(Console &console, ResponseFiles &files = WorkingDirectoryFiles());

    // One character typed into the phrase box, before the box takes it: returns what the box takes instead
    // (letters upper-cased). Enter runs one command and is returned as it came.
    char TypeCharacterOrRunCommand(char typed);

    // One command: parse the phrase, name its response file, load and run it, and report. Nothing escapes:
    // whatever goes wrong ends the command at the error dialog (Console::reportError), and the program goes
    // on, whichever front-end it runs in.
    void RunCommand();

    const CommandState &state() const { return m_state; }

  private:
    void runSteps();

    Console &m_console;
    ResponseFiles &m_files;
    CommandState m_state;
};

} // namespace kwirp
