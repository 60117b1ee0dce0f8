// kwirp-check's walk through an adventure folder: every file that looks like a response file, its name and
// its text.
#pragma once

#include "finding.h"
#include "reachablenames.h"
#include "responsefile.h"
#include "vocabularylists.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kwirp {

struct FolderReport {
    std::vector<Finding> findings; // by file, then by line
    std::size_t existing = 0;      // reachable names that a regular file answers
};

// A further check of each response file's text that loads, such as its spelling: findings for `file`.
using TextCheck = std::function<std::vector<Finding>(const LoadedScript &script, const std::string &file)>;

// Checks every file of the working directory that looks like a response file, and whether a renumbering
// stopped there. `prefix` is put before
// each file name in the findings. `more`, when given, adds its findings to each file's. Throws ToolError
// when the folder cannot be listed.
FolderReport CheckFolder(const VocabularyLists &lists, const ReachableNames &names, const std::string &prefix,
                         const TextCheck &more = {});

} // namespace kwirp
