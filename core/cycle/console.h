// What the command cycle needs of a window. The Qt window implements it; so can a test, or a tool that plays
// without a window. Text crosses this boundary as Windows-1252 bytes.
#pragma once

#include "scriptrunner.h"
#include "vocabulary.h"

#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

class Console : public MessageLine {
  public:
    virtual ~Console() = default;

    // The phrase box.
    virtual std::string phraseText() const = 0;
    virtual void setPhraseText(std::string_view text) = 0;
    virtual void repaintPhrase() = 0;
    virtual void focusPhrase() = 0;

    // The message line (setMessage comes from MessageLine); repainted at once when asked, so an old answer
    // vanishes before a slow command is processed.
    virtual void repaintMessage() = 0;

    // The file-name label and the script view. The view shows every line whole.
    virtual void setFileLabel(std::string_view text) = 0;
    virtual void showScript(const std::vector<std::string> &lines) = 0;

    // The two vocabulary lists, as they stand when a command runs.
    virtual const Vocabulary &verbs() const = 0;
    virtual const Vocabulary &nouns() const = 0;

    // The error dialog: `text` is shown as it stands.
    virtual void reportError(std::string_view text) = 0;
};

} // namespace kwirp
