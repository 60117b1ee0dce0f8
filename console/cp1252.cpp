/*
 * Converts text between Windows-1252 bytes and Unicode, one character at a time, through the
 * lookups in the cp1252 table.
 */
#include "cp1252.h"

#include "cp1252table.h"

namespace kwirp {

QChar FromCp1252(char byte) {
    return QChar(cp1252::ToUnicode(byte));
}

QString FromCp1252(std::string_view bytes) {
    // Each byte becomes exactly one QChar, so the loop fills all of this uninitialized buffer.
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes)
        *out++ = FromCp1252(byte);
    return text;
}

std::optional<char> ToCp1252(QChar character) {
    return cp1252::FromUnicode(character.unicode());
}

std::string ToCp1252(const QString &text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar character = text.at(i);
        if (character.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one '?' for the whole pair
        // For a pair, this still looks up the high surrogate, which has no byte.
        bytes += ToCp1252(character).value_or('?');
    }
    return bytes;
}

} // namespace kwirp
