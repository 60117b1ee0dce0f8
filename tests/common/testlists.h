// Vocabulary lists made in a test, each entry on line 1 of a file named "test.ui".
#pragma once

#include "vocabularylists.h"

namespace kwirp::test {

inline VocabularyLists Lists(const Vocabulary &verbs, const Vocabulary &nouns) {
    VocabularyLists lists;
    lists.source = "test.ui";
    for (const std::string &entry : verbs)
        lists.verbs.push_back({entry, 1, false});
    for (const std::string &entry : nouns)
        lists.nouns.push_back({entry, 1, false});
    return lists;
}

} // namespace kwirp::test
