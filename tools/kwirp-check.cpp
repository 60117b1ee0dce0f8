// kwirp-check: finds what an adventure's files and vocabulary get wrong without a word from the window,
// one line per finding, and fails when any is an error, so that an author can run it in their own CI.
#include "adventurecheck.h"
#include "adventurefiles.h"
#include "adventurevocabulary.h"
#include "coverage.h"
#include "coveragereport.h"
#include "encodingfix.h"
#include "formvocabulary.h"
#include "listmapping.h"
#include "renumberfolder.h"
#include "shownbytes.h"
#include "spelling.h"
#include "spellingdictionary.h"
#include "textencoding.h"
#include "toolerror.h"
#include "tooloutput.h"
#include "toolrunner.h"
#include "translation.h"

#include "responsefile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace kwirp;

const ToolInfo Tool{
    "kwirp-check",
    TrLater("[--map [--missing|--present] [--verb WORD] [--noun WORD] [--single]] [--report FILE.html] "
            "[--fix] [--renumber [--from OLD]] [--spell] [--vocabulary WORDS] [FOLDER]"),
    TrLater(
        "Checks the response files in FOLDER (the working directory by default) and the vocabulary lists, "
        "and\n"
        "prints one line per finding: FILE:LINE: error: ... or FILE:LINE: warning: .... Exits with status 1\n"
        "when there is an error, 0 otherwise, and 2 when it cannot check at all."),
    {{"--map",
      TrLater("also list every file name the vocabulary can give, a phrase for it, and whether it exists")},
     {"--missing", TrLater("list only the names no file answers")},
     {"--present", TrLater("list only the names a file answers")},
     {"--verb", TrLater("list only the names of this verb (any word of its entry)"), TrLater("WORD")},
     {"--noun", TrLater("list only the names with this noun, first or second"), TrLater("WORD")},
     {"--single", TrLater("list only the names of phrases without a second noun")},
     {"--report",
      TrLater("also write a page that shows which verbs and nouns the files answer; it is replaced whole"),
      TrLater("FILE.html")},
     {"--fix", TrLater("first rewrite the response files saved as UTF-8 in Windows-1252, and say which")},
     {"--renumber",
      TrLater("first rename each answer whose phrase the lists now give another file name, all or none, and "
              "say which; run again, it finishes one that was stopped")},
     {"--from",
      TrLater(
          "with --renumber: the folder that holds the lists as they were, so that answers without a phrase "
          "follow their words too"),
      TrLater("OLD")},
     {"--spell",
      TrLater("also check the words of the msg lines against the Brazilian Portuguese dictionary, the word "
              "lists and dicionario.txt; each unknown word is a warning")}},
};

constexpr int FoundErrors = 1;

// The --map list's filters, each word read as a player's typed word. Throws ToolError.
NameFilter MapFilter(const CommandLine &commandLine, const Coverage &coverage) {
    NameFilter filter;
    const bool map = commandLine.has("--map");
    for (const std::string_view option : {"--missing", "--present", "--single"}) {
        if (commandLine.has(option) && !map)
            throw ToolError(Format(Tr("%s narrows the list of --map; give --map with it."), {option}));
    }
    for (const std::string_view option : {"--verb", "--noun"}) {
        if (!commandLine.valueOf(option).empty() && !map)
            throw ToolError(Format(Tr("%s narrows the list of --map; give --map with it."), {option}));
    }
    if (commandLine.has("--missing") && commandLine.has("--present"))
        throw ToolError(Tr("give --missing or --present, not both."));
    filter.presence = commandLine.has("--missing")   ? NameFilter::Presence::Missing
                      : commandLine.has("--present") ? NameFilter::Presence::Present
                                                     : NameFilter::Presence::Any;
    filter.single = commandLine.has("--single");
    if (const std::string verb = commandLine.valueOf("--verb"); !verb.empty()) {
        filter.verb = coverage.verbOf(verb);
        if (!filter.verb)
            throw ToolError(Format(Tr("no typed phrase reads %s as a verb of the list."), {Quoted(verb)}));
    }
    if (const std::string noun = commandLine.valueOf("--noun"); !noun.empty()) {
        filter.noun = coverage.nounOf(noun);
        if (!filter.noun)
            throw ToolError(Format(Tr("no typed phrase reads %s as a noun of the list."), {Quoted(noun)}));
    }
    return filter;
}

void WriteMap(const Coverage &coverage, const NameFilter &filter) {
    // TRANSLATORS: the second column of kwirp-check --map, whether a response file is in the folder.
    const std::string exists = Tr("exists");
    const std::string missing = Tr("missing");
    const std::size_t column = std::max(Utf8Columns(exists), Utf8Columns(missing)) + 2;
    coverage.forEachName(filter, [&](const Coverage::Name &row) {
        std::string line = row.name;
        line.resize(std::max<std::size_t>(row.name.size() + 2, 15), ' ');
        const std::string &state = row.answered ? exists : missing;
        line += state + std::string(column - Utf8Columns(state), ' ');
        WriteOut(line + Cp1252ToUtf8(row.example) + "\n");
    });
}

// The lists as they were, in `old` (a folder named as the author gave it, before the tool entered the
// adventure's), matched to the adventure's lists. Throws ToolError.
ListsMapping OldListsMapping(const std::string &path, const std::string &old, const VocabularyLists &lists) {
    const std::optional<VocabularyLists> before = ReadFolderVocabulary(path, old);
    if (!before)
        throw ToolError(
            Format(Tr("%s holds neither %s nor %s: give the folder that holds the lists as they were."),
                   {Quoted(old), VerbListFile, NounListFile}));
    return MapLists(*before, lists);
}

// Each rename, said before the journal goes (so flushed), for an author who stops the tool at its end.
void SayRenames(const RenumberRun &run, const std::string &prefix) {
    if (run.finished)
        WriteOut(Tr("finished the renumbering that had stopped:") + "\n");
    for (const AnswerMove &move : run.plan.moves) {
        // TRANSLATORS: %1$s and %2$s are file names; the phrase follows in parentheses where there is one.
        std::string line = Format(Tr("renamed %1$s to %2$s"), {prefix + move.from, prefix + move.to});
        if (!move.phrase.empty())
            line += " (\"" + move.phrase + "\")";
        WriteOut(line + "\n");
    }
    FlushOut();
}

// Renames the answers that belong elsewhere, before the findings, which then describe the files as they are.
void Renumber(const CommandLine &commandLine, const VocabularyLists &vocabulary,
              const std::optional<ListsMapping> &mapping) {
    const std::string prefix = FolderPrefix(commandLine.folder);
    RenumberWorkingFolder(vocabulary, mapping ? &*mapping : nullptr, prefix, WorkingFolder(),
                          [&](const RenumberRun &run) { SayRenames(run, prefix); });
}

// The words of dicionario.txt in the working directory, none without it. A line is read as a list's entry
// is (UTF-8 or Windows-1252; blank lines and '#' lines are no words), and cut into words as a msg line is.
// Throws ToolError.
std::vector<ListEntry> AuthorDictionary(const std::string &prefix) {
    // As large as a list file may be.
    constexpr std::uintmax_t Limit = std::uintmax_t{16} * 1024 * 1024;
    const std::string name(AuthorDictionaryFile);
    std::error_code error;
    if (std::filesystem::symlink_status(name, error).type() == std::filesystem::file_type::not_found)
        return {};
    const std::string shown = prefix + name;
    const std::string bytes = ReadFileBytes(name, Limit + 1);
    if (bytes.size() > Limit)
        throw ToolError(Format(Tr("%s is too large to be a list of words."), {shown}));
    return ReadListText(bytes, shown);
}

// Before the findings, which then describe the files as they are after the fix.
void WriteFixes(const std::vector<EncodingFix> &fixes, const std::string &prefix) {
    for (const EncodingFix &fix : fixes)
        WriteOut(DescribeFix(fix, prefix) + "\n");
}

int Check(const CommandLine &commandLine) {
    // The report's name is the author's, taken before the tool enters the folder.
    const std::string report = commandLine.valueOf("--report");
    std::error_code pathError;
    const std::string reportPath =
        report.empty() ? report : std::filesystem::absolute(report, pathError).string();
    const std::string old = commandLine.valueOf("--from");
    if (!old.empty() && !commandLine.has("--renumber"))
        throw ToolError(Tr("--from tells --renumber where the old lists are; give --renumber with it."));
    const std::string oldPath = old.empty() ? old : std::filesystem::absolute(old, pathError).string();
    const std::string dictionaryFolder = ChosenDictionaryFolder();
    const VocabularyLists vocabulary = EnterAdventure(commandLine);
    // Loaded before any file changes, so that a missing dictionary stops the tool with the folder untouched.
    std::unique_ptr<HunspellDictionary> dictionary;
    if (commandLine.has("--spell"))
        dictionary = std::make_unique<HunspellDictionary>(
            dictionaryFolder, AdventureWords(vocabulary, AuthorDictionary(FolderPrefix(commandLine.folder))));
    std::optional<ListsMapping> mapping;
    if (!old.empty())
        mapping = OldListsMapping(pathError ? old : oldPath, old, vocabulary);
    if (commandLine.has("--fix"))
        WriteFixes(FixResponseEncodings(FolderPrefix(commandLine.folder)), FolderPrefix(commandLine.folder));
    if (commandLine.has("--renumber"))
        Renumber(commandLine, vocabulary, mapping);

    const ReachableNames names(vocabulary);
    TextCheck spelling;
    if (dictionary)
        spelling = [&](const LoadedScript &script, const std::string &file) {
            return SpellingFindings(script, file, *dictionary);
        };
    const AdventureCheck check =
        CheckAdventure(vocabulary, names, FolderPrefix(commandLine.folder), spelling);
    const Coverage coverage(vocabulary, names, ListFolder());
    const NameFilter filter = MapFilter(commandLine, coverage);
    if (!report.empty()) {
        std::error_code error;
        const std::string shownFolder = std::filesystem::current_path(error).filename().string();
        WriteFileAtomically(pathError ? report : reportPath,
                            CoverageReport(coverage, check.summary, error ? commandLine.folder : shownFolder),
                            report, Tr("cannot write the page %s: %s."));
    }
    if (commandLine.has("--map"))
        WriteMap(coverage, filter);
    for (const Finding &finding : check.findings)
        WriteOut(FormatFinding(finding) + "\n");
    WriteOut(check.summary + "\n");
    return check.errors > 0 ? FoundErrors : 0;
}

} // namespace

int main(int argc, char **argv) {
    return kwirp::RunTool(Tool, argc, argv, Check);
}
