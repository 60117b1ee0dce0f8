// Bytes from outside the program (file and folder names, arguments, what a form says of itself) as a
// message can show them: a terminal gets no control character and no broken UTF-8 from us, and a message
// built around them always ends whole.
#pragma once

#include <string>
#include <string_view>

namespace kwirp {

// UTF-8 text as it stands, but for its control characters (C0, DEL and C1), each of whose bytes is spelled
// \xNN; text that is not UTF-8 has every byte beyond printable ASCII spelled so.
std::string ShownBytes(std::string_view bytes);

// ShownBytes in double quotes: "name".
std::string Quoted(std::string_view bytes);

// Appends "\xNN".
void AppendEscapedByte(std::string &out, char byte);

} // namespace kwirp
