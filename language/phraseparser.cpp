#include "phraseparser.h"

#include "text.h"

namespace kwirp {
namespace {

constexpr char Hyphen = '-';

// Reads words from `rest` until one is in the noun list. Returns that word's code, or 0 when the phrase ran
// out first; `rest` keeps what follows the word.
WordCode NextNoun(std::string_view &rest, const Vocabulary &nouns) {
    for (;;) {
        rest = Trim(rest);
        if (rest.empty())
            return 0;
        const WordCode code = LookupWord(SplitOffWord(rest, Blank), nouns);
        if (code != 0 || rest.empty())
            return code;
    }
}

} // namespace

CommandCodes ParsePhrase(std::string_view phrase, const Vocabulary &verbs, const Vocabulary &nouns,
                         WordCode prevNoun1Code) {
    CommandCodes codes;
    std::string_view rest = Trim(phrase);
    if (rest.empty())
        return codes;

    // The hyphen decides even when a blank comes first: PEGUE A MALA-AZUL reads "PEGUE A MALA" as its verb.
    const bool hyphenForm = rest.find(Hyphen) != std::string_view::npos;
    codes.VerbCode = LookupWord(SplitOffWord(rest, hyphenForm ? Hyphen : Blank), verbs);
    if (rest.empty() || codes.VerbCode == 0)
        return codes;

    if (hyphenForm) {
        codes.Noun1Code = prevNoun1Code;
        SplitOffWord(rest, Blank); // the pronoun itself, whatever it says
    } else {
        codes.Noun1Code = NextNoun(rest, nouns);
        if (codes.Noun1Code == 0)
            return codes;
    }
    codes.Noun2Code = NextNoun(rest, nouns);
    return codes;
}

} // namespace kwirp
