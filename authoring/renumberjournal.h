// How a renumbering is carried out so that, stopped at any moment, the folder still holds every answer once
// and running it again finishes it. A journal naming every rename is written first. Then every answer moves
// to a name of its own (phase 1), the journal says so, and each goes to its new name (phase 2); last the
// journal goes. Each step can be taken again, so that a run that stopped anywhere is finished by taking
// every step of the journal's phase and after once more.
#pragma once

#include "renumbering.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

constexpr std::string_view RenumberJournalFile = "kwirp-renumber.journal";

// The name an answer has between the two phases: "kwirp-renumber." and its old name.
std::string MovingName(std::string_view name);

struct RenumberJournal {
    int phase = 1; // 1: answers go to their moving names; 2: to their new names
    std::vector<AnswerMove> moves;
};

std::string JournalText(const RenumberJournal &journal);
// Throws ToolError when `text` is not a journal this program wrote.
RenumberJournal ReadJournal(std::string_view text);

// The journal of the renumbering that stopped in the working directory, or nothing when there is none.
// Throws ToolError when it cannot be read or is not a journal this program wrote.
std::optional<RenumberJournal> StoppedRenumbering();

struct RenumberStep {
    enum class Kind {
        WriteJournal,  // `text` replaces the journal whole, or makes it
        Move,          // `from` to `to`, never over another file; done already when only `to` is there
        SyncFolder,    // what was done so far survives a loss of power
        RemoveJournal, // the last step; should its removal be lost, the journal finds every rename done
    };
    Kind kind;
    std::string from, to, text;
};

// Every step of a new renumbering, from writing its journal to removing it.
std::vector<RenumberStep> RenumberSteps(const std::vector<AnswerMove> &moves);
// The steps that finish the renumbering that `journal` describes, from its phase on.
std::vector<RenumberStep> FinishingSteps(const RenumberJournal &journal);

} // namespace kwirp
