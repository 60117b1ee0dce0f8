/*
 * Picks the response files whose bytes show them to be UTF-8, converts each in memory, and
 * replaces it only once the whole text has converted. The result lists just the files rewritten or
 * left with a reason; the others pass without an entry. DescribeFix then tells the two kinds apart
 * by whether the problem is empty.
 */
#include "encodingfix.h"

#include "adventurefiles.h"
#include "reachablenames.h"
#include "responsefile.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"

#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <optional>

namespace kwirp {

std::vector<EncodingFix> FixResponseEncodings(const std::string &prefix, bool write) {
    namespace fs = std::filesystem;
    // The names are all collected before the first write, because a directory iterator need not
    // give a steady view of a folder that changes under it.
    std::vector<std::string> names;
    try {
        for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
            std::string name = entry.path().filename().string();
            std::error_code error;
            // This status follows links, so a link to a regular file counts, and a file that
            // vanishes meanwhile is skipped rather than thrown about.
            if (LooksLikeResponseFile(name) && fs::status(name, error).type() == fs::file_type::regular)
                names.push_back(std::move(name));
        }
    } catch (const fs::filesystem_error &error) {
        throw ToolError(Format(Tr("cannot list the files of the folder: %s."), {error.code().message()}));
    }
    std::sort(names.begin(), names.end());

    std::vector<EncodingFix> fixes;
    for (const std::string &name : names) {
        // A file the window refuses as too large is no script to mend; the check says why.
        std::string bytes;
        try {
            // The one byte beyond the capacity tells a file that just fits from one that is too
            // long.
            bytes = ReadFileBytes(name, ScriptViewCapacity + 1);
        } catch (const ToolError &) {
            // The check says why the window cannot read it either; the other files are mended all the same.
            fixes.push_back({name, 1, Tr("left as it was: it cannot be read")});
            continue;
        }
        if (bytes.size() > ScriptViewCapacity)
            continue;
        std::string_view text = bytes;
        const bool marked = text.starts_with(Utf8ByteOrderMark);
        if (marked)
            text.remove_prefix(Utf8ByteOrderMark.size());
        // A marked file goes on even when it is plain ASCII, since the mark itself has to go.
        if (!marked && !HoldsUtf8Characters(text))
            continue;
        std::size_t stop = 0;
        const std::optional<std::string> converted = Utf8ToCp1252Whole(text, stop);
        if (!converted) {
            // Only a byte order mark makes a text that is not all UTF-8 look like UTF-8.
            const bool wellFormed = utf8::is_valid(text.begin(), text.end());
            // The stop is an offset into the text after the mark, which holds no line break, so
            // the line number is right for the file too.
            fixes.push_back({name, LineOfByte(text, stop),
                             wellFormed ? Format(Tr("left as it was: the character %s has no place in "
                                                    "Windows-1252; write it another way"),
                                                 {DescribeCharacter(text, stop)})
                                        : Tr("left as it was: the file begins with a UTF-8 byte order mark, "
                                             "but this line is not UTF-8")});
            continue;
        }
        // A failed write ends the whole run: files already rewritten stay so, and later ones are
        // not touched.
        if (write)
            WriteFileAtomically(name, *converted, prefix + name,
                                Tr("cannot rewrite %s: %s; it was left as it was."));
        fixes.push_back({name, 0, {}});
    }
    return fixes;
}

std::string DescribeFix(const EncodingFix &fix, const std::string &prefix) {
    if (fix.problem.empty())
        return prefix + ShownBytes(fix.name) + ": " + Tr("rewritten in Windows-1252");
    return prefix + ShownBytes(fix.name) + ":" + std::to_string(fix.line) + ": " + fix.problem;
}

} // namespace kwirp
