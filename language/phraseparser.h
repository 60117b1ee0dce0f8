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

} // namespace kwirp
