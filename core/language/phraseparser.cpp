#include "phraseparser.h"

#include "text.h"

namespace kwirp {
namespace {

// The window's parse reports to nobody; the empty calls vanish when the template is instantiated for it.
struct Unobserved {
    void operator()(WordReading, std::string_view, WordCode) const {}
};

// Reads words from `rest` until one is in the noun list. Returns that word's code, or 0 when the phrase ran
// out first; `rest` keeps what follows the word.
template <class Observe>
WordCode NextNoun(std::string_view &rest, const Vocabulary &nouns, const Observe &observe) {
    for (;;) {
        rest = Trim(rest);
        if (rest.empty())
            return 0;
        const std::string_view word = SplitOffWord(rest, Blank);
        const WordCode code = LookupWord(word, nouns);
        observe(code != 0 ? WordReading::Noun : WordReading::Skipped, word, code);
        if (code != 0 || rest.empty())
            return code;
    }
}

template <class Observe>
CommandCodes Parse(std::string_view phrase, const Vocabulary &verbs, const Vocabulary &nouns,
                   WordCode prevNoun1Code, const Observe &observe) {
    CommandCodes codes;
    std::string_view rest = Trim(phrase);
    if (rest.empty())
        return codes;
    // What is left once the parser has all it needs; the observed overload trims it and drops it when empty.
    const auto leaveUnread = [&] {
        observe(WordReading::Unread, rest, 0);
        return codes;
    };

    // The hyphen decides even when a blank comes first: PEGUE A MALA-AZUL reads "PEGUE A MALA" as its verb.
    const bool hyphenForm = rest.find(Hyphen) != std::string_view::npos;
    const std::string_view verb = SplitOffWord(rest, hyphenForm ? Hyphen : Blank);
    codes.VerbCode = LookupWord(verb, verbs);
    observe(WordReading::Verb, verb, codes.VerbCode);
    if (rest.empty() || codes.VerbCode == 0)
        return leaveUnread();

    if (hyphenForm) {
        codes.Noun1Code = prevNoun1Code;
        // The pronoun itself, whatever it says.
        observe(WordReading::Pronoun, SplitOffWord(rest, Blank), prevNoun1Code);
    } else {
        codes.Noun1Code = NextNoun(rest, nouns, observe);
        if (codes.Noun1Code == 0)
            return codes;
    }
    codes.Noun2Code = NextNoun(rest, nouns, observe);
    return leaveUnread();
}

} // namespace

CommandCodes ParsePhrase(std::string_view phrase, const Vocabulary &verbs, const Vocabulary &nouns,
                         WordCode prevNoun1Code) {
    return Parse(phrase, verbs, nouns, prevNoun1Code, Unobserved{});
}

CommandCodes ParsePhrase(std::string_view phrase, const Vocabulary &verbs, const Vocabulary &nouns,
                         WordCode prevNoun1Code, PhraseObserver &observer) {
    return Parse(phrase, verbs, nouns, prevNoun1Code,
                 [&observer](WordReading reading, std::string_view word, WordCode code) {
                     if (reading == WordReading::Unread)
                         word = Trim(word);
                     if (reading != WordReading::Unread || !word.empty())
                         observer.wordRead(reading, word, code);
                 });
}

} // namespace kwirp
