/*
 * Runs the vocabulary check, then the folder check, and joins their findings into one list in that
 * order. The error count is taken from the joined list, so it covers both checks. The summary sets
 * the number of reachable names beside the number of files the folder report found.
 */
#include "adventurecheck.h"

#include "foldercheck.h"
#include "translation.h"
#include "vocabularycheck.h"

#include <algorithm>
#include <cstdint>

namespace kwirp {
namespace {

// "5 response file names can be reached, 4 of them are here"
std::string Reach(std::uint64_t reachable, std::size_t here) {
    if (reachable == 1)
        return here == 1 ? Tr("1 response file name can be reached, and it is here")
                         : Tr("1 response file name can be reached, and it is not here");
    if (here == 0)
        return Format(Tr("%s response file names can be reached, and none of them is here"),
                      {std::to_string(reachable)});
    // The plural follows `here`, not `reachable`: 5 and 1 give "5 response file names can be
    // reached, 1 of them is here".
    return Format(TrPlural("%1$s response file names can be reached, %2$s of them is here",
                           "%1$s response file names can be reached, %2$s of them are here", here),
                  {std::to_string(reachable), std::to_string(here)});
}

} // namespace

AdventureCheck CheckAdventure(const VocabularyLists &vocabulary, const ReachableNames &names,
                              const std::string &prefix, const TextCheck &more) {
    AdventureCheck check;
    check.findings = CheckVocabulary(vocabulary);
    FolderReport folder = CheckFolder(vocabulary, names, prefix, more);
    check.findings.insert(check.findings.end(), folder.findings.begin(), folder.findings.end());

    check.errors = static_cast<std::size_t>(
        std::count_if(check.findings.begin(), check.findings.end(),
                      [](const Finding &f) { return f.severity == Severity::Error; }));
    // Whatever is not an Error counts as a warning, so a further severity would be counted here
    // too.
    const std::size_t warnings = check.findings.size() - check.errors;
    const auto countErrors = [&] { return Plural(check.errors, "%s error", "%s errors"); };
    const auto countWarnings = [&] { return Plural(warnings, "%s warning", "%s warnings"); };
    std::string problems = Tr("no problems found");
    // Only the kinds that occur are named: 2 errors and 0 warnings give "2 errors", while 2 and 1
    // give "2 errors, 1 warning".
    if (!check.findings.empty())
        problems = check.errors == 0 ? countWarnings()
                   : warnings == 0   ? countErrors()
                                     : Format(Tr("%s, %s"), {countErrors(), countWarnings()});
    // TRANSLATORS: the last line of kwirp-check: how many names can be reached and are here; the problems.
    check.summary = Format(Tr("Summary: %s; %s."), {Reach(names.count(), folder.existing), problems});
    return check;
}

} // namespace kwirp
