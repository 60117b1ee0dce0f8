#include "utf8.h"

#include "cp1252.h"

#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>

namespace kwirp {

std::string Utf8ToCp1252(std::string_view utf8, bool *valid) {
    // A byte order mark within the text is a character like any other, which Windows-1252 lacks.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())));
    if (valid != nullptr)
        *valid = !decoder.hasError();
    return ToCp1252(text);
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    return FromCp1252(bytes).toStdString();
}

std::size_t Utf8Columns(std::string_view utf8) {
    // Every byte but a continuation byte begins a character.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool HoldsUtf8Characters(std::string_view text) {
    const bool beyondAscii =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && QUtf8StringView(text.data(), static_cast<qsizetype>(text.size())).isValidUtf8();
}

} // namespace kwirp
