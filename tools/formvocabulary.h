// The vocabulary lists as the window's layout data holds them: the verb list `Verbos` and the noun list
// `Palavs` of a Qt Designer form. The tools carry the window's own form, so they read the same entries as
// the window. An adventure brings its own lists in two files (adventurevocabulary.h), which come first.
#pragma once

#include "vocabularylists.h"

#include <string>
#include <string_view>

namespace kwirp {

// Reads the two lists out of a form's text. Throws ToolError, naming `source` and the line, when the text
// is not well-formed or lacks a list. `source` is shown as it stands.
VocabularyLists ReadLayoutVocabulary(std::string_view form, const std::string &source);

// The lists of the window's form, as built into this program.
VocabularyLists BuiltInVocabulary();

// The lists of the form file `form`, or the built-in ones when it is empty. Throws ToolError.
VocabularyLists LoadVocabulary(const std::string &formFile);

// The lists that --vocabulary names (`option`: a form, or a folder holding the two list files). Throws
// ToolError.
VocabularyLists OptionVocabulary(const std::string &option);

} // namespace kwirp
