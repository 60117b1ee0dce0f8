// kwirp-check's walk through an adventure folder: every file that looks like a response file, its name and
// its text.
#pragma once

#include "finding.h"
#include "reachablenames.h"
#include "vocabularylists.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kwirp {

struct FolderReport {
    std::vector<Finding> findings; // by file, then by line
    std::size_t existing = 0;      // reachable names that a regular file answers
};

// Checks every file of the working directory that looks like a response file, and whether a renumbering
// stopped there. `prefix` is put before
// each file name in the findings. Throws ToolError when the folder cannot be listed.
FolderReport CheckFolder(const VocabularyLists &lists, const ReachableNames &names,
                         const std::string &prefix);

} // namespace kwirp
