// The phrase an answer was made for. kwirp-play --answer, kwirp-play --new and the studio begin each answer
// they make with a comment naming its phrase ("// ABRA O BAÚ"), so that when the word lists change, the files
// alone tell which answers the change re-points and where they belong now.
#pragma once

#include "phraseparser.h"
#include "vocabularylists.h"

#include <optional>
#include <string>
#include <string_view>

namespace kwirp {

// The phrase that an answer's first line (Windows-1252, without its line end) names, or nothing when that
// line names none. It names one when it is "//", one blank, and a phrase as the phrase box holds it after
// typing: no blank at either end, at least one letter, no control character, and no letter that typing would
// upper-case. So "//
// ABRA O BAÚ" names a phrase, and "// abra o baú", "//ABRA", "// Made for the cellar" do not. 000000000.txt
// answers every phrase without a known verb, never one phrase: its first line names none.
std::optional<std::string> MadeForPhrase(std::string_view fileName, std::string_view firstLine);

// What a phrase asks for under the lists as they are now.
struct PhraseTarget {
    CommandCodes codes;
    std::string name;        // ResponseFileName(codes), when nothing is gone
    std::string goneWord;    // Windows-1252: a word of the phrase that its list no longer holds
    bool goneVerb = false;   // goneWord is the verb (else a noun, or one of the later words)
    bool hyphenForm = false; // its first noun is the previous phrase's: kept from the file's name
};

// Reads `phrase` with `lists`. A phrase in hyphen form (PEGUE-A) takes its first noun from the previous
// phrase, which the comment does not name: it keeps the first noun of `current`, the codes of the file's
// name. A phrase that now finds fewer nouns than `current` has lost a noun: goneWord names the word that
// stood in its place, or the words that could have, joined by " / ".
PhraseTarget ReadPhraseTarget(std::string_view phrase, const CommandCodes &current,
                              const VocabularyLists &lists);

// The same with the lists' entries as the parser reads them, made once for many phrases: a copy of a large
// adventure's lists for each answer would cost more than everything else a renumbering does.
PhraseTarget ReadPhraseTarget(std::string_view phrase, const CommandCodes &current, const Vocabulary &verbs,
                              const Vocabulary &nouns);

// kwirp-check's error on an answer whose phrase holds a word that the lists lost (`target`.goneWord).
std::string LostWordProblem(std::string_view phrase, const PhraseTarget &target,
                            const VocabularyLists &lists);

} // namespace kwirp
