// The renames of a renumbering in an order that an author can make by hand, one at a time, in a folder the
// studio cannot write in: each rename goes to a name that is free when it is made, and an answer of a swap or
// a longer cycle waits under a spare name while the others move.
#pragma once

#include "renumbering.h"

#include <set>
#include <string>
#include <vector>

namespace kwirp {

struct Rename {
    std::string from;
    std::string to;

    friend bool operator==(const Rename &, const Rename &) = default;
};

// `moves` as a renumbering plans them: every `from` a different file, every `to` a different name, and each
// `to` either free or another move's `from`. `taken` holds the folder's names, which no spare name may be.
// A chain of moves is made from its free end back; a cycle sends its first answer to a spare name (its moving
// name, or that name with a number after it when the folder has one) and brings it to its place last.
std::vector<Rename> RenameOrder(const std::vector<AnswerMove> &moves, const std::set<std::string> &taken);

} // namespace kwirp
