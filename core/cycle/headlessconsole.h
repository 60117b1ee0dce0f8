// A console without a window: it keeps what the window would show, so that a tool can print it and a test
// or a fuzz target can look at it.
#pragma once

#include "console.h"

#include <string>
#include <vector>

namespace kwirp {

class HeadlessConsole : public Console {
  public:
    HeadlessConsole(Vocabulary verbs, Vocabulary nouns)
        : verbList(std::move(verbs)), nounList(std::move(nouns)) {}

    // What the window's elements hold, in Windows-1252. The file-name label starts as the window's does.
    std::string phrase;
    std::string message;
    std::string fileLabel = "Label2";
    std::vector<std::string> script;
    std::vector<std::string> errors; // the error dialogs' texts, until their reader takes them
    Vocabulary verbList;
    Vocabulary nounList;

    std::string phraseText() const override { return phrase; }
    void setPhraseText(std::string_view text) override { phrase = text; }
    void repaintPhrase() override {}
    void focusPhrase() override {}
    void setMessage(std::string_view text) override { message = text; }
    void repaintMessage() override {}
    void setFileLabel(std::string_view text) override { fileLabel = text; }
    void showScript(const std::vector<std::string> &lines) override { script = lines; }
    const Vocabulary &verbs() const override { return verbList; }
    const Vocabulary &nouns() const override { return nounList; }
    void reportError(std::string_view text) override { errors.emplace_back(text); }
};

} // namespace kwirp
