// An author's text as an editor shows it and as the game reads it: files are Windows-1252 with CR LF line
// ends, though an author's editor may have saved them as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kwirp {

// A file's bytes as UTF-8 text to edit: UTF-8 when they read as UTF-8 (a byte order mark dropped), and
// Windows-1252 otherwise, as kwirp-check tells the two apart.
std::string TextToEdit(std::string_view bytes);

struct GameBytes {
    std::string bytes;   // Windows-1252 with CR LF line ends, when `problem` is empty
    int line = 0;        // where the character that stopped it stands
    std::string problem; // why the text cannot be saved so, in the tools' words
};

// Edited UTF-8 text, with any line ends, as the game reads it.
GameBytes TextForGame(std::string_view utf8);

} // namespace kwirp
