#include "renumbering.h"

#include "madefor.h"
#include "responsefile.h"
#include "responsefilename.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace kwirp {
namespace {

// Where one answer belongs now, or why it cannot tell.
struct Destination {
    std::string to; // empty: it stays
    std::string why;
};

// The lists as the parser reads them, made once for all the folder's answers.
struct ParsedLists {
    const VocabularyLists &lists;
    Vocabulary verbs = lists.verbEntries();
    Vocabulary nouns = lists.nounEntries();
};

Destination Belongs(const FolderFile &file, const CommandCodes &codes, const ParsedLists &parsed,
                    const ListsMapping *mapping, const std::optional<std::string> &phrase) {
    const VocabularyLists &lists = parsed.lists;
    if (phrase) {
        PhraseTarget target = ReadPhraseTarget(*phrase, codes, parsed.verbs, parsed.nouns);
        if (target.goneWord.empty()) {
            if (target.hyphenForm && mapping != nullptr) {
                // The pronoun's noun is not in the phrase: it follows its entry, as an answer without a
                // phrase does.
                std::string why;
                const std::optional<CommandCodes> pronoun = mapping->map({0, codes.Noun1Code, 0}, &why);
                if (!pronoun)
                    return {{}, why};
                target.codes.Noun1Code = pronoun->Noun1Code;
                target.name = ResponseFileName(target.codes);
            }
            return {target.name, {}};
        }
        if (mapping == nullptr)
            return {{}, LostWordProblem(*phrase, target, lists)};
    }
    if (mapping == nullptr)
        return {file.name, {}};
    std::string why;
    const std::optional<CommandCodes> mapped = mapping->map(codes, &why);
    if (!mapped)
        return {{}, why};
    return {ResponseFileName(*mapped), {}};
}

} // namespace

std::string MisplacedAnswer(const AnswerMove &move) {
    if (move.phrase.empty())
        // TRANSLATORS: %s is the response file name that an answer's words now give.
        return Format(Tr("its words now give %s"), {move.to});
    // TRANSLATORS: %1$s is a phrase, %2$s the response file name it asks for now.
    return Format(Tr("made for %1$s, which now asks for %2$s"), {Quote(Utf8ToCp1252(move.phrase)), move.to});
}

std::vector<Finding> MisplacedAnswers(const Renumbering &plan, const std::string &prefix) {
    std::vector<Finding> findings = plan.staying;
    for (const AnswerMove &move : plan.moves)
        findings.push_back({prefix + move.from, 1, Severity::Error,
                            MisplacedAnswer(move) + " " + Tr("(kwirp-check --renumber renames it)")});
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding &a, const Finding &b) { return a.file < b.file; });
    return findings;
}

std::vector<FolderFile> ListFolderFiles() {
    namespace fs = std::filesystem;
    std::vector<FolderFile> files;
    try {
        for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
            FolderFile file{entry.path().filename().string(), {}};
            std::error_code error;
            // Its first line as the window reads it, as kwirp-check's findings do: a file the window cannot
            // load has no phrase to go by.
            if (!ResponseFileCodes(file.name).empty() && entry.is_regular_file(error)) {
                const LoadedScript script = LoadResponseFile(file.name);
                if (script.loaded() && !script.lines.empty())
                    file.firstLine = script.lines.front();
            }
            files.push_back(std::move(file));
        }
    } catch (const fs::filesystem_error &error) {
        throw ToolError(Format(Tr("cannot list the files of the folder: %s."), {error.code().message()}));
    }
    std::sort(files.begin(), files.end(),
              [](const FolderFile &a, const FolderFile &b) { return a.name < b.name; });
    return files;
}

Renumbering PlanRenumbering(const std::vector<FolderFile> &files, const VocabularyLists &lists,
                            const ListsMapping *mapping, const std::string &prefix) {
    Renumbering plan;
    std::set<std::string> present;
    for (const FolderFile &file : files)
        present.insert(file.name);

    const ParsedLists parsed{lists};
    std::vector<AnswerMove> wanted;
    const auto stay = [&](const std::string &name, std::string why) {
        plan.staying.push_back({prefix + name, 1, Severity::Error, std::move(why)});
    };
    for (const FolderFile &file : files) {
        const std::vector<CommandCodes> readings = ResponseFileCodes(file.name);
        // A name of more than nine digits that reads two ways names no one answer to follow.
        if (readings.size() != 1 || readings.front() == CommandCodes{})
            continue;
        const std::optional<std::string> phrase = MadeForPhrase(file.name, file.firstLine);
        Destination destination = Belongs(file, readings.front(), parsed, mapping, phrase);
        if (destination.to.empty())
            stay(file.name, std::move(destination.why));
        else if (destination.to != file.name)
            wanted.push_back({file.name, destination.to, phrase ? Cp1252ToUtf8(*phrase) : std::string()});
    }

    // Two answers asking for one name both stay: neither is the one the name is for.
    std::map<std::string, std::vector<std::string>> askedBy;
    for (const AnswerMove &move : wanted)
        askedBy[move.to].push_back(move.from);
    std::set<std::string> moving;
    std::map<std::string, std::string> blocked; // from -> why
    for (const AnswerMove &move : wanted) {
        const std::vector<std::string> &askers = askedBy[move.to];
        if (askers.size() == 1) {
            moving.insert(move.from);
            continue;
        }
        std::string others;
        for (const std::string &other : askers) {
            if (other != move.from)
                others += (others.empty() ? "" : ", ") + prefix + other;
        }
        // TRANSLATORS: %s names the other files that ask for the same name.
        blocked[move.from] = Format(TrPlural("%s asks for that name too, so both stay",
                                             "%s ask for that name too, so they all stay", askers.size() - 1),
                                    {others});
    }
    // An answer that stays keeps its name from the answer asking for it, and so on down the chain: each
    // answer that stops moving is looked at once.
    std::vector<std::string> stopped;
    for (const AnswerMove &move : wanted) {
        if (moving.contains(move.from) && present.contains(move.to) && !moving.contains(move.to))
            stopped.push_back(move.from);
    }
    const std::string taken = Tr("a file that stays holds that name, so this one stays too");
    while (!stopped.empty()) {
        const std::string name = std::move(stopped.back());
        stopped.pop_back();
        if (!moving.erase(name))
            continue;
        blocked[name] = taken;
        if (const auto asker = askedBy.find(name); asker != askedBy.end() && asker->second.size() == 1)
            stopped.push_back(asker->second.front());
    }
    for (AnswerMove &move : wanted) {
        if (moving.contains(move.from))
            plan.moves.push_back(std::move(move));
        else
            stay(move.from, MisplacedAnswer(move) + "; " + blocked[move.from]);
    }
    std::sort(plan.staying.begin(), plan.staying.end(),
              [](const Finding &a, const Finding &b) { return a.file < b.file; });
    return plan;
}

} // namespace kwirp
