// kwirp-web's work: one self-contained page holding the browser engine, the page, an adventure's response
// files and the vocabulary lists.
#pragma once

#include "vocabularylists.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kwirp {

// A response file as the page carries it: its name and its bytes, as they are.
using AdventureFile = std::pair<std::string, std::string>;

// What the page carries of the working directory, and what it leaves out.
struct Adventure {
    std::vector<AdventureFile> files; // sorted by name
    std::vector<std::string> leftOut; // names, sorted
};

// The response files of the working directory that a command can name (as the core names them), regular
// files also behind a symbolic link, and nothing else: a walkthrough, its transcript, the words of
// dicionario.txt or notes stay out of the page. Folders, pipes, sockets and devices are left out, as the
// window finds no response file in them, and none is ever opened. The vocabulary's files and `page`, the page
// being written, are not counted as left out. Throws ToolError naming a file that cannot be read.
Adventure ReadAdventure(const std::string &page = {});

// Standard base64, so that any bytes at all stand inside the page's markup as letters and digits.
std::string Base64(std::string_view bytes);

// The window's caption (UTF-8) as the text of the page's <title>: a browser collapses runs of blanks in a
// title, so the blanks of a run become no-break spaces; the caption stays text, never markup; and characters
// beyond ASCII become character references, so that the page stays ASCII.
std::string PageTitle(std::string_view caption);

// The page: `pageTemplate` with the caption, the fonts, the adventure, the engine's WebAssembly module (as
// base64) and its script put in their places.
std::string BuildPage(std::string_view pageTemplate, std::string_view caption, std::string_view engine,
                      std::string_view module, std::string_view fonts,
                      const std::vector<AdventureFile> &files, const VocabularyLists &vocabulary);

// The parts every page is made of: the page's template, the engine's script and WebAssembly module, and the
// page's fonts as a style sheet.
struct PageAssets {
    std::string_view page;
    std::string_view engine;
    std::string_view module;
    std::string_view fonts;
};

// The page of an adventure as kwirp-web writes it: titled `title` (UTF-8), or `caption` when `title` is
// empty. Throws ToolError for a title that is not UTF-8.
std::string PublishPage(const PageAssets &assets, std::string_view title, std::string_view caption,
                        const Adventure &adventure, const VocabularyLists &vocabulary);

// What a page left out of the folder, said once; empty when it left out nothing.
std::string LeftOutNote(const std::vector<std::string> &leftOut);

} // namespace kwirp
