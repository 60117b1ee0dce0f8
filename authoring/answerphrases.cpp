/*
 * Gives each file a phrase to show beside its name, or a reason why it has none. A phrase named in
 * the file's first line wins; otherwise the word lists are asked for an example. A name that reads
 * as no codes gets at most a reason. The result keeps one entry per file, in the order given.
 */
#include "answerphrases.h"

#include "madefor.h"
#include "responsefilename.h"
#include "textencoding.h"

#include <algorithm>

namespace kwirp {
namespace {

AnswerPhrase PhraseOf(const FolderFile &file, const ReachableNames *names, const std::string &noLists) {
    AnswerPhrase answer{file.name, {}, false, {}};
    const std::vector<CommandCodes> readings = ResponseFileCodes(file.name);
    if (readings.empty()) {
        // A name the window never looks for, though it was meant as an answer's: say why, as the findings do.
        if (names != nullptr && LooksLikeResponseFile(file.name)) {
            const std::vector<std::string> problems = NameProblems(file.name, *names);
            if (!problems.empty())
                answer.why = problems.front();
        }
        return answer;
    }
    // This comes before the test for null `names`, so a phrase comment still serves when the lists
    // cannot be read.
    if (const std::optional<std::string> phrase = MadeForPhrase(file.name, file.firstLine)) {
        answer.phrase = Cp1252ToUtf8(*phrase);
        answer.fromComment = true;
        return answer;
    }
    if (names == nullptr) {
        answer.why = noLists;
        return answer;
    }
    // One name can have several readings; the first that is reachable supplies the example.
    const auto reachable = std::find_if(readings.begin(), readings.end(),
                                        [&](const CommandCodes &c) { return names->reachable(c); });
    if (reachable != readings.end()) {
        answer.phrase = Cp1252ToUtf8(names->example(*reachable));
        return answer;
    }
    const std::vector<std::string> problems = NameProblems(file.name, *names);
    // `readings` is not empty here, so its first reading can explain the name when NameProblems
    // has nothing to say.
    answer.why = problems.empty() ? names->whyUnreachable(readings.front()) : problems.front();
    return answer;
}

} // namespace

std::vector<AnswerPhrase> AnswerPhrases(const std::vector<FolderFile> &files, const ReachableNames *names,
                                        const std::string &noLists) {
    std::vector<AnswerPhrase> phrases;
    phrases.reserve(files.size());
    for (const FolderFile &file : files)
        phrases.push_back(PhraseOf(file, names, noLists));
    return phrases;
}

} // namespace kwirp
