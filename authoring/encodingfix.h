// kwirp-check --fix: response files saved as UTF-8, as most editors save text today, rewritten in the
// Windows-1252 that the window reads. Nothing else in a file changes.
#pragma once

#include <string>
#include <vector>

namespace kwirp {

struct EncodingFix {
    std::string name;    // the response file, as in the folder
    int line = 0;        // where the character that stopped it stands; 0 when it was rewritten
    std::string problem; // why it was left as it was; empty when it was rewritten
};

// Rewrites, each whole or not at all, the files of the working directory that look like response files
// and whose text is UTF-8 (with a character beyond ASCII, or a byte order mark, which goes). A file holding
// a character that Windows-1252 lacks is left as it was. In name order. Throws ToolError when a file cannot
// be listed or written, naming it with `prefix` before it. With `write` false, only says what it would do.
std::vector<EncodingFix> FixResponseEncodings(const std::string &prefix, bool write = true);

// What kwirp-check --fix says of one file: "FILE: rewritten in Windows-1252", or "FILE:LINE: why not".
std::string DescribeFix(const EncodingFix &fix, const std::string &prefix);

} // namespace kwirp
