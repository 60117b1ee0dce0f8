// An adventure's own words: two plain-text files beside its response files, one vocabulary entry a line in
// list order, so that an author changes the words without rebuilding the window. Every part that plays an
// adventure (the window, the tools, the page) reads them through here.
#pragma once

#include "vocabularylists.h"

#include <optional>
#include <string>
#include <string_view>

namespace kwirp {

constexpr std::string_view VerbListFile = "verbos.txt";
constexpr std::string_view NounListFile = "substantivos.txt";

// The entries of one list file: each line is an entry as it stands but for its line ending; blank lines
// and lines beginning with '#' are not entries. The text is UTF-8 (a byte order mark allowed) when it reads
// as UTF-8 with a character beyond ASCII, and Windows-1252 otherwise. Throws ToolError "source:line: reason"
// for a character Windows-1252 lacks or one that no list entry can hold.
std::vector<ListEntry> ReadListText(std::string_view bytes, const std::string &source);

// The two lists of `folder` (empty: the working directory), or nothing when it holds neither file. Findings
// and errors name the files as "folder/verbos.txt", or with `shownFolder` before their names when it is
// given. Throws ToolError when one file is there without the other, or when a file cannot be read or used.
std::optional<VocabularyLists> ReadFolderVocabulary(const std::string &folder,
                                                    const std::optional<std::string> &shownFolder = {});

} // namespace kwirp
