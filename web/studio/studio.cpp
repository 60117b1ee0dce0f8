// The authors' studio's engine: the authors' library and the page making, compiled for the browser. The
// studio's script keeps a copy of the author's folder in the engine's memory file system, under /aventura,
// and asks through these functions what the tools would say of it; every answer is JSON in UTF-8, and every
// text in it is to be shown as text.
#include "builtinlists.h"

#include "adventurecheck.h"
#include "adventurefiles.h"
#include "adventurevocabulary.h"
#include "answerphrases.h"
#include "authortext.h"
#include "coverage.h"
#include "coveragegrid.h"
#include "coverageshades.h"
#include "encodingfix.h"
#include "jsontext.h"
#include "listmapping.h"
#include "newadventure.h"
#include "reachablenames.h"
#include "renumbering.h"
#include "renumberjournal.h"
#include "responsefile.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"
#include "walkthrough.h"
#include "webpage.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kwirp {
namespace {

// The engine's copy of the author's folder, and the folder a new adventure starts in, both made by the
// script.
constexpr const char *Folder = "/aventura";
constexpr const char *NewFolder = "/novas";

// The folder as the studio last opened it: its lists, or why they cannot be used.
struct StudioFolder {
    std::optional<VocabularyLists> lists; // none when its own could not be read
    bool builtIn = false;
    std::string listError; // "verbos.txt:3: reason"
    std::unique_ptr<ReachableNames> names;
};

StudioFolder &TheFolder() {
    static StudioFolder folder;
    return folder;
}

std::string &Result() {
    static std::string result;
    return result;
}

const char *Answer(std::string text) {
    Result() = std::move(text);
    return Result().c_str();
}

const char *Answer(const Json &json) {
    return Answer(JsonText(json));
}

const char *Failure(const std::string &message) {
    return Answer(Json{{"error", message}});
}

// Runs `work` in the adventure's folder, and turns what the tools would stop at into an error answer.
template <typename Work> const char *InFolder(Work work) {
    try {
        EnterFolder(Folder);
        return Answer(work());
    } catch (const ToolError &error) {
        return Failure(error.what());
    } catch (const std::exception &error) {
        return Failure(error.what());
    }
}

// The adventure's lists, or a ToolError saying why the folder plays none.
const VocabularyLists &Lists() {
    const StudioFolder &adventure = TheFolder();
    if (!adventure.lists)
        throw ToolError(adventure.listError);
    return *adventure.lists;
}

// The studio's own words, by the names its script knows them by; %s places are filled by the script.
struct StudioText {
    const char *name;
    std::string_view text;
};
constexpr StudioText StudioTexts[] = {
    {"title", TrLater("KWIRP Studio")},
    {"openFolder", TrLater("Open a folder")},
    {"openToWrite", TrLater("Open a folder to write in")},
    {"files", TrLater("Files")},
    {"phraseAnswer", TrLater("A phrase's answer")},
    {"makeFile", TrLater("Make its file")},
    {"findings", TrLater("Findings")},
    {"fix", TrLater("Rewrite the files saved as UTF-8 in Windows-1252")},
    {"save", TrLater("Save")},
    {"play", TrLater("Play")},
    {"pageTitle", TrLater("The page's title")},
    {"publish", TrLater("Publish the page")},
    {"map", TrLater("Map")},
    {"wholeMap", TrLater("Back to the whole map")},
    {"noFile", TrLater("No file open")},
    {"modeNone", TrLater("Open an adventure folder: its files stay where they are, and are the only copy.")},
    {"modeWrite", TrLater("Changes are saved in the folder itself.")},
    {"modeNoFolder",
     TrLater("This adventure has no folder yet: what you save stays in the studio, listed, until \"Download "
             "all (zip)\" downloads it whole in one zip, to unzip into a new folder that you open from then "
             "on.")},
    {"modeRead",
     TrLater("This browser cannot write in a folder: what you save stays in the studio, listed, until "
             "\"Download all (zip)\" downloads the whole adventure in one zip, to unzip into the adventure "
             "folder.")},
    {"modeReadPicker",
     TrLater("This folder was opened for reading: what you save stays in the studio, listed, until "
             "\"Download all (zip)\" downloads the whole adventure in one zip, to unzip into the adventure "
             "folder. To save in the folder itself, open it with \"Open a folder to write in\".")},
    {"opening", TrLater("Opening %s...")},
    {"opened", TrLater("%s is open.")},
    {"reading", TrLater("Reading the folder's %s files...")},
    {"stillReading", TrLater("%s is still being read.")},
    {"saved", TrLater("%s is saved.")},
    {"heldInStudio", TrLater("%s is saved in the studio: \"%s\" takes it to the folder.")},
    {"downloadAll", TrLater("Download all (zip)")},
    {"pendingTitle", TrLater("Saved in the studio, not yet in the folder:")},
    {"pendingDelete",
     TrLater("A zip cannot delete: delete the files listed so from the adventure folder yourself. They stay "
             "listed until the folder is opened again.")},
    {"zipped",
     TrLater("The whole adventure was downloaded in one zip: unzip it into the adventure folder, replacing "
             "the files there.")},
    {"zipLeftOut",
     TrLater("Left out of it, as the studio holds them only in part or could not read them (the folder's "
             "copy is the whole one): %s.")},
    {"zipCannotDelete",
     TrLater("A zip cannot delete: the files listed to delete are still to be deleted from the folder, and "
             "stay listed until the folder is opened again.")},
    {"zipWhileReading", TrLater("The folder is still being read: download it all once it is open.")},
    {"zipFailed",
     TrLater("The zip could not be made (%s): nothing was downloaded, and every file is still in the "
             "studio.")},
    {"losePending",
     TrLater("Files saved in the studio are not downloaded yet. Open another folder and lose them?")},
    {"saveFailed",
     TrLater("%s could not be saved in the folder (%s): the folder's copy is as it was, and your "
             "text is still here.")},
    {"notInFolder", TrLater("%s is not a file of the folder.")},
    {"unreadable", TrLater("The browser could not read %s.")},
    {"tooLarge", TrLater("%s is too large to edit here.")},
    {"already", TrLater("%s is already there.")},
    {"published", TrLater("The page was downloaded.")},
    {"dropFolder", TrLater("Drop an adventure folder here, not a file.")},
    {"dropNotHanded",
     TrLater("This browser did not hand the dropped folder to the page: open it with \"%s\" instead.")},
    {"noFolderPicked",
     TrLater("No folder was opened. A browser cannot pick an empty folder: \"%s\" starts a new adventure "
             "without one.")},
    {"pickFailed", TrLater("The folder could not be opened (%s).")},
    {"loseFolder",
     TrLater("The open file has changes that are not saved. Open another folder and lose them?")},
    {"newAdventure", TrLater("Start an adventure in this folder")},
    {"started", TrLater("The adventure is started: %s.")},
    {"startAdventure", TrLater("Start a new adventure without a folder")},
    {"startedInStudio", TrLater("Its files are saved in the studio: \"%s\" takes them to a folder.")},
    {"loseFile", TrLater("The open file has changes that are not saved. Open another file and lose them?")},
    {"renumberTitle", TrLater("Answers the new words point elsewhere")},
    {"renumberIntro", TrLater("The changed word lists give these answers' phrases other file names.")},
    {"renumberOffer", TrLater("Renumber renames each answer to the name its phrase now asks for.")},
    {"renumberPhrase", TrLater("Phrase")},
    {"renumberFrom", TrLater("Old name")},
    {"renumberTo", TrLater("New name")},
    {"renumberNoPhrase", TrLater("(no phrase comment: it follows its words)")},
    {"renumberStaying", TrLater("These answers stay where they are:")},
    {"renumber", TrLater("Renumber")},
    {"renumbering", TrLater("Renumbering the answers...")},
    {"renumbered", TrLater("The renumbering is done.")},
    {"renumberStopped",
     TrLater(
         "A renumbering of this folder stopped before its end (its journal, %s, is still in the folder).")},
    {"renumberFinishes", TrLater("Renumber finishes it.")},
    {"renumberFailed",
     TrLater("The renumbering stopped at step %s, %s (%s). Its journal stays in the folder: Renumber "
             "finishes it.")},
    {"renumberTaken", TrLater("another file is in the way at %s")},
    {"renumberMissing", TrLater("%s is not in the folder")},
    {"stepWrite", TrLater("writing %s")},
    {"stepMove", TrLater("renaming %s to %s")},
    {"stepRemove", TrLater("removing %s")},
    {"renumberedInStudio",
     TrLater("The answers are renamed in the studio: \"%s\" takes them to the folder, and the old names "
             "listed are to be deleted there.")},
    {"renumberRefused", TrLater("The renumbering cannot be made at %s (%s): nothing was renamed.")},
    {"removeByHand", TrLater("Delete %s")},
    {"reread", TrLater("Read the folder again")},
    {"rereadCannot", TrLater("The studio holds this folder's files as they were when it was opened: open the "
                             "folder again to read it again.")},
    {"rereadFailed", TrLater("The studio could not read %s again: %s")},
    {"rereadChanged", TrLater("Read again from the folder: %s.")},
    {"rereadSame", TrLater("%s is as the studio holds it.")},
    {"andMore", TrLater("and %s more")},
    {"conflictChanged", TrLater("%s changed in the folder after the studio read it")},
    {"conflictDeleted", TrLater("%s was deleted from the folder after the studio read it")},
    {"conflictAppeared", TrLater("A file %s appeared in the folder while you were making it")},
    {"conflictIntro",
     TrLater("Another program or another tab wrote there. Nothing is written until you choose.")},
    {"conflictDisk", TrLater("In the folder")},
    {"conflictMine", TrLater("Yours")},
    {"conflictGone", TrLater("(no such file in the folder)")},
    {"conflictReload", TrLater("Take the folder's text")},
    {"conflictLeaveDeleted", TrLater("Leave it deleted")},
    {"conflictKeep", TrLater("Write mine over it")},
    {"conflictWriteAgain", TrLater("Write mine again")},
    {"cancel", TrLater("Cancel")},
    {"close", TrLater("Close")},
    {"mineTitle", TrLater("Your text of %s, not saved: copy what you need from it")},
    {"notSaved", TrLater("%s is not saved: the folder and the editor keep their own texts.")},
    {"reloaded", TrLater("%s now holds the folder's text; yours is kept below the editor.")},
    {"leftDeleted", TrLater("%s stays deleted; your text is kept below the editor.")},
    {"writeRefused", TrLater("the browser did not let the studio write in the folder")},
    {"rename", TrLater("Rename")},
    {"delete", TrLater("Delete")},
    {"newNameFor", TrLater("New name of %s")},
    {"nameEmpty", TrLater("A file needs a name.")},
    {"nameInvalid", TrLater("%s cannot be a file's name: a name holds no / nor \\, and is not . or ..")},
    {"nameTooLong", TrLater("That name is too long for a file.")},
    {"nameTaken", TrLater("The folder already has a file %s.")},
    {"renamed", TrLater("%s is renamed %s.")},
    {"renamedInStudio",
     TrLater("%s is renamed %s in the studio: \"%s\" takes it to the folder, where the old name is listed to "
             "delete by hand.")},
    {"renameFailed", TrLater("%s could not be renamed (%s): the folder is as it was.")},
    {"renameChangedOnDisk",
     TrLater("%s changed in the folder after the studio read it: nothing was renamed. It is read again "
             "now; rename it then.")},
    {"renameAppeared",
     TrLater("A file %s appeared in the folder: nothing was renamed. The folder is read again now.")},
    {"deleteAsk", TrLater("Delete %s from the folder? Undo brings it back until this tab closes.")},
    {"deleted", TrLater("%s is deleted. Undo brings it back until this tab closes.")},
    {"deletedInStudio",
     TrLater("%s is deleted in the studio, and listed to delete from the folder by hand once \"%s\" has "
             "taken the rest there. Undo brings it back until this tab closes.")},
    {"deleteFailed", TrLater("%s could not be deleted (%s): the folder is as it was.")},
    {"undoDelete", TrLater("Undo: delete %s")},
    {"undoRename", TrLater("Undo: rename %s back to %s")},
    {"undoTaken", TrLater("A file %s is there again: rename or delete it first, then undo.")},
    {"restored", TrLater("%s is back.")},
    {"replay", TrLater("Replay the walkthrough")},
    {"replayTitle", TrLater("The walkthrough replayed")},
    {"approve", TrLater("Approve the new transcript")},
    {"record", TrLater("Record the walkthrough")},
    {"replayLine", TrLater("Line")},
    {"replayPhrase", TrLater("Phrase")},
    {"replayApproved", TrLater("Approved answer")},
    {"replayNow", TrLater("New answer")},
    {"replayAdded", TrLater("(a new phrase, not in the approved transcript)")},
    {"replayRemoved", TrLater("(no longer in the walkthrough)")},
    {"replayOther", TrLater("in the approved transcript: %s")},
    {"replayStale", TrLater("The folder changed since the last replay: the new one is shown; read it through "
                            "before approving.")},
    {"replayTooLong",
     TrLater("The browser no longer lets the studio read all of %s: open the folder again to replay it.")},
    {"approved", TrLater("The new transcript is approved: %s holds it.")},
    {"recording", TrLater("Each phrase you enter in the game is added to %s.")},
    {"recordEdited",
     TrLater("%s has changes not saved in the editor: save them first. The phrase was not recorded.")},
    {"filter", TrLater("Find an answer by a phrase or a word")},
    {"filterCount", TrLater("%s of %s files match.")},
    {"filterNone", TrLater("No file matches \"%s\".")},
    {"noPhrase", TrLater("no phrase: %s")},
    {"titleWithPhrase", TrLater("%s — %s")},
    {"keys", TrLater("Keys:")},
    {"editorPane", TrLater("Editor")},
    {"panes", TrLater("The studio's panes")},
};

// The parts of the player's page, which the studio's page carries as text and hands over at start.
struct GameParts {
    std::string page, engine, module, fonts;
    PageAssets assets() const { return {page, engine, module, fonts}; }
};

GameParts &TheGameParts() {
    static GameParts parts;
    return parts;
}

// A file made for a phrase: {"name","phrase","made"}.
Json NeededJson(const NeededFile &needed) {
    return {{"name", needed.name}, {"phrase", needed.phrase}, {"made", needed.made}};
}

std::string Severe(Severity severity) {
    return severity == Severity::Error ? "error" : "warning";
}

Json MovesJson(const std::vector<AnswerMove> &moves) {
    Json json = Json::array();
    for (const AnswerMove &move : moves)
        json.push_back({{"from", move.from}, {"to", move.to}, {"phrase", move.phrase}});
    return json;
}

// The steps as the script takes them against the folder's handle.
Json StepsJson(const std::vector<RenumberStep> &steps) {
    Json json = Json::array();
    for (const RenumberStep &step : steps) {
        const char *kind = "sync";
        switch (step.kind) {
        case RenumberStep::Kind::WriteJournal:
            kind = "writeJournal";
            break;
        case RenumberStep::Kind::Move:
            kind = "move";
            break;
        case RenumberStep::Kind::SyncFolder:
            kind = "sync";
            break;
        case RenumberStep::Kind::RemoveJournal:
            kind = "removeJournal";
            break;
        }
        json.push_back({{"kind", kind}, {"from", step.from}, {"to", step.to}, {"text", step.text}});
    }
    return json;
}

// The lists as `verbs` and `nouns` held them, or nothing when the script has none (negative sizes) or they
// cannot be read: the answers with a phrase comment still find their names without them.
std::optional<VocabularyLists> ListsBefore(const char *verbs, int verbsSize, const char *nouns,
                                           int nounsSize) {
    if (verbsSize < 0 || nounsSize < 0)
        return std::nullopt;
    try {
        VocabularyLists lists;
        lists.source = std::string(VerbListFile);
        lists.nounSource = std::string(NounListFile);
        lists.verbs =
            ReadListText(std::string_view(verbs, static_cast<std::size_t>(verbsSize)), lists.source);
        lists.nouns =
            ReadListText(std::string_view(nouns, static_cast<std::size_t>(nounsSize)), lists.nounSource);
        return lists;
    } catch (const ToolError &) {
        return std::nullopt;
    }
}

} // namespace
} // namespace kwirp

using namespace kwirp;

extern "C" {

// The parts every page is made of, as kwirp-web carries them: the page's template, the engine's script and
// module, and the fonts' style sheet.
EMSCRIPTEN_KEEPALIVE void kwirp_studio_game_parts(const char *page, int pageSize, const char *engine,
                                                  int engineSize, const char *module, int moduleSize,
                                                  const char *fonts, int fontsSize) {
    const auto text = [](const char *bytes, int size) {
        return std::string(bytes, static_cast<std::size_t>(size));
    };
    TheGameParts() = {text(page, pageSize), text(engine, engineSize), text(module, moduleSize),
                      text(fonts, fontsSize)};
}

// The languages the browser asks for, as tags such as "en-US,pt-BR", the first it prefers first.
EMSCRIPTEN_KEEPALIVE void kwirp_studio_language(const char *tag) {
    SetUpTranslation(tag);
}

// What the studio's script starts with: its own words in the chosen language ({name: text}) and the tag of
// that language, the engine's folders, the names of an adventure's word lists and of its walkthrough and
// approved transcript, and the map's shades.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_setup() {
    Json texts = Json::object();
    for (const StudioText &text : StudioTexts)
        texts[text.name] = Tr(text.text);
    Json shades = Json::array();
    for (const CoverageShade &shade : CoverageShades)
        shades.push_back({{"name", shade.name}, {"background", shade.background}, {"color", shade.color}});
    return Answer(Json{{"texts", std::move(texts)},
                       // For the page's lang attribute.
                       {"language", TrContext("report language", "en")},
                       {"folder", Folder},
                       {"newFolder", NewFolder},
                       {"vocabulary", {VerbListFile, NounListFile}},
                       {"renumberJournal", RenumberJournalFile},
                       {"walkthrough", {WalkthroughFile, TranscriptFile}},
                       {"shades", std::move(shades)},
                       {"answeredShade", AnsweredShade}});
}

// Reads the folder's vocabulary, after the script has put the folder's files in place:
// {"lists":"folder"|"builtIn", "note", "caption"} or {"error"}.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_open() {
    StudioFolder &adventure = TheFolder();
    adventure = StudioFolder{};
    return InFolder([&] {
        try {
            adventure.lists = ReadFolderVocabulary({}, std::string());
        } catch (const ToolError &error) {
            adventure.listError = error.what();
            return Json{{"error", adventure.listError}};
        }
        Json json = Json::object();
        if (!adventure.lists) {
            adventure.lists = BuiltInLists();
            adventure.builtIn = true;
            json["note"] = Tr("vocabulary: the window's built-in lists");
        }
        adventure.names = std::make_unique<ReachableNames>(*adventure.lists);
        json["lists"] = adventure.builtIn ? "builtIn" : "folder";
        json["caption"] = BuiltInLists().caption;
        return json;
    });
}

// kwirp-check's findings and summary: {"findings":[{file,line,severity,message,text}],"summary","errors"}.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_check() {
    return InFolder([] {
        const AdventureCheck check = CheckAdventure(Lists(), *TheFolder().names, {});
        Json findings = Json::array();
        for (const Finding &finding : check.findings) {
            findings.push_back({{"file", finding.file},
                                {"line", finding.line},
                                {"severity", Severe(finding.severity)},
                                {"message", finding.message},
                                {"text", FormatFinding(finding)}});
        }
        bool fixable = false;
        for (const EncodingFix &fix : FixResponseEncodings({}, false))
            fixable = fixable || fix.problem.empty();
        return Json{{"findings", std::move(findings)},
                    {"summary", check.summary},
                    {"errors", check.errors},
                    {"fixable", fixable}};
    });
}

// The phrase of each file of the folder, for the whole list at once: {"files":{name:{"phrase","comment"}}},
// comment true when the file's first line names it, or {name:{"why"}} for an answer no phrase reaches; the
// files that are no answers are left out.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_phrases() {
    return InFolder([] {
        const StudioFolder &adventure = TheFolder();
        Json files = Json::object();
        for (const AnswerPhrase &answer :
             AnswerPhrases(ListFolderFiles(), adventure.names.get(), adventure.listError)) {
            if (!answer.phrase.empty())
                files[answer.name] = {{"phrase", answer.phrase}, {"comment", answer.fromComment}};
            else if (!answer.why.empty())
                files[answer.name] = {{"why", answer.why}};
        }
        return Json{{"files", std::move(files)}};
    });
}

// The picture of the verbs [verbFrom, verbTo] and the nouns [nounFrom, nounTo], or the whole adventure's
// when verbFrom is negative.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_grid(int verbFrom, int verbTo, int nounFrom, int nounTo) {
    return InFolder([=] {
        const Coverage coverage(Lists(), *TheFolder().names, ListFolder());
        const auto inside = [](int from, int to, std::size_t size) {
            return from >= 0 && from <= to && static_cast<std::size_t>(to) < size;
        };
        const bool part = verbFrom >= 0 && inside(verbFrom, verbTo, coverage.verbs().size()) &&
                          inside(nounFrom, nounTo, coverage.nouns().size());
        const CoverageGrid grid =
            part ? MakeCoverageGrid(coverage, static_cast<std::size_t>(verbFrom),
                                    static_cast<std::size_t>(verbTo), static_cast<std::size_t>(nounFrom),
                                    static_cast<std::size_t>(nounTo))
                 : MakeCoverageGrid(coverage);
        Json cells = Json::array();
        for (const GridCell &cell : grid.cells) {
            cells.push_back({{"shown", cell.shown},
                             {"text", cell.text},
                             {"shade", cell.shade},
                             {"file", cell.file},
                             {"verb", cell.codes.VerbCode},
                             {"noun", cell.codes.Noun1Code},
                             {"verbFrom", cell.verbFrom},
                             {"verbTo", cell.verbTo},
                             {"nounFrom", cell.nounFrom},
                             {"nounTo", cell.nounTo}});
        }
        return Json{{"how", grid.how},
                    {"grouped", grid.grouped},
                    {"rows", grid.rows},
                    {"columns", grid.columns},
                    {"cells", std::move(cells)}};
    });
}

// Makes the response file of a verb and a noun of the picture, with a comment naming a phrase that gives
// it: {"name","phrase","made"}. An existing file is left as it is.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_fill(int verb, int noun) {
    return InFolder([=] {
        const ReachableNames &names = *TheFolder().names;
        Lists();
        const CommandCodes codes{static_cast<WordCode>(verb), static_cast<WordCode>(noun), 0};
        if (verb < 0 || noun < 0 || !names.reachable(codes))
            throw ToolError(names.whyUnreachable(codes));
        const NeededFile needed = MakeNamedFile(codes, names.example(codes));
        return NeededJson(needed);
    });
}

// The same for a phrase the author types (UTF-8), as kwirp-play --answer makes it.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_answer(const char *phrase) {
    return InFolder([=] {
        const NeededFile needed = MakeNeededFile(phrase, Lists());
        return NeededJson(needed);
    });
}

// Starts an adventure, as kwirp-play --new does, in a new folder of the engine's own: {"folder","files"}
// (the script moves into the author's folder those files it does not hold yet).
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_new_adventure() {
    try {
        // In a folder of the studio's own, which its script makes at start.
        const std::string Starter = std::string(NewFolder) + "/aventura";
        std::error_code error;
        std::filesystem::remove_all(Starter, error);
        const std::vector<std::string> files = MakeAdventure(Starter);
        return Answer(Json{{"folder", Starter}, {"files", files}});
    } catch (const std::exception &error) {
        return Failure(error.what());
    }
}

// kwirp-check --fix: {"lines":[what it says of each file],"rewritten":[names]}.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_fix() {
    return InFolder([] {
        const std::vector<EncodingFix> fixes = FixResponseEncodings({});
        Json lines = Json::array();
        Json rewritten = Json::array();
        for (const EncodingFix &fix : fixes) {
            lines.push_back(DescribeFix(fix, {}));
            if (fix.problem.empty())
                rewritten.push_back(fix.name);
        }
        return Json{{"lines", std::move(lines)}, {"rewritten", std::move(rewritten)}};
    });
}

// The renames that carry the folder's answers back to their phrases after the word lists changed from the
// lists whose files held `verbsBefore` and `nounsBefore` (negative sizes: not known) to the folder's own, as
// kwirp-check --renumber --from plans them: {"moves":[{from,to,phrase}],"staying":[finding texts],
// "steps":[{kind,from,to,text}]}.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_renumber_plan(const char *verbsBefore, int verbsSize,
                                                            const char *nounsBefore, int nounsSize) {
    return InFolder([=] {
        const VocabularyLists &lists = Lists();
        const std::optional<VocabularyLists> before =
            ListsBefore(verbsBefore, verbsSize, nounsBefore, nounsSize);
        std::optional<ListsMapping> mapping;
        if (before)
            mapping = MapLists(*before, lists);
        const std::vector<FolderFile> files = ListFolderFiles();
        const Renumbering plan = PlanRenumbering(files, lists, mapping ? &*mapping : nullptr, "");
        Json staying = Json::array();
        for (const Finding &finding : plan.staying)
            staying.push_back(FormatFinding(finding));
        return Json{{"moves", MovesJson(plan.moves)},
                    {"staying", std::move(staying)},
                    {"steps", StepsJson(RenumberSteps(plan.moves))}};
    });
}

// The steps that finish a renumbering that stopped, when the folder holds its journal:
// {"moves","steps"}, both empty without a journal, or {"error"} for a journal this program did not write.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_renumber_resume() {
    return InFolder([] {
        const std::optional<RenumberJournal> journal = StoppedRenumbering();
        if (!journal)
            return Json{{"moves", Json::array()}, {"steps", Json::array()}};
        return Json{{"moves", MovesJson(journal->moves)}, {"steps", StepsJson(FinishingSteps(*journal))}};
    });
}

// The walkthrough played as kwirp-play plays it, from a new game on the folder's answers, and its transcript
// held against the approved one, as diff would hold them, phrase by phrase. The script hands both files'
// bytes, as the folder holds them whole (a negative size: the folder has no such file):
// {"phrases","changes":[{kind,line,phrase,approvedPhrase,approved,now}],"follows","summary","warnings",
// "transcript" (base64),"missing":[what to do],"stray"} or {"error"}; without a walkthrough, {"missing"}
// alone.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_replay(const char *phrases, int phrasesSize,
                                                     const char *approved, int approvedSize) {
    return InFolder([=] {
        const std::string walkthrough(WalkthroughFile), transcript(TranscriptFile);
        const std::string approve = Tr("Approve the new transcript");
        Json missing = Json::array();
        if (phrasesSize < 0)
            missing.push_back(Format(Tr("There is no %s in the folder: turn on \"%s\" and play the game, and "
                                        "each phrase you enter is added to it."),
                                     {walkthrough, Tr("Record the walkthrough")}));
        if (approvedSize < 0)
            missing.push_back(Format(Tr("There is no %s in the folder: \"%s\" makes it of a replay, once you "
                                        "have read it through."),
                                     {transcript, approve}));
        if (phrasesSize < 0)
            return Json{{"missing", missing}};
        const WalkthroughPlay play =
            PlayWalkthrough(std::string_view(phrases, static_cast<std::size_t>(phrasesSize)), Lists());
        const std::string_view before =
            approvedSize < 0 ? std::string_view()
                             : std::string_view(approved, static_cast<std::size_t>(approvedSize));
        const TranscriptComparison comparison = CompareTranscripts(play.entries, before);
        Json changes = Json::array();
        if (approvedSize >= 0) {
            for (const AnswerChange &change : comparison.changes) {
                const char *kind = change.kind == AnswerChange::Kind::Changed ? "changed"
                                   : change.kind == AnswerChange::Kind::Other ? "other"
                                   : change.kind == AnswerChange::Kind::Added ? "added"
                                                                              : "removed";
                changes.push_back({{"kind", kind},
                                   {"line", change.line},
                                   {"phrase", change.phrase},
                                   {"approvedPhrase", change.approvedPhrase},
                                   {"approved", change.approved},
                                   {"now", change.now}});
            }
        }
        Json json{{"phrases", play.entries.size()},
                  {"changes", changes},
                  {"follows", comparison.follows},
                  {"summary", ReplaySummary(play.entries.size(),
                                            approvedSize < 0 ? std::nullopt : std::optional(changes.size()))},
                  {"warnings", play.warnings},
                  {"transcript", Base64(play.transcript)}};
        if (approvedSize < 0)
            json["missing"] = missing;
        else if (!comparison.follows)
            json["stray"] =
                Format(Tr("%s is no transcript of %s: not one of its phrases is the walkthrough's at "
                          "the same place. \"%s\" replaces it with this replay's."),
                       {transcript, walkthrough, approve});
        return json;
    });
}

// A file's bytes (`size` of them at `bytes`) as text to edit, in UTF-8.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_text_to_edit(const char *bytes, int size) {
    return Answer(TextToEdit(std::string_view(bytes, static_cast<std::size_t>(size))));
}

// Edited text as the file `name` is saved, which held `size` bytes at `found` (none for a new file):
// {"bytes": base64} or {"error","line"}.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_text_to_save(const char *name, int nameSize, const char *text,
                                                           int textSize, const char *found, int foundSize) {
    const GameBytes saved = TextToSave(std::string_view(name, static_cast<std::size_t>(nameSize)),
                                       std::string_view(text, static_cast<std::size_t>(textSize)),
                                       std::string_view(found, static_cast<std::size_t>(foundSize)));
    if (saved.problem.empty())
        return Answer(Json{{"bytes", Base64(saved.bytes)}});
    return Answer(Json{{"error", saved.problem}, {"line", saved.line}});
}

// The player's page of the folder, as kwirp-web writes it with --title `title` (UTF-8; empty: none):
// the page's bytes, kwirp_studio_result_size() of them, or an error as JSON when the first byte is '{'.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_publish(const char *title) {
    try {
        EnterFolder(Folder);
        const VocabularyLists &lists = Lists();
        const Adventure adventure = ReadAdventure();
        Result() = PublishPage(TheGameParts().assets(), title, BuiltInLists().caption, adventure, lists);
        return Result().c_str();
    } catch (const std::exception &error) {
        return Failure(error.what());
    }
}

// What the page leaves out of the folder, as kwirp-web says it; empty when nothing.
EMSCRIPTEN_KEEPALIVE const char *kwirp_studio_left_out() {
    return InFolder([] { return LeftOutNote(ReadAdventure().leftOut); });
}

// How many bytes of a file the studio reads: one more than the game takes, so that the checks see a file
// the game refuses as too large, whatever its size.
EMSCRIPTEN_KEEPALIVE int kwirp_studio_read_limit() {
    return static_cast<int>(ScriptViewCapacity + 1);
}

EMSCRIPTEN_KEEPALIVE int kwirp_studio_result_size() {
    return static_cast<int>(Result().size());
}

} // extern "C"
