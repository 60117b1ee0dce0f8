// The command cycle: what happens to each typed character, and the one command that Enter runs.
#pragma once

#include "../language/phraseparser.h"
#include "../scripts/responsefile.h"

#include <string>
#include <string_view>

namespace kwirp {

class Console;

constexpr std::string_view EmptyPhraseMessage = "Especifique o comando desejado.";
constexpr std::string_view UnknownCommandMessage = "Comando desconhecido.";

// Kept from one command to the next for as long as the window lives.
struct CommandState {
    WordCode VerbCode = 0;
    WordCode Noun1Code = 0;
    WordCode Noun2Code = 0;
    WordCode PrevNoun1Code = 0; // the previous phrase's first noun, for the hyphen pronoun
    std::string ResponseFileName;
};

// The response files of the working directory. Tests put their own in between to make a file vanish after
// the existence test.
class ResponseFiles {
public:
    virtual ~ResponseFiles() = default;
    virtual bool exists(const std::string &name) = 0;
    virtual LoadedScript load(const std::string &name) = 0;
};

ResponseFiles &WorkingDirectoryFiles();

// The error dialog's text: the error with a full stop appended when it lacks one.
std::string ErrorDialogText(std::string_view error);

class CommandCycle {
public:
    explicit CommandCycle(Console &console, ResponseFiles &files = WorkingDirectoryFiles());

    // Sees each typed character before the phrase box takes it and may replace it: letters are upper-cased.
    // Enter runs one command.
    void FraseKeyPress(char &key);

    // One command: parse the phrase, name its response file, load and run it, and report.
    void RunCommand();

    const CommandState &state() const { return m_state; }

private:
    Console &m_console;
    ResponseFiles &m_files;
    CommandState m_state;
};

} // namespace kwirp
