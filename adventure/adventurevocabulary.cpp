/*
 * Finds an adventure's two word lists, settles the encoding of each and turns their lines into
 * numbered entries. ReadFolderVocabulary builds the paths, insists on both files or neither, and
 * passes each file's bytes to ReadListText. That decides the encoding once for the whole text,
 * then cuts it into lines and has LineToCp1252 convert those of a UTF-8 file. A problem in a line
 * goes through FailAt, which puts the shown file name and line number before the reason.
 */
#include "adventurevocabulary.h"

#include "adventurefiles.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"

#include <utf8.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kwirp {
namespace {

// A list file is a few kilobytes; a huge file is not one.
constexpr std::uintmax_t ListFileLimit = std::uintmax_t{16} * 1024 * 1024;

[[noreturn]] void FailAt(const std::string &source, int line, const std::string &reason) {
    throw ToolError(source + ":" + std::to_string(line) + ": " + reason);
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// One UTF-8 line in Windows-1252, or the reason it cannot be.
std::string LineToCp1252(std::string_view line, const std::string &source, int number) {
    // Set only when the conversion gives nothing: the byte offset in `line` of the character to
    // describe.
    std::size_t stop = 0;
    std::optional<std::string> bytes = Utf8ToCp1252Whole(line, stop);
    if (!bytes)
        FailAt(source, number,
               Format(Tr("the character %s has no place in Windows-1252, so no typed phrase can match it; "
                         "write the word without it."),
                      {DescribeCharacter(line, stop)}));
    return std::move(*bytes);
}

} // namespace

std::vector<ListEntry> ReadListText(std::string_view bytes, const std::string &source) {
    const bool marked = bytes.starts_with(Utf8ByteOrderMark);
    if (marked)
        bytes.remove_prefix(Utf8ByteOrderMark.size());
    const bool utf8 = marked || HoldsUtf8Characters(bytes);
    // Only a marked file can fail here, since HoldsUtf8Characters already requires valid UTF-8; an
    // unmarked file with invalid bytes is read as Windows-1252.
    if (utf8 && !utf8::is_valid(bytes.begin(), bytes.end())) {
        const auto bad = utf8::find_invalid(bytes.begin(), bytes.end());
        const int line = LineOfByte(bytes, static_cast<std::size_t>(bad - bytes.begin()));
        FailAt(source, line,
               Tr("the file begins with a UTF-8 byte order mark, but this line is not UTF-8; save the file "
                  "as UTF-8 or as Windows-1252."));
    }
    std::vector<ListEntry> entries;
    int number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // For "ab\ncd" the first line ends at 2 and the next starts at 3; the second has no
        // newline, so it ends at 5, as does the loop. A final newline adds no empty line.
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = next;
        ++number;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Skipped lines have already been counted, so the numbers match an editor's. A '#' after a
        // space does not start a comment: such a line is an entry.
        if (IsBlank(line) || line.starts_with('#'))
            continue;
        if (line.find('\0') != std::string_view::npos)
            FailAt(source, number, Tr("a NUL byte, which no list entry can hold."));
        entries.push_back(
            ListEntry{utf8 ? LineToCp1252(line, source, number) : std::string(line), number, false});
    }
    return entries;
}

std::optional<VocabularyLists> ReadFolderVocabulary(const std::string &folder,
                                                    const std::optional<std::string> &shownFolder) {
    namespace fs = std::filesystem;
    // "adv" and "adv/" both give "adv/", while the working directory gives no prefix.
    const std::string prefix =
        folder.empty() || folder == "." ? std::string() : (folder.ends_with('/') ? folder : folder + "/");
    const std::string verbPath = prefix + std::string(VerbListFile);
    const std::string nounPath = prefix + std::string(NounListFile);
    std::error_code error;
    // Anything under the name counts, so that a folder or a broken link there is an error, not silence.
    const bool verbs = fs::symlink_status(verbPath, error).type() != fs::file_type::not_found;
    const bool nouns = fs::symlink_status(nounPath, error).type() != fs::file_type::not_found;
    if (!verbs && !nouns)
        return std::nullopt;
    // A given `shownFolder` goes before the names as it stands, so it has to bring its own slash.
    const std::string shown = shownFolder ? *shownFolder : ShownBytes(prefix);
    const std::string verbSource = shown + std::string(VerbListFile);
    const std::string nounSource = shown + std::string(NounListFile);
    if (verbs != nouns)
        throw ToolError(Format(Tr("%s is here without %s: an adventure's own words need both files, the "
                                  "verbs and the nouns."),
                               {verbs ? verbSource : nounSource, verbs ? nounSource : verbSource}));
    const auto read = [](const std::string &path, const std::string &source) {
        // One byte past the limit is asked for, so that a file of exactly 16777216 bytes passes
        // and a longer one shows itself without being read whole.
        const std::string bytes = ReadFileBytes(path, ListFileLimit + 1);
        if (bytes.size() > ListFileLimit)
            throw ToolError(Format(Tr("%s is too large to be a vocabulary list."), {source}));
        return ReadListText(bytes, source);
    };
    VocabularyLists lists;
    lists.source = verbSource;
    lists.nounSource = nounSource;
    lists.verbs = read(verbPath, verbSource);
    lists.nouns = read(nounPath, nounSource);
    return lists;
}

} // namespace kwirp
