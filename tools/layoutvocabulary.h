// The vocabulary lists as the window's layout data holds them: the verb list `Verbos` and the noun list
// `Palavs` of a Qt Designer form. The tools carry the window's own form, so they read the same entries as
// the window; an author may point them at another form with --vocabulary.
#pragma once

#include "vocabulary.h"

#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

struct ListEntry {
    std::string text;           // Windows-1252, as the window reads it
    int line = 0;               // where the entry stands in the form
    bool unconvertible = false; // it held characters that Windows-1252 cannot hold, now '?'
};

// The entries' texts, as the parser reads a list.
Vocabulary EntryTexts(const std::vector<ListEntry> &entries);

struct VocabularyLists {
    std::string source; // the form's file name, for findings
    std::vector<ListEntry> verbs;
    std::vector<ListEntry> nouns;
    std::string caption; // the window's title (windowTitle), UTF-8 as the form holds it; empty without one

    Vocabulary verbEntries() const;
    Vocabulary nounEntries() const;
};

// Reads the two lists out of a form's text. Throws ToolError, naming `source` and the line, when the text
// is not well-formed or lacks a list. `source` is shown as it stands.
VocabularyLists ReadLayoutVocabulary(std::string_view form, const std::string &source);

// The lists of the window's form, as built into this program.
VocabularyLists BuiltInVocabulary();

// The lists of the form file `form` (--vocabulary), or the built-in ones when it is empty. Throws ToolError.
VocabularyLists LoadVocabulary(const std::string &formFile);

} // namespace kwirp
