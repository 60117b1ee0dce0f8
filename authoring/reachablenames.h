// The response file names a vocabulary can give, each with a phrase that gives it, and what keeps a file
// that looks like a response file from ever being found.
#pragma once

#include "phraseparser.h"
#include "vocabularylists.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

class ReachableNames {
  public:
    explicit ReachableNames(const VocabularyLists &lists);

    // 1 + verbs × (1 + nouns)², counting only the entries that some typed word reads as theirs.
    std::uint64_t count() const;

    struct Row {
        CommandCodes codes;
        std::string name;
        std::string example; // a phrase that gives the name, in Windows-1252, with a note where it needs one
    };
    // Every name, in code order: the verb code, then the first noun code, then the second.
    void forEach(const std::function<void(const Row &)> &visit) const;

    // A phrase that gives the name of `codes`, which must be reachable.
    std::string example(const CommandCodes &codes) const;

    // A word of each entry that a typed phrase reads as that entry's code, or empty when there is none.
    const std::vector<std::string> &verbWords() const { return m_verbWords; }
    const std::vector<std::string> &nounWords() const { return m_nounWords; }

    bool reachable(const CommandCodes &codes) const { return whyUnreachable(codes).empty(); }
    // Empty when some phrase gives these codes; otherwise why none does, in plain words.
    std::string whyUnreachable(const CommandCodes &codes) const;

  private:
    std::vector<std::string> m_verbWords;
    std::vector<std::string> m_nounWords;
};

// Names of six or more hex digits ending in .txt, in any case, or with .txt twice or not at all: what an
// author meant as a response file.
bool LooksLikeResponseFile(std::string_view name);

// What keeps the window from finding a file by this name, one sentence per kind of fault; empty when
// nothing does. `name` is one that LooksLikeResponseFile.
std::vector<std::string> NameProblems(std::string_view name, const ReachableNames &names);

} // namespace kwirp
