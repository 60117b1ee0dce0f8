// How the entries of the word lists moved from one version of the lists to another, matched by their words,
// so that the answers of an entry can follow it to its new place.
#pragma once

#include "phraseparser.h"
#include "vocabularylists.h"

#include <optional>
#include <string>
#include <vector>

namespace kwirp {

// One list's old codes and the codes they have now. An old entry is known by the words that a typed word
// reads as that entry (a word an earlier entry also holds reads as the earlier one). It is the same entry
// as the new entry that those words now read as. When they now read as two or more entries, the entry is
// ambiguous; when none of them reads as any entry, it is gone.
struct EntryMapping {
    static constexpr WordCode Gone = 0;
    static constexpr WordCode Ambiguous = -1;
    std::vector<WordCode> newCode;               // by old code; [0] is 0, as "no word" stays no word
    std::vector<std::vector<std::string>> words; // by old code: its words (Windows-1252), for messages

    // The new code of `oldCode`: Gone, Ambiguous, or a code. A code beyond the old list is Gone.
    WordCode operator()(WordCode oldCode) const;
};

EntryMapping MapEntries(const std::vector<ListEntry> &before, const std::vector<ListEntry> &after);

struct ListsMapping {
    EntryMapping verbs;
    EntryMapping nouns;

    // The codes that `before` stand for now, or nothing when an entry is gone or ambiguous; `why` then
    // says which, in the user's language.
    std::optional<CommandCodes> map(const CommandCodes &before, std::string *why = nullptr) const;
};

ListsMapping MapLists(const VocabularyLists &before, const VocabularyLists &after);

} // namespace kwirp
