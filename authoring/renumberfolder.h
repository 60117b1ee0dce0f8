// kwirp-check --renumber's work in the working directory: the renumbering's steps taken with the file
// system's own renames, each made to last before the next depends on it.
#pragma once

#include "renumberjournal.h"

#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// What the steps do to the folder; a test puts faults in its place.
class FolderOperations {
  public:
    virtual ~FolderOperations() = default;
    // Each returns 0 or the errno that stopped it.
    virtual int renameNoReplace(const std::string &from, const std::string &to) = 0;
    virtual int writeDurably(const std::string &name, std::string_view bytes) = 0; // whole or not at all
    virtual int remove(const std::string &name) = 0;
    virtual int syncFolder() = 0;
    virtual bool exists(const std::string &name) = 0;
    virtual bool sameBytes(const std::string &a, const std::string &b) = 0;
};

// The working directory's own operations.
FolderOperations &WorkingFolder();

// Takes `steps` in order. A Move whose `to` is there already and whose `from` is not is done; one whose both
// names are there is done when they hold the same bytes (a copy that stopped before its original went) and
// a fault otherwise. Throws ToolError at the first step that fails, naming it, and saying that running the
// command again finishes the renumbering.
void TakeRenumberSteps(const std::vector<RenumberStep> &steps, FolderOperations &folder);

struct RenumberRun {
    bool finished = false; // it finished a renumbering that had stopped, and planned nothing new
    Renumbering plan;      // the renames done, and the answers that stay
};

// kwirp-check --renumber in the working directory: finishes the renumbering whose journal is there, or else
// plans one under `lists` (with `mapping`, the lists as they were) and carries it out. Throws ToolError.
RenumberRun RenumberWorkingFolder(const VocabularyLists &lists, const ListsMapping *mapping,
                                  const std::string &prefix, FolderOperations &folder);

} // namespace kwirp
