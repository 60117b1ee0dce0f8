// What an adventure's folder answers of all that its vocabulary can give: per verb, the nouns that answer
// alone, the pairs, the verb alone, the names only the hyphen pronoun gives, and the files no phrase reaches.
// Made from one listing of the folder, so that its cost follows the files and the lists, never the number of
// names the lists can give.
#pragma once

#include "reachablenames.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kwirp {

// A file of the folder, as one listing tells it.
struct FolderEntry {
    std::string name;
    bool regular = false; // a regular file, also behind a symbolic link: what the window can load
};

// The files of the working directory, from one listing. Throws ToolError when it cannot be listed.
std::vector<FolderEntry> ListFolder();

// An entry that a typed phrase reaches: its code and the word that reaches it, in Windows-1252.
struct ReachedEntry {
    WordCode code = 0;
    std::string word;
};

// A file that looks like a response file but that no phrase leads to, and why.
struct UnreachableFile {
    std::string name;
    std::vector<std::string> problems; // as NameProblems says them
};

// Which names the --map list shows: each filter narrows it, and they compose.
struct NameFilter {
    enum class Presence { Any, Missing, Present };
    Presence presence = Presence::Any;
    std::optional<WordCode> verb; // only this verb's names
    std::optional<WordCode> noun; // only names with this noun, first or second
    bool single = false;          // only names without a second noun
};

class Coverage {
  public:
    // `names` must outlive the coverage; `lists` are those it was made of.
    Coverage(const VocabularyLists &lists, const ReachableNames &names,
             const std::vector<FolderEntry> &folder);

    const ReachableNames &names() const { return *m_names; }
    // The entries that typed phrases reach, in code order: the rows and the columns of the picture.
    const std::vector<ReachedEntry> &verbs() const { return m_verbs; }
    const std::vector<ReachedEntry> &nouns() const { return m_nouns; }

    // Whether a regular file answers these codes.
    bool answered(const CommandCodes &codes) const;
    // Every answered name's codes, in code order (verb, then first noun, then second).
    const std::vector<CommandCodes> &answeredCodes() const { return m_answered; }

    struct VerbCounts {
        bool alone = false;           // VVV000000
        std::size_t singles = 0;      // VVVNNN000, of nouns().size()
        std::size_t pairs = 0;        // VVVNNNMMM, of nouns().size() squared
        std::size_t pronounAlone = 0; // VVV000MMM: only the hyphen pronoun, as the first phrase, gives them
    };
    // The counts of verbs()[index].
    const VerbCounts &counts(std::size_t index) const { return m_counts[index]; }
    // How many second nouns answer with this verb and first noun.
    std::size_t secondNouns(WordCode verb, WordCode noun1) const;

    // Files named like response files whose names no phrase gives, by name.
    const std::vector<UnreachableFile> &unreachable() const { return m_unreachable; }

    // The entry that a word given on the command line (UTF-8, in any case, as a player would type it)
    // stands for, if a typed phrase reaches it.
    std::optional<WordCode> verbOf(std::string_view typed) const;
    std::optional<WordCode> nounOf(std::string_view typed) const;

    struct Name {
        CommandCodes codes;
        std::string name;
        std::string example; // as ReachableNames gives it, in Windows-1252
        bool answered = false;
    };
    // The names the vocabulary can give that pass `filter`, in the order of ReachableNames::forEach.
    void forEachName(const NameFilter &filter, const std::function<void(const Name &)> &visit) const;

  private:
    const ReachableNames *m_names;
    Vocabulary m_verbEntries;
    Vocabulary m_nounEntries;
    std::vector<ReachedEntry> m_verbs;
    std::vector<ReachedEntry> m_nouns;
    std::vector<CommandCodes> m_answered;
    std::vector<VerbCounts> m_counts;
    std::vector<UnreachableFile> m_unreachable;
};

} // namespace kwirp
