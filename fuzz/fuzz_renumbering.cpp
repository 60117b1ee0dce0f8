// Renumbering after the word lists change: the list files as authors write them, the old entries matched to
// the new ones, and the plan's renames carried out in a folder held in memory.
//
// Input: sections at every line "%%": the old verb list, the old noun list, the new verb list and the new
// noun list, each as a list file's bytes; then answers, one a line; then, optionally, the step after which
// a first run stops (a decimal number), to be finished from its journal as a second run would.
//
// An answer's line is a recipe for a phrase. Its first byte says whether the answer begins with the phrase's
// comment (bit 0), whether the phrase is in hyphen form (bit 1) and how many words it has (bits 2-3, one to
// four); each later byte picks a word from the lists' own words and a few others. The answer is the file
// that the phrase reaches under the old lists, the first answer to reach a name keeping it.
#include "fuzzcheck.h"

#include "adventurevocabulary.h"
#include "listmapping.h"
#include "madefor.h"
#include "renumberfolder.h"
#include "renumbering.h"
#include "renumberjournal.h"
#include "responsefilename.h"
#include "toolerror.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <map>
#include <optional>
#include <set>
#include <string>

using namespace kwirp;

namespace {

// The input's sections, each the bytes between two separator lines.
std::vector<std::string_view> Sections(std::string_view text) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    std::size_t line = 0;
    while (line <= text.size()) {
        const std::size_t end = std::min(text.find('\n', line), text.size());
        if (text.substr(line, end - line) == "%%") {
            sections.push_back(text.substr(start, line - start));
            start = std::min(end + 1, text.size());
        }
        line = end + 1;
    }
    sections.push_back(text.substr(start));
    return sections;
}

// A list file read as authors are told it is read: an entry a line but blank lines and '#' lines, CR LF
// or LF, and a UTF-8 byte order mark before the first. Only what holds whatever the encoding is checked.
std::optional<std::vector<ListEntry>> ReadList(std::string_view bytes, const std::string &source) {
    std::vector<ListEntry> entries;
    try {
        entries = ReadListText(bytes, source);
    } catch (const ToolError &error) {
        const std::string_view message = error.what();
        // "source:line: reason", the line being one of the file's.
        FUZZ_REQUIRE(message.starts_with(source + ":"));
        int line = 0;
        const char *digits = message.data() + source.size() + 1;
        const auto [end, failed] = std::from_chars(digits, message.data() + message.size(), line);
        FUZZ_REQUIRE(failed == std::errc() && std::string_view(end).starts_with(": "));
        FUZZ_REQUIRE(line >= 1 && static_cast<std::size_t>(line) <= fuzz::RawLines(bytes).size());
        return std::nullopt;
    }
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::vector<std::string_view> lines = fuzz::RawLines(bytes);
    std::size_t next = 0;
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        std::string_view line = lines[number - 1];
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.starts_with('#'))
            continue;
        FUZZ_REQUIRE(next < entries.size());
        const ListEntry &entry = entries[next++];
        FUZZ_REQUIRE(entry.line == static_cast<int>(number));
        FUZZ_REQUIRE(entry.text.find_first_of(std::string_view("\n\0", 2)) == std::string::npos);
        // ASCII reads the same in both encodings.
        if (std::all_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            FUZZ_REQUIRE(entry.text == line);
    }
    FUZZ_REQUIRE(next == entries.size());
    return entries;
}

// One version of the lists, with the entries as the parser reads them.
struct Lists {
    VocabularyLists lists;
    Vocabulary verbs;
    Vocabulary nouns;

    CommandCodes read(const std::string &phrase) const { return ParsePhrase(phrase, verbs, nouns, 0); }
    void read(const std::string &phrase, PhraseObserver &observer) const {
        ParsePhrase(phrase, verbs, nouns, 0, observer);
    }
};

// The words a phrase can be built of: those of both versions of the lists that can be typed as one word,
// and a few that are in neither list, or in one, as authors' phrases hold them.
std::vector<std::string> WordPool(const Lists &before, const Lists &after) {
    std::vector<std::string> pool{"O", "NO", "COM", "XYZZY"};
    for (const Vocabulary *list : {&before.verbs, &before.nouns, &after.verbs, &after.nouns}) {
        for (const std::string &entry : *list) {
            for (const std::string_view word : MatchableWords(entry)) {
                if (!word.empty() && FindTypingProblem(word) == TypingProblem::None)
                    pool.emplace_back(word);
            }
        }
    }
    return pool;
}

struct Answer {
    std::string phrase; // Windows-1252
    bool commented = false;
    std::string text;
};

std::optional<Answer> MakeAnswer(std::string_view recipe, const std::vector<std::string> &pool, int number) {
    if (recipe.empty())
        return std::nullopt;
    const auto flags = static_cast<unsigned char>(recipe.front());
    const bool hyphenForm = (flags & 2) != 0;
    const std::size_t words = 1 + ((flags >> 2) & 3);
    std::vector<std::string> chosen;
    for (std::size_t i = 1; i <= words && i < recipe.size(); ++i)
        chosen.push_back(pool[static_cast<unsigned char>(recipe[i]) % pool.size()]);
    if (chosen.empty())
        return std::nullopt;
    Answer answer;
    answer.commented = (flags & 1) != 0;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (i > 0)
            answer.phrase += hyphenForm && i == 1 ? "-" : " ";
        answer.phrase += chosen[i];
    }
    // Every answer's text is its own, so that where each one went shows.
    answer.text = (answer.commented ? "// " + answer.phrase + "\r\n" : std::string()) + "msg Resposta " +
                  std::to_string(number) + ".\r\n";
    return answer;
}

class Reading final : public PhraseObserver {
  public:
    struct Word {
        WordReading reading;
        std::string word;
        WordCode code;
    };
    void wordRead(WordReading reading, std::string_view word, WordCode code) override {
        words.push_back({reading, std::string(word), code});
    }
    std::vector<Word> words;
};

// Whether each word of `phrase` reads under the new lists as the entry that its old entry was matched to,
// or is known in neither version of its list: then the phrase reaches the same answer as before.
bool FollowsItsEntries(const std::string &phrase, const Lists &before, const Lists &after,
                       const ListsMapping &mapping) {
    Reading old;
    Reading now;
    before.read(phrase, old);
    after.read(phrase, now);
    if (old.words.size() != now.words.size())
        return false;
    for (std::size_t i = 0; i < old.words.size(); ++i) {
        const Reading::Word &was = old.words[i];
        const Reading::Word &is = now.words[i];
        if (was.reading != is.reading || was.word != is.word)
            return false;
        if (was.reading == WordReading::Verb &&
            !(was.code == 0 ? is.code == 0 : is.code > 0 && mapping.verbs(was.code) == is.code))
            return false;
        if (was.reading == WordReading::Noun && !(is.code > 0 && mapping.nouns(was.code) == is.code))
            return false;
    }
    return true;
}

// A folder in memory, behaving as the file system's calls do.
class MemoryFolder final : public FolderOperations {
  public:
    explicit MemoryFolder(std::map<std::string, std::string> files) : files(std::move(files)) {}

    int renameNoReplace(const std::string &from, const std::string &to) override {
        if (!files.contains(from))
            return ENOENT;
        if (files.contains(to))
            return EEXIST;
        files[to] = std::move(files[from]);
        files.erase(from);
        return 0;
    }
    int writeDurably(const std::string &name, std::string_view bytes) override {
        files[name] = std::string(bytes);
        return 0;
    }
    int remove(const std::string &name) override { return files.erase(name) == 1 ? 0 : ENOENT; }
    int syncFolder() override { return 0; }
    bool exists(const std::string &name) override { return files.contains(name); }
    bool sameBytes(const std::string &a, const std::string &b) override {
        return files.contains(a) && files.contains(b) && files[a] == files[b];
    }

    std::map<std::string, std::string> files;
};

void TakeSteps(const std::vector<RenumberStep> &steps, MemoryFolder &folder) {
    try {
        TakeRenumberSteps(steps, folder);
    } catch (const ToolError &error) {
        // The folder holds only the plan's own files, so no step has a reason to fail.
        fuzz::PropertyBroken(error.what(), __FILE__, __LINE__);
    }
}

// Every answer's text is in the folder exactly once, under whatever name, and the other files are as they
// were.
void CheckNothingLost(const std::map<std::string, std::string> &folder,
                      const std::map<std::string, std::string> &answers,
                      const std::map<std::string, std::string> &others) {
    std::multiset<std::string> held;
    for (const auto &[name, text] : folder) {
        if (name == RenumberJournalFile)
            continue;
        if (const auto other = others.find(name); other != others.end())
            FUZZ_REQUIRE(text == other->second);
        else
            held.insert(text);
    }
    std::multiset<std::string> written;
    for (const auto &[name, text] : answers)
        written.insert(text);
    FUZZ_REQUIRE(held == written);
}

std::string FirstLine(std::string_view text) {
    return std::string(text.substr(0, text.find_first_of("\r\n")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<std::string_view> sections = Sections(fuzz::AsText(data, size));
    sections.resize(std::max<std::size_t>(sections.size(), 6));

    Lists before;
    Lists after;
    for (Lists *const version : {&before, &after}) {
        VocabularyLists &lists = version->lists;
        const std::size_t section = version == &before ? 0 : 2;
        lists.source = version == &before ? "velho/verbos.txt" : "verbos.txt";
        lists.nounSource = version == &before ? "velho/substantivos.txt" : "substantivos.txt";
        std::optional<std::vector<ListEntry>> verbs = ReadList(sections[section], lists.source);
        std::optional<std::vector<ListEntry>> nouns = ReadList(sections[section + 1], lists.nounSource);
        if (!verbs || !nouns)
            return 0;
        lists.verbs = std::move(*verbs);
        lists.nouns = std::move(*nouns);
        version->verbs = lists.verbEntries();
        version->nouns = lists.nounEntries();
    }
    const ListsMapping mapping = MapLists(before.lists, after.lists);

    // The folder: the new lists' files and a note beside the answers, which nothing may move.
    const std::map<std::string, std::string> others{{"verbos.txt", std::string(sections[2])},
                                                    {"substantivos.txt", std::string(sections[3])},
                                                    {"notas.txt", "Falta a sala.\r\n"}};
    const std::vector<std::string> pool = WordPool(before, after);
    std::map<std::string, std::string> answers;
    std::map<std::string, Answer> made; // by the old name
    int number = 0;
    for (const std::string_view recipe : fuzz::RawLines(sections[4])) {
        std::optional<Answer> answer = MakeAnswer(recipe, pool, ++number);
        if (!answer)
            continue;
        const CommandCodes codes = before.read(answer->phrase);
        const std::string name = ResponseFileName(codes);
        if (others.contains(name) || answers.contains(name))
            continue;
        answers[name] = answer->text;
        made[name] = std::move(*answer);
    }
    std::map<std::string, std::string> files = answers;
    files.insert(others.begin(), others.end());
    std::vector<FolderFile> listed;
    for (const auto &[name, text] : files)
        listed.push_back({name, answers.contains(name) ? FirstLine(text) : std::string()});

    // Without the old lists only an answer that names its phrase can be placed.
    for (const AnswerMove &move : PlanRenumbering(listed, after.lists, nullptr, "").moves) {
        FUZZ_REQUIRE(made.contains(move.from) && made.at(move.from).commented);
        FUZZ_REQUIRE(MadeForPhrase(move.from, FirstLine(answers.at(move.from))).has_value());
    }

    const Renumbering plan = PlanRenumbering(listed, after.lists, &mapping, "");
    std::set<std::string> staying;
    for (const Finding &finding : plan.staying) {
        FUZZ_REQUIRE(answers.contains(finding.file));
        staying.insert(finding.file);
    }
    std::set<std::string> moved;
    for (const AnswerMove &move : plan.moves) {
        FUZZ_REQUIRE(answers.contains(move.from) && move.from != move.to && !staying.contains(move.from));
        FUZZ_REQUIRE(moved.insert(move.from).second);
    }

    const std::vector<RenumberStep> steps = RenumberSteps(plan.moves);
    MemoryFolder folder(files);
    TakeSteps(steps, folder);
    CheckNothingLost(folder.files, answers, others);
    for (const auto &[name, text] : folder.files)
        FUZZ_REQUIRE(name != RenumberJournalFile && !name.starts_with("kwirp-renumber."));
    for (const AnswerMove &move : plan.moves)
        FUZZ_REQUIRE(folder.files.contains(move.to) && folder.files.at(move.to) == answers.at(move.from));
    for (const auto &[name, text] : answers) {
        if (!moved.contains(name))
            FUZZ_REQUIRE(folder.files.contains(name) && folder.files.at(name) == text);
    }

    // Each phrase whose words followed their entries reaches its own answer again.
    for (const auto &[name, answer] : made) {
        if (staying.contains(name) || !FollowsItsEntries(answer.phrase, before, after, mapping))
            continue;
        const CommandCodes was = before.read(answer.phrase);
        const CommandCodes now = after.read(answer.phrase);
        const std::optional<CommandCodes> mapped = mapping.map(was);
        FUZZ_REQUIRE(mapped && *mapped == now);
        const std::string target = ResponseFileName(now);
        FUZZ_REQUIRE(folder.files.contains(target) && folder.files.at(target) == answer.text);
    }

    // A first run stopped after any step leaves every answer in the folder once, and its journal, finished
    // as the next run finishes it, leaves the folder as the whole run did.
    std::size_t stop = 0;
    const std::string_view stopText = sections[5].substr(0, sections[5].find_first_of("\r\n"));
    if (std::from_chars(stopText.data(), stopText.data() + stopText.size(), stop).ec != std::errc() ||
        stop == 0 || stop >= steps.size())
        return 0;
    MemoryFolder stopped(files);
    TakeSteps({steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(stop)}, stopped);
    CheckNothingLost(stopped.files, answers, others);
    if (const auto journal = stopped.files.find(std::string(RenumberJournalFile));
        journal != stopped.files.end()) {
        RenumberJournal read;
        try {
            read = ReadJournal(journal->second);
        } catch (const ToolError &error) {
            fuzz::PropertyBroken(error.what(), __FILE__, __LINE__); // a journal this program wrote
        }
        FUZZ_REQUIRE(read.moves.size() == plan.moves.size());
        TakeSteps(FinishingSteps(read), stopped);
    }
    FUZZ_REQUIRE(stopped.files == folder.files);
    return 0;
}
