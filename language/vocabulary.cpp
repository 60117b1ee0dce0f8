#include "vocabulary.h"

#include <limits>

namespace kwirp {

WordCode LookupWord(std::string_view word, const Vocabulary &entries) {
    std::string key;
    key.reserve(word.size() + 2);
    key += ':';
    key += word;
    key += ':';

    // A list longer than a code can count is cut there, so a code is never negative.
    const std::size_t searched = std::min<std::size_t>(entries.size(), std::numeric_limits<WordCode>::max());
    for (std::size_t i = 0; i < searched; ++i) {
        if (entries[i].find(key) != std::string::npos)
            return static_cast<WordCode>(i + 1);
    }
    return 0;
}

} // namespace kwirp
