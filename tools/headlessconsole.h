// A console without a window: it keeps what the window would show, so that a tool can print it.
#pragma once

#include "../console/console.h"

#include <optional>
#include <string>
#include <vector>

namespace kwirp {

class HeadlessConsole final : public Console {
public:
    HeadlessConsole(Vocabulary verbs, Vocabulary nouns)
        : m_verbs(std::move(verbs)), m_nouns(std::move(nouns)) {}

    // What the window's elements hold, in Windows-1252. The file-name label starts as the window's does.
    std::string phrase;
    std::string message;
    std::string fileLabel = "Label2";
    std::vector<std::string> script;
    std::optional<std::string> error; // the error dialog's text, until the tool takes it

    std::string phraseText() const override { return phrase; }
    void setPhraseText(std::string_view text) override { phrase = text; }
    void repaintPhrase() override {}
    void focusPhrase() override {}
    void setMessage(std::string_view text) override { message = text; }
    void repaintMessage() override {}
    void setFileLabel(std::string_view text) override { fileLabel = text; }
    void showScript(const std::vector<std::string> &lines) override { script = lines; }
    const Vocabulary &verbs() const override { return m_verbs; }
    const Vocabulary &nouns() const override { return m_nouns; }
    void reportError(std::string_view text) override { error = std::string(text); }

private:
    const Vocabulary m_verbs;
    const Vocabulary m_nouns;
};

} // namespace kwirp
