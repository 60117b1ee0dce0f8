// An author's text as an editor shows it and as it is saved: the files the game reads are Windows-1252 with
// CR LF line ends, though an author's editor may have saved them as UTF-8; the walkthrough and its transcript
// are UTF-8, as kwirp-play reads and writes them; any other file keeps what it was.
#pragma once

#include <string>
#include <string_view>

namespace kwirp {

// A file's bytes as UTF-8 text to edit: UTF-8 when they read as UTF-8 (a byte order mark dropped), and
// Windows-1252 otherwise, as kwirp-check tells the two apart.
std::string TextToEdit(std::string_view bytes);

// The walkthrough and its transcript, by the names kwirp-play --new gives them.
constexpr std::string_view WalkthroughFile = "walkthrough.txt";
constexpr std::string_view TranscriptFile = "walkthrough.expected";

struct GameBytes {
    std::string bytes;   // the file's bytes, when `problem` is empty
    int line = 0;        // where the character that stopped it stands
    std::string problem; // why the text cannot be saved so, in the tools' words
};

// Edited UTF-8 text, with any line ends, as the game reads it.
GameBytes TextForGame(std::string_view utf8);

// Edited UTF-8 text as the file `name`, which held `found` (empty: a new file), is saved: response files and
// the word lists as the game reads them (TextForGame); the walkthrough and its transcript in UTF-8; any other
// file in the encoding TextToEdit found it in (a byte order mark kept; UTF-8 when it held ASCII alone). Line
// ends are those the file had, LF for a file that had none; the game's files always take CR LF.
GameBytes TextToSave(std::string_view name, std::string_view utf8, std::string_view found);

} // namespace kwirp
