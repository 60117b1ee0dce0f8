// kwirp-check --spell without the dictionary itself: the words of the msg lines, the adventure's own words
// that the dictionary must take too, and the findings for the words it does not know. The dictionary comes
// from the tool (a spelling library the browser's build lacks), behind SpellingDictionary.
#pragma once

#include "finding.h"
#include "responsefile.h"
#include "vocabularylists.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// The author's words beside the lists: names and made-up words the game's text uses.
constexpr std::string_view AuthorDictionaryFile = "dicionario.txt";

// How many of the dictionary's suggestions a finding shows, the likeliest first.
constexpr std::size_t ShownSuggestions = 5;

// The words of Windows-1252 text: runs of letters, accented ones included, that a hyphen or an apostrophe
// may join into one word (PEGUE-A, d'água), as a dictionary takes them. A run that holds a digit (a number,
// a file name's code) is no word and is left out.
std::vector<std::string> WordsOf(std::string_view text);

struct MessageWord {
    int line = 1;
    std::string word; // Windows-1252
};

// The words of the msg lines of a script, as the runner reads each line (so not those of comments or of
// other commands), each line's words in order.
std::vector<MessageWord> MessageWords(const std::vector<std::string> &lines);

// Text in lower case, Windows-1252: A-Z and the accented capitals.
std::string LowerCase(std::string_view text);

// The words that a dictionary must know besides its own: the words of the lists in lower case, since the
// lists hold capitals only because typing makes them so, and the author's own (`authorEntries`, the lines of
// dicionario.txt) as written, so that a name with a capital keeps it.
std::vector<std::string> AdventureWords(const VocabularyLists &lists,
                                        const std::vector<ListEntry> &authorEntries);

// A dictionary that the check asks. Words and suggestions are Windows-1252.
class SpellingDictionary {
  public:
    virtual bool knows(const std::string &word) = 0;
    virtual std::vector<std::string> suggest(const std::string &word) = 0;

  protected:
    ~SpellingDictionary() = default;
};

// A warning for each word of each msg line of `script` that `dictionary` does not know, once a line, with
// the dictionary's first suggestions.
std::vector<Finding> SpellingFindings(const LoadedScript &script, const std::string &file,
                                      SpellingDictionary &dictionary);

} // namespace kwirp
