// Word lookup in a vocabulary list: entries such as ":PEGAR:PEGUE:", each holding synonyms between colons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// The 1-based position of the first entry that holds a word, or 0 when none does.
using WordCode = std::int32_t;

// One list box's entries, in the order the window holds them.
using Vocabulary = std::vector<std::string>;

// Looks `word` up as the key ":" + word + ":", a byte-exact, case-sensitive substring of an entry. So a word
// must fill a whole synonym, and a word that holds colons itself may match across synonyms: both are how
// authors' lists have always been read.
WordCode LookupWord(std::string_view word, const Vocabulary &entries);

// The words of an entry that its lookup key can match: those between two colons.
std::vector<std::string_view> MatchableWords(std::string_view entry);

// Why a typed phrase never reads a word as one word of the list.
enum class TypingProblem {
    None,
    LowerCase,        // typed letters become capitals
    ControlCharacter, // cannot be typed
    BlankInside,      // a phrase is cut into words at blanks
    HyphenInside,     // puts a phrase in the pronoun form
};
TypingProblem FindTypingProblem(std::string_view word);

} // namespace kwirp
