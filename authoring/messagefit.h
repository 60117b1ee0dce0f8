// How the window's message line, Mensag, shows a msg text: broken into lines where the window breaks them,
// each measured in the window's own font (messagefont.h, made from the font file the window draws with). Free
// of any toolkit, so that kwirp-check and a browser build of the authors' library measure alike.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kwirp {

// Mensag's room, as the form lays it out.
constexpr int MessageLineWidth = 356;
constexpr int MessageLineHeight = 42;

struct MessageTextLine {
    std::size_t start = 0;  // the first byte of the line
    std::size_t length = 0; // its bytes, the blanks it ends with included
    int width = 0;          // in 64ths of a pixel, its ink included and its final blanks left out
};

struct MessageLayout {
    std::vector<MessageTextLine> lines;
    int shownLines = 0; // how many of them the message line shows whole
};

// The lines of a Windows-1252 text as Mensag wraps it: at blanks, and where the line-breaking rules of
// Unicode allow a break inside a run of letters (after a hyphen, before an opening bracket...), and, as the
// window does, never inside a word, which then runs past the right edge. Nothing for a text with a control
// character (a tab among them), which the window draws as a box or breaks in ways of its own.
std::optional<MessageLayout> LayOutMessage(std::string_view text);

// The width of a text on one line, in 64ths of a pixel, kerning included and nothing added for ink.
int MessageTextWidth(std::string_view text);

// Every line whole inside the message line.
bool MessageFits(const MessageLayout &layout);

// The font file the measures were made from.
struct MessageFont {
    const char *file;
    const char *version;
    unsigned checksum; // its head table's checksum adjustment
    int pixelSize;
};
MessageFont MeasuredFont();

} // namespace kwirp
