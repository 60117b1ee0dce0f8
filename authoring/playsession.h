// kwirp-play's work: phrases typed into a console without a window, one transcript entry per Enter.
#pragma once

#include "commandcycle.h"
#include "headlessconsole.h"
#include "vocabularylists.h"

#include <string>
#include <string_view>

namespace kwirp {

struct PlayOptions {
    bool showWords = false;  // how each word was read, before the file name
    bool echoPhrases = true; // the "> PHRASE" line; off when the player's own typing already shows it
};

class PlaySession {
  public:
    PlaySession(const VocabularyLists &vocabulary, PlayOptions options);
    PlaySession(const PlaySession &) = delete;
    PlaySession &operator=(const PlaySession &) = delete;

    // Types one line of UTF-8 into the phrase box, character by character, then Enter, and returns the
    // transcript of every command that ran, in UTF-8. A CR inside the line is Enter too, as typed.
    // `valid`, when given, tells whether the line was well-formed UTF-8.
    std::string playLine(std::string_view utf8, bool *valid = nullptr);

  private:
    void type(char typed, std::string &transcript);
    void writeEntry(const std::string &phrase, WordCode prevNoun1Code, std::string &transcript) const;

    const PlayOptions m_options;
    HeadlessConsole m_console;
    CommandCycle m_cycle;
};

} // namespace kwirp
