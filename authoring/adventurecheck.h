// All that kwirp-check finds in an adventure, and its summary line: what the tool prints and the studio
// lists.
#pragma once

#include "finding.h"
#include "foldercheck.h"
#include "reachablenames.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kwirp {

struct AdventureCheck {
    std::vector<Finding> findings; // the vocabulary's first, then the folder's by file and line
    std::size_t errors = 0;
    std::string summary; // "Summary: ...; ..."
};

// Checks the vocabulary and every file of the working directory that looks like a response file. `prefix`
// is put before each file name in the findings; `more`, when given, checks each response file's text further.
// Throws ToolError when the folder cannot be listed.
AdventureCheck CheckAdventure(const VocabularyLists &vocabulary, const ReachableNames &names,
                              const std::string &prefix, const TextCheck &more = {});

} // namespace kwirp
