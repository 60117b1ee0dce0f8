/*
 * Plays typed text through a command cycle and writes down what each Enter produced. playLine
 * converts the line to Windows-1252 and feeds it to type one character at a time; type collects
 * the characters in the console's phrase until Enter runs the command, then writeEntry reads the
 * outcome from the console. Console and cycle live as long as the session, so the previous noun
 * carries over from one line to the next.
 */
#include "playsession.h"

#include "text.h"
#include "textencoding.h"

namespace kwirp {
namespace {

// "  verb 1 "PEGUE"": quotes show a word's blanks, such as the one in "PEGUE " before a hyphen.
class WordLines final : public PhraseObserver {
  public:
    explicit WordLines(std::string &out) : m_out(out) {}

    void wordRead(WordReading reading, std::string_view word, WordCode code) override {
        switch (reading) {
        case WordReading::Verb:
            m_out += "  verb " + std::to_string(code);
            break;
        case WordReading::Noun:
            m_out += "  noun " + std::to_string(code);
            break;
        case WordReading::Pronoun:
            m_out += "  pronoun " + std::to_string(code);
            break;
        case WordReading::Skipped:
            m_out += "  skipped";
            break;
        case WordReading::Unread:
            m_out += "  unread";
            break;
        }
        m_out += " \"" + Cp1252ToUtf8(word) + "\"\n";
    }

  private:
    std::string &m_out;
};

// "label: text", without a blank at the end when the text is empty.
void AppendField(std::string &out, std::string_view label, std::string_view text) {
    out += label;
    if (!text.empty()) {
        out += ' ';
        out += Cp1252ToUtf8(text);
    }
    out += '\n';
}

} // namespace

// The cycle is built on the console, so m_console must stay declared before m_cycle.
PlaySession::PlaySession(const VocabularyLists &vocabulary, PlayOptions options)
    : m_options(options), m_console(vocabulary.verbEntries(), vocabulary.nounEntries()), m_cycle(m_console) {}

std::string PlaySession::playLine(std::string_view utf8, bool *valid) {
    std::string transcript;
    for (const char typed : Utf8ToCp1252(utf8, valid))
        type(typed, transcript);
    // This Enter comes on top of any in the line, so "OLHE", CR, "PEGUE" gives two entries.
    type(EnterKey, transcript);
    return transcript;
}

void PlaySession::type(char typed, std::string &transcript) {
    const bool enter = NormaliseTypedChar(typed) == EnterKey;
    // What the parser will read, and the pronoun it will resolve, before the command changes them.
    const std::string phrase = enter ? std::string(Trim(m_console.phrase)) : std::string();
    const WordCode prevNoun1Code = m_cycle.state().PrevNoun1Code;
    // The returned character, not the typed one, goes into the phrase, so the phrase holds what
    // the cycle made of the key. On Enter it isn't added.
    const char key = m_cycle.TypeCharacterOrRunCommand(typed);
    if (!enter) {
        m_console.phrase += key;
        return;
    }
    writeEntry(phrase, prevNoun1Code, transcript);
    // Errors are cleared only after the entry is written, so the next entry can't show an old one.
    m_console.errors.clear();
}

void PlaySession::writeEntry(const std::string &phrase, WordCode prevNoun1Code,
                             std::string &transcript) const {
    if (m_options.echoPhrases)
        AppendField(transcript, ">", phrase);
    if (m_options.showWords && !phrase.empty()) {
        WordLines lines(transcript);
        // The phrase is parsed a second time just for the observer, and the codes are dropped. It
        // needs the noun saved before the command ran, or a pronoun could be shown with this
        // phrase's own noun.
        ParsePhrase(phrase, m_console.verbs(), m_console.nouns(), prevNoun1Code, lines);
    }
    AppendField(transcript, "  file:", m_console.fileLabel);
    // An error takes the place of the message, and only the last one is shown.
    if (!m_console.errors.empty())
        AppendField(transcript, "  error:", m_console.errors.back());
    else
        AppendField(transcript, "  message:", m_console.message);
}

} // namespace kwirp
