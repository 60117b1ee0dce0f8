// The phrase each file of a folder answers, for an author who knows the phrases and not the codes: the one
// its first line names, or else one that the word lists give its name.
#pragma once

#include "reachablenames.h"
#include "renumbering.h"

#include <string>
#include <vector>

namespace kwirp {

struct AnswerPhrase {
    std::string name;
    std::string phrase;       // UTF-8; empty when the file has none
    bool fromComment = false; // the phrase is the one its first line names
    std::string why;          // UTF-8: why a file named as an answer has no phrase; empty otherwise
};

// One for each of `files`, in their order. `names` is null when the folder's lists cannot be read, and then
// `noLists` says why an answer without a phrase comment has no phrase. Files that are no answers (word
// lists, walkthroughs, ...) have neither a phrase nor a reason.
std::vector<AnswerPhrase> AnswerPhrases(const std::vector<FolderFile> &files, const ReachableNames *names,
                                        const std::string &noLists);

} // namespace kwirp
