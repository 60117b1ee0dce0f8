// kwirp-check's work: the faults an author cannot see, because the window forgives them silently.
#pragma once

#include "filenames.h"
#include "layoutvocabulary.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

enum class Severity { Warning, Error };

struct Finding {
    std::string file; // as the author names it, UTF-8
    int line = 1;     // 1 for a finding about a whole file or its name
    Severity severity = Severity::Error;
    std::string message; // UTF-8, without a final full stop

    friend bool operator==(const Finding &, const Finding &) = default;
};

// "file:line: error: message"
std::string FormatFinding(const Finding &finding);

// Faults of the lists: missing colons, a word in two entries, words that differ only by accents, words no
// typed phrase matches.
std::vector<Finding> CheckVocabulary(const VocabularyLists &lists);

// Faults of one response file's bytes, as the script loader and runner will read them. `fileSize` counts the
// bytes that `raw` may have left out after a NUL.
std::vector<Finding> CheckResponseText(std::string_view raw, std::uintmax_t fileSize,
                                       const std::string &file);

struct FolderReport {
    std::vector<Finding> findings; // by file, then by line
    std::size_t existing = 0;      // reachable names that a regular file answers
};

// Checks every file of the working directory that looks like a response file. `prefix` is put before
// each file name in the findings. Throws ToolError when the folder cannot be listed.
FolderReport CheckFolder(const ReachableNames &names, const std::string &prefix);

} // namespace kwirp
