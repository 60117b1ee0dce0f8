// The window's built-in vocabulary lists, generated at build time from its form.
#pragma once

#include "vocabularylists.h"

namespace kwirp {

VocabularyLists BuiltInLists();

} // namespace kwirp
