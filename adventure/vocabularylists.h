// The two vocabulary lists of an adventure as an author wrote them: each entry with where it stands, so that
// a finding can point at its line.
#pragma once

#include "vocabulary.h"

#include <string>
#include <vector>

namespace kwirp {

struct ListEntry {
    std::string text;           // Windows-1252, as the window reads it
    int line = 0;               // where the entry stands in its file
    bool unconvertible = false; // it held characters that Windows-1252 cannot hold, now '?'
};

// The entries' texts, as the parser reads a list.
Vocabulary EntryTexts(const std::vector<ListEntry> &entries);

struct VocabularyLists {
    std::string source;     // the file the lists come from, for findings
    std::string nounSource; // the file of the noun list when it has one of its own
    std::vector<ListEntry> verbs;
    std::vector<ListEntry> nouns;
    std::string caption; // the window's title, UTF-8; empty without one

    const std::string &nounFile() const { return nounSource.empty() ? source : nounSource; }
    Vocabulary verbEntries() const;
    Vocabulary nounEntries() const;
};

} // namespace kwirp
