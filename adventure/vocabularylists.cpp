/*
 * Copies the texts out of the entries in list order, leaving the line numbers behind, so that
 * positions in both lists agree.
 */
#include "vocabularylists.h"

namespace kwirp {

Vocabulary EntryTexts(const std::vector<ListEntry> &entries) {
    Vocabulary texts;
    texts.reserve(entries.size());
    for (const ListEntry &entry : entries)
        texts.push_back(entry.text);
    return texts;
}

Vocabulary VocabularyLists::verbEntries() const {
    return EntryTexts(verbs);
}

Vocabulary VocabularyLists::nounEntries() const {
    return EntryTexts(nouns);
}

} // namespace kwirp
