// Starting an adventure: a new folder that plays at once, and the empty response file a phrase asks for.
#pragma once

#include "phraseparser.h"
#include "vocabularylists.h"

#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// Makes `folder`, which must not exist yet (or be an empty folder), holding the two vocabulary files with a
// few commented entries, 000000000.txt, one answer, and a walkthrough with its transcript. Made in a new
// folder beside it and renamed at the end, so that it is there whole or not at all. Returns the names of
// the files made, in the order an author reads them. Throws ToolError.
std::vector<std::string> MakeAdventure(const std::string &folder);

// The response file a phrase needs, typed as the first phrase of a game.
struct NeededFile {
    std::string phrase; // UTF-8, as the parser reads it (upper-cased, trimmed)
    std::string name;
    bool made = false; // false: it was there already, and is left as it was
};

// Names the file that `phrase` (UTF-8) asks for in the working directory and makes it, empty but for a
// comment naming the phrase, in Windows-1252; an existing file is never replaced. Throws ToolError.
NeededFile MakeNeededFile(std::string_view phrase, const VocabularyLists &vocabulary);

// The same for the codes of a phrase already read, `phrase` (Windows-1252) being what the comment names.
NeededFile MakeNamedFile(const CommandCodes &codes, std::string_view phrase);

} // namespace kwirp
