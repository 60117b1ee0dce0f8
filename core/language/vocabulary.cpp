/*
 * Finds words in colon-delimited entries by plain substring search, lists the words such a search
 * can match, and tells why a typed phrase could not deliver a given word whole.
 */
#include "vocabulary.h"

#include "text.h"

#include <limits>

namespace kwirp {

WordCode LookupWord(std::string_view word, const Vocabulary &entries) {
    std::string key;
    key.reserve(word.size() + 2);
    key += ':';
    key += word;
    // An empty word makes the key "::", which matches only an entry with two adjacent colons.
    key += ':';

    // A list longer than a code can count is cut there, so a code is never negative.
    const std::size_t searched = std::min<std::size_t>(entries.size(), std::numeric_limits<WordCode>::max());
    for (std::size_t i = 0; i < searched; ++i) {
        if (entries[i].find(key) != std::string::npos)
            return static_cast<WordCode>(i + 1);
    }
    return 0;
}

std::vector<std::string_view> MatchableWords(std::string_view entry) {
    std::vector<std::string_view> words;
    std::size_t open = entry.find(':');
    while (open != std::string_view::npos) {
        const std::size_t close = entry.find(':', open + 1);
        if (close == std::string_view::npos)
            break;
        if (close > open + 1)
            words.push_back(entry.substr(open + 1, close - open - 1));
        // The closing colon opens the next word too, so ":PEGAR:PEGUE:" gives PEGAR, then PEGUE.
        open = close;
    }
    return words;
}

TypingProblem FindTypingProblem(std::string_view word) {
    for (const char c : word) {
        if (c == Hyphen)
            return TypingProblem::HyphenInside;
        if (c == Blank)
            return TypingProblem::BlankInside;
        // Without the cast, accented letters would be negative where char is signed and count as
        // control characters.
        if (static_cast<unsigned char>(c) < 32)
            return TypingProblem::ControlCharacter;
        if (NormaliseTypedChar(c) != c)
            return TypingProblem::LowerCase;
    }
    return TypingProblem::None;
}

} // namespace kwirp
