/*
 * Works out which of the names a vocabulary can give are answered by files in the folder. The
 * constructor sorts the listing into answered codes and unreachable files, then tallies the
 * answered codes per verb. The later queries search the sorted codes and do not touch the disk.
 * Only forEachName walks the possible names themselves, so its cost grows with the lists.
 */
#include "coverage.h"

#include "responsefilename.h"
#include "text.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"

#include <algorithm>
#include <filesystem>
#include <tuple>

namespace kwirp {
namespace {

// The one order for sorting and searching m_answered: binary_search and lower_bound give wrong
// results if their order differs from the sort's.
bool CodeOrder(const CommandCodes &a, const CommandCodes &b) {
    return std::tie(a.VerbCode, a.Noun1Code, a.Noun2Code) < std::tie(b.VerbCode, b.Noun1Code, b.Noun2Code);
}

// The word at index i belongs to code i + 1, since code 0 means no word. An empty word marks an
// entry that no phrase reaches and is left out, so codes may have gaps but still rise.
std::vector<ReachedEntry> Reached(const std::vector<std::string> &words) {
    std::vector<ReachedEntry> entries;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!words[i].empty())
            entries.push_back({static_cast<WordCode>(i + 1), words[i]});
    }
    return entries;
}

// A word as the phrase box makes it of what a player types.
std::optional<WordCode> TypedEntry(std::string_view typed, const Vocabulary &entries,
                                   const std::vector<std::string> &words) {
    std::string word = Utf8ToCp1252(Trim(typed));
    for (char &c : word)
        c = NormaliseTypedChar(c);
    const WordCode code = LookupWord(word, entries);
    // The test for 0 must come first, because code - 1 would otherwise wrap to a huge index.
    if (code == 0 || words[static_cast<std::size_t>(code) - 1].empty())
        return std::nullopt;
    return code;
}

} // namespace

std::vector<FolderEntry> ListFolder() {
    namespace fs = std::filesystem;
    std::vector<FolderEntry> entries;
    // The try encloses the whole loop because stepping to the next entry can throw as well as
    // opening the folder.
    try {
        for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
            // The listing's own file type answers without a stat; only a link is followed.
            std::error_code error;
            // The overload with an error code does not throw, so a dangling link is listed as not
            // regular and the listing goes on.
            const bool regular = entry.is_regular_file(error);
            entries.push_back({entry.path().filename().string(), regular && !error});
        }
    } catch (const fs::filesystem_error &error) {
        throw ToolError(Format(Tr("cannot list the files of the folder: %s."), {error.code().message()}));
    }
    return entries;
}

Coverage::Coverage(const VocabularyLists &lists, const ReachableNames &names,
                   const std::vector<FolderEntry> &folder)
    : m_names(&names), m_verbEntries(lists.verbEntries()), m_nounEntries(lists.nounEntries()),
      m_verbs(Reached(names.verbWords())), m_nouns(Reached(names.nounWords())), m_counts(m_verbs.size()) {
    for (const FolderEntry &entry : folder) {
        if (!LooksLikeResponseFile(entry.name))
            continue;
        std::vector<std::string> problems = NameProblems(entry.name, names);
        if (!problems.empty()) {
            m_unreachable.push_back({entry.name, std::move(problems)});
            continue;
        }
        // What the window takes as missing, although some phrase gives its name; the checks say why.
        if (!entry.regular)
            continue;
        // A long name may stand for more than one phrase's codes: it answers each of them.
        for (const CommandCodes &codes : ResponseFileCodes(entry.name)) {
            if (names.reachable(codes))
                m_answered.push_back(codes);
        }
    }
    // Two files can stand for the same codes. Sorting brings equals together so that unique can
    // drop them, and each answered name is counted once below.
    std::sort(m_answered.begin(), m_answered.end(), CodeOrder);
    m_answered.erase(std::unique(m_answered.begin(), m_answered.end()), m_answered.end());
    std::sort(m_unreachable.begin(), m_unreachable.end(),
              [](const UnreachableFile &a, const UnreachableFile &b) { return a.name < b.name; });

    // Maps a verb's code to its position in m_verbs: if codes 1, 3 and 4 are reached, code 4 maps
    // to 2. Other codes keep 0, so the tally relies on answered verbs being in m_verbs.
    std::vector<std::size_t> verbIndex(names.verbWords().size() + 1, 0);
    for (std::size_t i = 0; i < m_verbs.size(); ++i)
        verbIndex[static_cast<std::size_t>(m_verbs[i].code)] = i;
    for (const CommandCodes &codes : m_answered) {
        if (codes.VerbCode == 0)
            continue;
        VerbCounts &counts = m_counts[verbIndex[static_cast<std::size_t>(codes.VerbCode)]];
        // For verb 5, the codes 5 0 0 set `alone`, 5 0 7 adds to `pronounAlone`, 5 7 0 to
        // `singles` and 5 7 9 to `pairs`.
        if (codes.Noun1Code == 0 && codes.Noun2Code == 0)
            counts.alone = true;
        else if (codes.Noun1Code == 0)
            ++counts.pronounAlone;
        else if (codes.Noun2Code == 0)
            ++counts.singles;
        else
            ++counts.pairs;
    }
}

bool Coverage::answered(const CommandCodes &codes) const {
    return std::binary_search(m_answered.begin(), m_answered.end(), codes, CodeOrder);
}

std::size_t Coverage::secondNouns(WordCode verb, WordCode noun1) const {
    // Counts the sorted codes from (verb, noun1, 1) up to but without (verb, noun1 + 1, 0).
    // Starting at 1 leaves out the name without a second noun.
    const auto from =
        std::lower_bound(m_answered.begin(), m_answered.end(), CommandCodes{verb, noun1, 1}, CodeOrder);
    const auto to = std::lower_bound(from, m_answered.end(), CommandCodes{verb, noun1 + 1, 0}, CodeOrder);
    return static_cast<std::size_t>(to - from);
}

std::optional<WordCode> Coverage::verbOf(std::string_view typed) const {
    return TypedEntry(typed, m_verbEntries, m_names->verbWords());
}

std::optional<WordCode> Coverage::nounOf(std::string_view typed) const {
    return TypedEntry(typed, m_nounEntries, m_names->nounWords());
}

void Coverage::forEachName(const NameFilter &filter, const std::function<void(const Name &)> &visit) const {
    // The presence filter is applied here, before the file name and the example are built, so
    // skipped names cost only a search.
    const auto row = [&](const CommandCodes &codes) {
        const bool isAnswered = answered(codes);
        if ((filter.presence == NameFilter::Presence::Missing && isAnswered) ||
            (filter.presence == NameFilter::Presence::Present && !isAnswered))
            return;
        visit(Name{codes, ResponseFileName(codes), m_names->example(codes), isAnswered});
    };
    // The name 000000000 has neither verb nor noun, so a filter on either one excludes it;
    // `single` does not.
    if (!filter.verb && !filter.noun)
        row({});
    // The leading 0 stands for no noun, in the first place as well as the second.
    std::vector<WordCode> nounCodes{0};
    for (const ReachedEntry &noun : m_nouns)
        nounCodes.push_back(noun.code);
    for (const ReachedEntry &verb : m_verbs) {
        if (filter.verb && *filter.verb != verb.code)
            continue;
        for (const WordCode noun1 : nounCodes) {
            if (filter.single) {
                // Without a second noun, the noun asked for can only be the first.
                if (!filter.noun || noun1 == *filter.noun)
                    row({verb.code, noun1, 0});
            } else if (filter.noun && noun1 != *filter.noun) {
                // Only the second noun can be the one asked for.
                row({verb.code, noun1, *filter.noun});
            } else {
                // Reached with no noun filter, or when the first noun is the one asked for, so
                // that each second noun fits. With nouns 1 and 2 and a filter for 2, a verb gives
                // 0 2, 1 2, 2 0, 2 1 and 2 2, each once.
                for (const WordCode noun2 : nounCodes)
                    row({verb.code, noun1, noun2});
            }
        }
    }
}

} // namespace kwirp
