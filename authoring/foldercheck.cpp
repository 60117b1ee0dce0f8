/*
 * Gathers the names that look like response files, checks each one's name, kind and text, and then
 * asks the renumbering plan which answers no longer sit where their phrase leads. Findings are
 * kept apart by file until the end, because those from the plan come only after all files have
 * been read. The sorted list of names ties it together: the findings by file share its indices,
 * and the last step walks along it.
 */
#include "foldercheck.h"

#include "commandcycle.h"
#include "renumbering.h"
#include "renumberjournal.h"
#include "responsefile.h"
#include "scriptcheck.h"
#include "toolerror.h"
#include "translation.h"

#include <algorithm>
#include <filesystem>

namespace kwirp {
namespace {

std::string NotARegularFile(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
    case file_type::not_found:
        // The names come from a listing of the folder, so one that is not found is usually a link
        // whose target is missing.
        return Tr("this is a link to nothing");
    case file_type::directory:
        return Tr("this is a folder, not a file");
    case file_type::fifo:
        return Tr("this is a named pipe, not a file");
    case file_type::socket:
        return Tr("this is a socket, not a file");
    case file_type::block:
    case file_type::character:
        return Tr("this is a device, not a file");
    default:
        return Tr("this is not a regular file");
    }
}

} // namespace

FolderReport CheckFolder(const VocabularyLists &lists, const ReachableNames &names, const std::string &prefix,
                         const TextCheck &more) {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    try {
        for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
            std::string name = entry.path().filename().string();
            if (LooksLikeResponseFile(name))
                candidates.push_back(std::move(name));
        }
    } catch (const fs::filesystem_error &error) {
        throw ToolError(Format(Tr("cannot list the files of the folder: %s."), {error.code().message()}));
    }
    std::sort(candidates.begin(), candidates.end());

    FolderReport report;
    std::error_code journalError;
    // Looks at the name itself without following a link, and with an error code so that a failure
    // does not throw. Being added first, this finding stands before those of every file.
    if (fs::exists(fs::symlink_status(std::string(RenumberJournalFile), journalError)))
        report.findings.push_back({prefix + std::string(RenumberJournalFile), 1, Severity::Error,
                                   Tr("a renumbering stopped before its end; run kwirp-check --renumber to "
                                      "finish it")});
    std::vector<std::vector<Finding>> byFile(candidates.size());
    std::vector<FolderFile> files;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        const std::string &name = candidates[index];
        const std::string file = prefix + name;
        std::vector<Finding> &findings = byFile[index];
        // Every candidate enters the plan's input, even one that is no regular file or does not
        // load; its first line then stays empty.
        files.push_back({name, {}});
        std::error_code error;
        const fs::file_type type = fs::status(name, error).type();
        if (type != fs::file_type::regular)
            findings.push_back(
                {file, 1, Severity::Error,
                 // TRANSLATORS: %s is what the name stands for, such as "this is a named pipe,
                 // not a file".
                 Format(Tr("%s, so the window takes this name as missing"), {NotARegularFile(type)})});
        // The name is checked whatever it stands for, so a folder with an unreachable name gets
        // both findings.
        const std::vector<std::string> problems = NameProblems(name, names);
        for (const std::string &problem : problems)
            findings.push_back({file, 1, Severity::Error, problem});

        if (type == fs::file_type::regular) {
            // Counted before the text is loaded, so a file that fails to load still counts as
            // existing.
            if (problems.empty())
                ++report.existing;
            const LoadedScript script = LoadResponseFile(name);
            if (script.loaded()) {
                if (!script.lines.empty())
                    files.back().firstLine = script.lines.front();
                for (Finding &finding : CheckResponseText(script, file))
                    findings.push_back(std::move(finding));
                if (more) {
                    for (Finding &finding : more(script, file))
                        findings.push_back(std::move(finding));
                }
            } else {
                const std::string why =
                    script.outcome == LoadOutcome::Unreadable ? Tr("it cannot be read")
                    : script.outcome == LoadOutcome::OverCapacity
                        ? Format(Tr("its text is longer than the %s bytes the script view holds"),
                                 {Thousands(ScriptViewCapacity)})
                        : Tr("the window cannot load it");
                // TRANSLATORS: the second %s is the window's own error text, which stays in English.
                findings.push_back({file, 1, Severity::Error,
                                    Format(Tr("%s, so the player sees the error \"%s\""),
                                           {why, ErrorDialogText(script.error())})});
            }
        }
    }
    // Where the phrase each answer was made for now leads, from the same plan as kwirp-check --renumber.
    std::size_t at = 0;
    // A single pass that relies on the plan's findings coming in the order of the candidates. The
    // position does not move on after a match, so two findings for one file both land there; a
    // finding for an earlier name would run it to the end, and that finding and all later ones
    // would be dropped.
    for (Finding &misplaced : MisplacedAnswers(PlanRenumbering(files, lists, nullptr, prefix), prefix)) {
        while (at < candidates.size() && prefix + candidates[at] != misplaced.file)
            ++at;
        if (at < candidates.size())
            byFile[at].push_back(std::move(misplaced));
    }
    for (std::vector<Finding> &findings : byFile) {
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding &a, const Finding &b) { return a.line < b.line; });
        report.findings.insert(report.findings.end(), findings.begin(), findings.end());
    }
    return report;
}

} // namespace kwirp
