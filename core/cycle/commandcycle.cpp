#include "commandcycle.h"

#include "console.h"
#include "scriptrunner.h"
#include "text.h"

#include <exception>

namespace kwirp {

std::string ErrorDialogText(std::string_view error) {
    std::string text(error);
    if (text.empty() || text.back() != '.')
        text += '.';
    return text;
}

CommandCycle::CommandCycle(Console &console, ResponseFiles &files) : m_console(console), m_files(files) {}

char CommandCycle::TypeCharacterOrRunCommand(char typed) {
    const char key = NormaliseTypedChar(typed);
    if (key == EnterKey)
        RunCommand();
    return key;
}

void CommandCycle::RunCommand() {
    // Nothing may escape into a front-end's event loop.
    try {
        runSteps();
    } catch (const std::exception &error) {
        m_console.reportError(ErrorDialogText(error.what()));
    } catch (...) {
        m_console.reportError(ErrorDialogText("Unexpected error"));
    }
}

void CommandCycle::runSteps() {
    m_console.setMessage({});
    m_console.repaintMessage();

    const std::string typed = m_console.phraseText();
    const std::string_view phrase = Trim(typed);
    // Text written back unchanged changes nothing on screen, yet screen readers read it out again.
    if (phrase.size() != typed.size())
        m_console.setPhraseText(phrase);
    if (phrase.empty()) {
        // Codes, file label and script view stay as the last real command left them.
        m_console.setMessage(EmptyPhraseMessage);
        m_console.setPhraseText({});
        m_console.focusPhrase();
        return;
    }

    const CommandCodes codes =
        ParsePhrase(phrase, m_console.verbs(), m_console.nouns(), m_state.PrevNoun1Code);
    m_state.Codes = codes;
    m_console.setPhraseText({});
    m_console.repaintPhrase();

    m_state.PrevNoun1Code = codes.Noun1Code;
    m_state.ResponseFileName = ResponseFileName(codes);
    m_console.setFileLabel(m_state.ResponseFileName);

    if (!m_files.exists(m_state.ResponseFileName)) {
        // The script view keeps the last script that ran.
        m_console.setMessage(UnknownCommandMessage);
        m_console.focusPhrase();
        return;
    }
    const LoadedScript script = m_files.load(m_state.ResponseFileName);
    if (!script.loaded()) {
        // The command ends at the dialog: the script view keeps its text and nothing runs.
        m_console.reportError(ErrorDialogText(script.error()));
        return;
    }
    m_console.showScript(script.lines);
    RunResponseScript(script.lines, m_console);
    m_console.focusPhrase();
}

} // namespace kwirp
