/*
 * Works out which phrase an answer file was made for and where that phrase leads under given word
 * lists. MadeForPhrase takes the phrase out of a first line; ReadPhraseTarget parses it with an
 * observer that keeps each word and how it was read, then compares the nouns found with those of
 * the file's present codes. The result carries either a new file name or the lost word, which
 * LostWordProblem turns into a message.
 */
#include "madefor.h"

#include "finding.h"
#include "responsefilename.h"
#include "text.h"
#include "translation.h"

#include <algorithm>
#include <vector>

namespace kwirp {
namespace {

constexpr std::string_view CommentOpening = "// ";
constexpr std::string_view AnyPhraseFile = "000000000.txt";

bool IsLetter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || byte >= 0xC0;
}

// The words the parser read, and how, to tell which word a phrase lost.
class WordsRead final : public PhraseObserver {
  public:
    struct Word {
        WordReading reading;
        std::string_view text;
        WordCode code;
    };
    std::vector<Word> words;
    void wordRead(WordReading reading, std::string_view word, WordCode code) override {
        words.push_back({reading, word, code});
    }
};

// In hyphen form the first noun is left out of the count, since it was handed in from the file's
// own codes and so can't show that a word was lost.
int NounsOf(const CommandCodes &codes, bool hyphenForm) {
    return (!hyphenForm && codes.Noun1Code != 0 ? 1 : 0) + (codes.Noun2Code != 0 ? 1 : 0);
}

} // namespace

std::optional<std::string> MadeForPhrase(std::string_view fileName, std::string_view firstLine) {
    if (fileName == AnyPhraseFile || !firstLine.starts_with(CommentOpening))
        return std::nullopt;
    const std::string_view phrase = firstLine.substr(CommentOpening.size());
    if (phrase.empty() || Trim(phrase) != phrase)
        return std::nullopt;
    bool letter = false;
    for (const char c : phrase) {
        const auto byte = static_cast<unsigned char>(c);
        // Typing must leave each character as it is: a lower-case letter that typing would change
        // marks an ordinary comment, not a phrase.
        if (NormaliseTypedChar(c) != c || byte < 32 || byte == 0x7F)
            return std::nullopt;
        letter = letter || IsLetter(c);
    }
    if (!letter)
        return std::nullopt;
    return std::string(phrase);
}

PhraseTarget ReadPhraseTarget(std::string_view phrase, const CommandCodes &current,
                              const VocabularyLists &lists) {
    return ReadPhraseTarget(phrase, current, lists.verbEntries(), lists.nounEntries());
}

PhraseTarget ReadPhraseTarget(std::string_view phrase, const CommandCodes &current, const Vocabulary &verbs,
                              const Vocabulary &nouns) {
    WordsRead read;
    PhraseTarget target;
    // The file's first noun is passed as the previous phrase's noun, so a pronoun resolves to it.
    target.codes = ParsePhrase(phrase, verbs, nouns, current.Noun1Code, read);
    target.hyphenForm = std::any_of(read.words.begin(), read.words.end(), [](const WordsRead::Word &w) {
        return w.reading == WordReading::Pronoun;
    });
    // Without a verb the nouns aren't compared, and name stays empty.
    if (target.codes.VerbCode == 0) {
        target.goneVerb = true;
        target.goneWord = read.words.empty() ? std::string(phrase) : std::string(read.words.front().text);
        return target;
    }
    // Skipped words count as lost only when a noun is missing. If the codes had nouns 2 and 3 and
    // the phrase now finds only 2, the count falls from 2 to 1 and the skipped words are named;
    // with equal counts they are ignored.
    if (NounsOf(target.codes, target.hyphenForm) < NounsOf(current, target.hyphenForm)) {
        for (const WordsRead::Word &word : read.words) {
            if (word.reading != WordReading::Skipped || word.text.empty())
                continue;
            if (!target.goneWord.empty())
                target.goneWord += " / ";
            target.goneWord += word.text;
        }
    }
    if (target.goneWord.empty())
        target.name = ResponseFileName(target.codes);
    return target;
}

std::string LostWordProblem(std::string_view phrase, const PhraseTarget &target,
                            const VocabularyLists &lists) {
    const std::string &list = target.goneVerb ? lists.source : lists.nounFile();
    // TRANSLATORS: %1$s is a phrase, %2$s a list file, %3$s one word or several joined by " / ".
    return Format(Tr("made for %1$s, but no entry of %2$s holds %3$s any more"),
                  {Quote(phrase), list, Quote(target.goneWord)});
}

} // namespace kwirp
