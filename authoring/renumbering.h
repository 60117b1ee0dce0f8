// Which answers a change of the word lists re-points, and the renames that carry each back to its phrase:
// one plan for kwirp-check --renumber and the studio.
#pragma once

#include "finding.h"
#include "listmapping.h"
#include "vocabularylists.h"

#include <optional>
#include <string>
#include <vector>

namespace kwirp {

// A file of the folder as the plan sees it.
struct FolderFile {
    std::string name;
    std::string firstLine; // of a response file, Windows-1252, without its line end; empty for other files
};

struct AnswerMove {
    std::string from;
    std::string to;
    std::string phrase; // UTF-8: the phrase it was made for, or empty for an answer without one
};

struct Renumbering {
    std::vector<AnswerMove> moves; // in the order of their old names
    std::vector<Finding> staying;  // answers that belong elsewhere and stay where they are, and why
};

// The working directory's files, with each response file's first line. Throws ToolError when it cannot be
// listed.
std::vector<FolderFile> ListFolderFiles();

// Plans the renames for the folder's files under `lists`. An answer whose first line names its phrase goes
// where the phrase now asks; with `mapping` (the lists as they were, matched to these), an answer without
// one follows its entries. An answer never replaces a file that stays, nor one that another answer also
// asks for: it stays, and `staying` says why. `prefix` is put before each name in the findings.
Renumbering PlanRenumbering(const std::vector<FolderFile> &files, const VocabularyLists &lists,
                            const ListsMapping *mapping, const std::string &prefix);

// "made for "ABRA O BAÚ", which now asks for 004003000.txt": what is wrong with where an answer is.
std::string MisplacedAnswer(const AnswerMove &move);

// kwirp-check's errors on the answers that belong elsewhere: each that the plan moves, and each that stays
// and why, in the order of their names.
std::vector<Finding> MisplacedAnswers(const Renumbering &plan, const std::string &prefix);

} // namespace kwirp
