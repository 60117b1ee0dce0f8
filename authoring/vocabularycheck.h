// kwirp-check's checks of the vocabulary lists: missing colons, a word in two entries, words that differ
// only by accents, words no typed phrase matches.
#pragma once

#include "finding.h"
#include "vocabularylists.h"

#include <vector>

namespace kwirp {

std::vector<Finding> CheckVocabulary(const VocabularyLists &lists);

} // namespace kwirp
