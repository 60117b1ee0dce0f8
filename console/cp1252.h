// Windows-1252 <-> Unicode, for the window's edge only: the game's text is Windows-1252 bytes everywhere
// else.
#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace kwirp {

QString FromCp1252(std::string_view bytes);
QChar FromCp1252(char byte);

// A character that Windows-1252 cannot hold becomes '?', one for each character (not for each UTF-16 unit).
std::string ToCp1252(const QString &text);
std::optional<char> ToCp1252(QChar character);

} // namespace kwirp
