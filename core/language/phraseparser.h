// Turns a player's phrase into the verb and noun codes that name its response file.
#pragma once

#include "vocabulary.h"

#include <string_view>

namespace kwirp {

struct CommandCodes {
    WordCode VerbCode = 0;
    WordCode Noun1Code = 0;
    WordCode Noun2Code = 0;

    friend bool operator==(const CommandCodes &, const CommandCodes &) = default;
};

// The first word must be a verb; the nouns are the first one or two later words the noun list knows, and
// every other word is skipped. A hyphen after the verb (PEGUE-A) is a pronoun for the first noun of the
// previous phrase, `prevNoun1Code`. A code that is not found stays 0.
CommandCodes ParsePhrase(std::string_view phrase, const Vocabulary &verbs, const Vocabulary &nouns,
                         WordCode prevNoun1Code);

// How the parser read one word, for tools that show an author why a phrase named the file it did.
enum class WordReading {
    Verb,    // the first word, with its verb code (0 when no entry holds it)
    Noun,    // a later word the noun list holds, with its code
    Skipped, // a later word the noun list does not hold
    Pronoun, // the word after the hyphen, with the previous phrase's first noun code that it stands for
    Unread,  // all that follows once the nouns are found, or after an unknown verb, as one piece
};

class PhraseObserver {
  public:
    virtual void wordRead(WordReading reading, std::string_view word, WordCode code) = 0;

  protected:
    ~PhraseObserver() = default;
};

// The same parse, telling `observer` how each word was read, in phrase order. The plain overload above
// shares its code and pays nothing for this.
CommandCodes ParsePhrase(std::string_view phrase, const Vocabulary &verbs, const Vocabulary &nouns,
                         WordCode prevNoun1Code, PhraseObserver &observer);

} // namespace kwirp
