#include "authortext.h"

#include "textencoding.h"
#include "translation.h"

#include <optional>

namespace kwirp {

std::string TextToEdit(std::string_view bytes) {
    if (bytes.starts_with(Utf8ByteOrderMark))
        return std::string(bytes.substr(Utf8ByteOrderMark.size()));
    return HoldsUtf8Characters(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

GameBytes TextForGame(std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size() + utf8.size() / 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        if (utf8[i] == '\n' || utf8[i] == '\r')
            text += "\r\n";
        else
            text += utf8[i];
    }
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

} // namespace kwirp
