/*
 * Converts between a file's bytes and the UTF-8 text an editor works on. Reading picks the
 * encoding from the bytes alone; saving picks it from the file's name first and then from the
 * bytes it held before. Line ends are unified before the encoding is changed. A character that
 * Windows-1252 lacks yields a problem and its line in place of bytes.
 */
#include "authortext.h"

#include "adventurevocabulary.h"
#include "reachablenames.h"
#include "textencoding.h"
#include "translation.h"

#include <algorithm>
#include <optional>

namespace kwirp {
namespace {

// Every line end of `text` (CR LF, a lone CR or a lone LF) as `lineEnd`.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The CR of a CR LF pair is dropped and its LF writes the line end, so the pair gives one
        // line end and not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n' || text[i] == '\r')
            out += lineEnd;
        else
            out += text[i];
    }
    return out;
}

// The line end a file's first line ends with; LF when none does.
std::string_view FoundLineEnd(std::string_view bytes) {
    const std::size_t at = bytes.find_first_of("\r\n");
    if (at == std::string_view::npos || bytes[at] == '\n')
        return "\n";
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? "\r\n" : "\r";
}

// Fills either `bytes` or both `line` and `problem`; callers tell the two apart by whether
// `problem` is empty.
GameBytes InCp1252(const std::string &text) {
    GameBytes game;
    std::size_t stop = 0;
    if (std::optional<std::string> bytes = Utf8ToCp1252Whole(text, stop)) {
        game.bytes = std::move(*bytes);
        return game;
    }
    game.line = LineOfByte(text, stop);
    game.problem = Format(Tr("the character %s has no place in Windows-1252; write it another way"),
                          {DescribeCharacter(text, stop)});
    return game;
}

bool IsAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool ReadByTheGame(std::string_view name) {
    return LooksLikeResponseFile(name) || name == VerbListFile || name == NounListFile;
}

} // namespace

std::string TextToEdit(std::string_view bytes) {
    if (bytes.starts_with(Utf8ByteOrderMark))
        return std::string(bytes.substr(Utf8ByteOrderMark.size()));
    return HoldsUtf8Characters(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

GameBytes TextForGame(std::string_view utf8) {
    return InCp1252(WithLineEnds(utf8, "\r\n"));
}

GameBytes TextToSave(std::string_view name, std::string_view utf8, std::string_view found) {
    if (ReadByTheGame(name))
        return TextForGame(utf8);
    std::string text = WithLineEnds(utf8, FoundLineEnd(found));
    const bool marked = found.starts_with(Utf8ByteOrderMark);
    // ASCII alone does not prove Windows-1252, so such a file, like a new one, may take UTF-8
    // characters.
    const bool cp1252 = !marked && !HoldsUtf8Characters(found) && !IsAscii(found);
    if (cp1252 && name != WalkthroughFile && name != TranscriptFile)
        return InCp1252(text);
    GameBytes saved;
    saved.bytes = marked ? std::string(Utf8ByteOrderMark) + text : std::move(text);
    return saved;
}

} // namespace kwirp
