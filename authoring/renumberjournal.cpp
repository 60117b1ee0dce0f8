/*
 * Turns a planned list of renames into a journal text and a sequence of steps, and reads that text
 * back so that a stopped run can be finished. JournalText and ReadJournal are each other's inverse
 * and must change together. RenumberSteps puts the journal's writing before FinishingSteps, so a
 * new run and a resumed one take their steps from the same code. Nothing here renames a file: the
 * functions only return steps, whose order is what keeps every answer recoverable.
 */
#include "renumberjournal.h"

#include "adventurefiles.h"
#include "responsefilename.h"
#include "toolerror.h"
#include "translation.h"

#include <filesystem>

namespace kwirp {
namespace {

// Far more than the renames of any adventure: the journal's lines are some 30 bytes each.
constexpr std::uintmax_t JournalLimit = std::uintmax_t{1} << 30;

constexpr std::string_view Heading = "kwirp renumbering\n";
constexpr std::string_view PhaseLine = "phase ";

RenumberStep Step(RenumberStep::Kind kind, std::string from = {}, std::string to = {},
                  std::string text = {}) {
    return {kind, std::move(from), std::move(to), std::move(text)};
}

// Ends the reading with a ToolError that names the offending line, counted from 1. It never
// returns, so callers go on as if their check had passed.
[[noreturn]] void NotAJournal(std::size_t line) {
    // TRANSLATORS: %1$s is the journal's file name, %2$s a line number.
    throw ToolError(Format(Tr("%1$s:%2$s: this is not a renumbering's journal that kwirp-check wrote; if no "
                              "renumbering was stopped, remove it."),
                           {RenumberJournalFile, std::to_string(line)}));
}

// Only the names of answers: a journal must never move anything else, nor out of the folder.
bool IsAnswerName(std::string_view name) {
    return !ResponseFileCodes(name).empty();
}

} // namespace

std::string MovingName(std::string_view name) {
    return "kwirp-renumber." + std::string(name);
}

std::string JournalText(const RenumberJournal &journal) {
    std::string text(Heading);
    text += std::string(PhaseLine) + std::to_string(journal.phase) + "\n";
    // The phrase comes last because it may hold blanks itself; the two names before it hold none,
    // so the first two blanks of a line are the only separators.
    for (const AnswerMove &move : journal.moves)
        text += move.from + " " + move.to + (move.phrase.empty() ? "" : " " + move.phrase) + "\n";
    return text;
}

RenumberJournal ReadJournal(std::string_view text) {
    RenumberJournal journal;
    std::size_t line = 0;
    std::size_t at = 0;
    // Hands out the next line without its line end. A last line that lacks one is refused, so a
    // journal cut off in the middle of a line is not taken for a whole one.
    const auto nextLine = [&]() -> std::string_view {
        const std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            NotAJournal(line + 1);
        const std::string_view read = text.substr(at, end - at);
        at = end + 1;
        ++line;
        return read;
    };
    if (nextLine() != Heading.substr(0, Heading.size() - 1))
        NotAJournal(line);
    const std::string_view phase = nextLine();
    if (phase == "phase 1")
        journal.phase = 1;
    else if (phase == "phase 2")
        journal.phase = 2;
    else
        NotAJournal(line);
    while (at < text.size()) {
        const std::string_view entry = nextLine();
        const std::size_t blank = entry.find(' ');
        if (blank == std::string_view::npos)
            NotAJournal(line);
        const std::size_t second = entry.find(' ', blank + 1);
        // For "001002000.txt 004003000.txt ABRA O BAÚ" the blanks are at 13 and 27: `from` is the
        // first 13 characters, `to` the 13 from 14 on, and the phrase everything from 28. Without
        // a second blank, `to` runs to the end and the phrase is empty.
        AnswerMove move{
            std::string(entry.substr(0, blank)),
            std::string(entry.substr(blank + 1, second == std::string_view::npos ? std::string_view::npos
                                                                                 : second - blank - 1)),
            second == std::string_view::npos ? std::string() : std::string(entry.substr(second + 1))};
        if (!IsAnswerName(move.from) || !IsAnswerName(move.to) || move.from == move.to)
            NotAJournal(line);
        journal.moves.push_back(std::move(move));
    }
    return journal;
}

std::optional<RenumberJournal> StoppedRenumbering() {
    const std::string journal(RenumberJournalFile);
    std::error_code error;
    // symlink_status does not follow a link, so even one that leads nowhere counts as a journal
    // and is not passed over.
    if (!std::filesystem::exists(std::filesystem::symlink_status(journal, error)))
        return std::nullopt;
    return ReadJournal(ReadFileBytes(journal, JournalLimit));
}

std::vector<RenumberStep> RenumberSteps(const std::vector<AnswerMove> &moves) {
    // Without moves there is nothing to recover, so no journal is written either.
    if (moves.empty())
        return {};
    std::vector<RenumberStep> steps{Step(RenumberStep::Kind::WriteJournal, {}, {}, JournalText({1, moves}))};
    for (RenumberStep &step : FinishingSteps({1, moves}))
        steps.push_back(std::move(step));
    return steps;
}

std::vector<RenumberStep> FinishingSteps(const RenumberJournal &journal) {
    using Kind = RenumberStep::Kind;
    std::vector<RenumberStep> steps;
    if (journal.phase == 1) {
        // The journal must be on the disk before the first rename, or a loss of power could leave
        // moving names that nothing explains.
        steps.push_back(Step(Kind::SyncFolder));
        for (const AnswerMove &move : journal.moves)
            steps.push_back(Step(Kind::Move, move.from, MovingName(move.from)));
        // Every answer has left its old name for good before any takes a new one.
        steps.push_back(Step(Kind::SyncFolder));
        // Two answers that swap names show why the moving names are needed: neither can take its
        // new name while the other still holds it. Two moves make ten steps from RenumberSteps:
        // journal, sync, two moves, sync, journal, two moves, sync, removal.
        steps.push_back(Step(Kind::WriteJournal, {}, {}, JournalText({2, journal.moves})));
    }
    for (const AnswerMove &move : journal.moves)
        steps.push_back(Step(Kind::Move, MovingName(move.from), move.to));
    // The new names must be on the disk before the journal goes, since only the journal tells
    // where a moving name belongs.
    steps.push_back(Step(Kind::SyncFolder));
    steps.push_back(Step(Kind::RemoveJournal));
    return steps;
}

} // namespace kwirp
