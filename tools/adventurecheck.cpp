/*
 * Checks an adventure's word lists and its folder of response files, and turns what it finds into
 * Finding records that FormatFinding prints one per line. CheckVocabulary runs one ListChecker per
 * list, and CheckResponseText runs one TextChecker over the bytes of one file. CheckFolder lists
 * the working directory, checks names and file types, loads each regular file, and hands its bytes
 * to CheckResponseText if the load succeeds. Both checkers append to a vector owned by their
 * caller and gather state while they run, so each object serves a single run. Texts under check
 * are Windows-1252 bytes, while messages are UTF-8, which is why quoted text is converted on the
 * way.
 */
#include "adventurecheck.h"

#include "../console/commandcycle.h"
#include "../language/text.h"
#include "../scripts/responsefile.h"
#include "../scripts/scriptrunner.h"
#include "commandline.h"
#include "toolerror.h"
#include "utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

namespace kwirp {
namespace {

// Counted in bytes. Quote and ShortenUtf8 share this limit, so a word that ShortenUtf8 has cut
// passes through Quote without being cut again.
constexpr std::size_t ShownLength = 40;
constexpr unsigned char NoBreakSpace = 0xA0;

// 65536 -> "65,536", as the README writes sizes.
std::string Thousands(std::uintmax_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three. For
        // 65536 that happens at i = 2, with three digits left; the test on i keeps a comma from
        // leading a number such as 536.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Windows-1252 text in quotes, in UTF-8, with control characters spelled out and a long text cut.
std::string Quote(std::string_view bytes) {
    std::string shown = "\"";
    const bool cut = bytes.size() > ShownLength;
    // Cutting by bytes cannot split a character here, because Windows-1252 uses one byte for each.
    // The limit applies before escaping, so the result can be longer than ShownLength.
    for (const char c : bytes.substr(0, ShownLength)) {
        // Plain char may be signed, and a byte such as 0xE9 would then be negative and pass the
        // test for values below 32.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            shown += "\\t";
        } else if (byte < 32 || byte == 0x7F) {
            constexpr std::string_view hex = "0123456789ABCDEF";
            shown += "\\x";
            shown += hex[byte >> 4];
            shown += hex[byte & 0xF];
        } else {
            shown += Cp1252ToUtf8(std::string_view(&c, 1));
        }
    }
    return shown + (cut ? "...\"" : "\"");
}

// The accented letters of Windows-1252 and the plain letters they fold to, so that two words that differ
// only by accents fold to the same text.
struct AccentedRange {
    unsigned first;
    unsigned last;
    char plain;
};
constexpr std::array<AccentedRange, 24> AccentedLetters{{
    {0xC0, 0xC5, 'A'}, {0xC7, 0xC7, 'C'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'}, {0xD1, 0xD1, 'N'},
    {0xD2, 0xD6, 'O'}, {0xD8, 0xD8, 'O'}, {0xD9, 0xDC, 'U'}, {0xDD, 0xDD, 'Y'}, {0x9F, 0x9F, 'Y'},
    {0x8A, 0x8A, 'S'}, {0x8E, 0x8E, 'Z'}, {0xE0, 0xE5, 'a'}, {0xE7, 0xE7, 'c'}, {0xE8, 0xEB, 'e'},
    {0xEC, 0xEF, 'i'}, {0xF1, 0xF1, 'n'}, {0xF2, 0xF6, 'o'}, {0xF8, 0xF8, 'o'}, {0xF9, 0xFC, 'u'},
    {0xFD, 0xFD, 'y'}, {0xFF, 0xFF, 'y'}, {0x9A, 0x9A, 's'}, {0x9E, 0x9E, 'z'},
}};

// Starts from a table that maps each byte to itself, then overwrites the accented ranges, so bytes
// outside them, such as 0xD7 between the two O ranges, stay as they are. With 256 entries, any
// unsigned char is a valid index.
constexpr std::array<char, 256> MakeAccentFolding() {
    std::array<char, 256> table{};
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<char>(i);
    for (const AccentedRange &range : AccentedLetters) {
        for (unsigned c = range.first; c <= range.last; ++c)
            table[c] = range.plain;
    }
    return table;
}

constexpr std::array<char, 256> AccentFolding = MakeAccentFolding();

// Replaces byte for byte, so the length stays the same. The cast to unsigned char matters: where
// char is signed, 0xC7 would otherwise index before the start of the table.
std::string FoldAccents(std::string_view word) {
    std::string folded(word);
    for (char &c : folded)
        c = AccentFolding[static_cast<unsigned char>(c)];
    return folded;
}

// Checks one list, verbs or nouns. It keeps references to the entries, the source name and the
// findings, and a view of the kind, so all of these must outlive it. Codes are one-based: the
// entry at index 0 gives code 1.
class ListChecker {
public:
    ListChecker(const std::vector<ListEntry> &entries, std::string_view kind, const std::string &source,
                std::vector<Finding> &findings)
        : m_entries(entries), m_texts(EntryTexts(entries)), m_kind(kind), m_source(source),
          m_findings(findings) {}

    // Entries must be visited in ascending order, because m_folded keeps the first spelling it
    // meets and later entries are reported against it.
    void run() {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            checkEntry(i);
    }

private:
    void report(std::size_t index, Severity severity, const std::string &what) {
        m_findings.push_back({m_source, m_entries[index].line, severity,
                              std::string(m_kind) + " entry " + std::to_string(index + 1) + " " + what});
    }

    void checkEntry(std::size_t index) {
        const std::string &text = m_entries[index].text;
        if (m_entries[index].unconvertible)
            report(index, Severity::Warning,
                   Quote(text) +
                       " holds characters that Windows-1252 cannot hold; the window reads each of them as ?");
        checkColons(index, text);

        // A word repeated inside one entry is checked once, so :LUZ:LUZ: does not bring the same
        // findings twice.
        std::set<std::string_view> seen;
        for (const std::string_view word : MatchableWords(text)) {
            if (seen.insert(word).second)
                checkWord(index, word);
        }
    }

    void checkColons(std::size_t index, const std::string &text) {
        // True for an empty text as well as for one made of colons only. It comes first because a
        // text such as :: would pass the tests below without a finding.
        if (text.find_first_not_of(':') == std::string::npos) {
            report(index, Severity::Warning,
                   "holds no word, so code " + std::to_string(index + 1) + " is never given");
            return;
        }
        const std::size_t first = text.find(':');
        if (first == std::string::npos) {
            report(index, Severity::Error,
                   Quote(text) + " has no colons, but a word must stand between two, as in :" +
                       Cp1252ToUtf8(text) + ":, so it never matches");
            return;
        }
        // There is no return after this, so one entry can get both findings: A:B has its first
        // colon at 1 and its last at 1, not at the final index 2, and both A and B are reported.
        if (first != 0)
            report(index, Severity::Error,
                   Quote(text) + " does not start with a colon, so its first word " +
                       Quote(std::string_view(text).substr(0, first)) + " never matches");
        // The last word is whatever follows the last colon. In :A:B that colon is at 2 and the
        // final index is 3, so the word is B.
        const std::size_t last = text.rfind(':');
        if (last != text.size() - 1)
            report(index, Severity::Error,
                   Quote(text) + " does not end with a colon, so its last word " +
                       Quote(std::string_view(text).substr(last + 1)) + " never matches");
    }

    // Looks the word up in the whole list and compares the code with this entry's own. A word that
    // an earlier entry already claims gets only that finding: it is not checked for typing and
    // does not enter m_folded, since this entry's code can never come from it.
    void checkWord(std::size_t index, std::string_view word) {
        const auto code = static_cast<WordCode>(index + 1);
        const WordCode first = LookupWord(word, m_texts);
        if (first != code) {
            report(index, Severity::Error,
                   "holds " + Quote(word) + ", which " + std::string(m_kind) + " entry " +
                       std::to_string(first) + " holds before it, so " + Quote(word) + " always gives code " +
                       std::to_string(first) + ", never " + std::to_string(code));
            return;
        }
        checkTyping(index, word);

        // try_emplace leaves an existing element alone, so the map still holds the first spelling.
        // If entry 2 has MACA and entry 5 has the same word with a cedilla and a tilde, both fold
        // to MACA, and the finding goes to entry 5 and names entry 2. Two spellings within one
        // entry are no problem, as they give the same code.
        const auto [earlier, added] = m_folded.try_emplace(FoldAccents(word), std::string(word), index);
        if (!added && earlier->second.index != index && earlier->second.word != word)
            report(index, Severity::Warning,
                   "holds " + Quote(word) + ", which differs only by accents from " +
                       Quote(earlier->second.word) + " in " + std::string(m_kind) + " entry " +
                       std::to_string(earlier->second.index + 1) +
                       ": a player who gets an accent wrong gets the other entry");
    }

    // Reports at most one problem per word, the one FindTypingProblem returns. Blanks and hyphens
    // are judged differently for verbs and nouns, and that choice rests on m_kind being exactly
    // "verb". The switch has no default, so a new TypingProblem value would pass without a finding
    // until it gets a case here.
    void checkTyping(std::size_t index, std::string_view word) {
        const bool verb = m_kind == "verb";
        const std::string quoted = "holds " + Quote(word) + ", ";
        switch (FindTypingProblem(word)) {
        case TypingProblem::None:
            return;
        case TypingProblem::LowerCase:
            report(index, Severity::Warning,
                   quoted + "with lower-case letters, but typed letters become capitals, so no typed phrase "
                            "matches it");
            return;
        case TypingProblem::ControlCharacter:
            report(index, Severity::Warning, quoted + "with a control character, which cannot be typed");
            return;
        case TypingProblem::Blank:
            report(index, Severity::Warning,
                   verb ? quoted +
                              "with a blank: a phrase is cut into words at blanks, so only a phrase with a "
                              "hyphen after this verb reads it"
                        : quoted + "with a blank, but a phrase is cut into words at blanks, so no phrase "
                                   "matches it");
            return;
        case TypingProblem::Hyphen:
            if (verb)
                report(index, Severity::Error,
                       quoted +
                           "with a hyphen, but the verb is read up to the first hyphen, so it never matches");
            else
                report(index, Severity::Warning,
                       quoted +
                           "with a hyphen, which puts a phrase in the pronoun form (PEGUE-A), so it is read "
                           "only as the second noun after a pronoun");
            return;
        }
    }

    // try_emplace builds this from a word and an index in that order, so the order of the fields
    // matters.
    struct FirstSpelling {
        std::string word;
        std::size_t index = 0;
    };

    const std::vector<ListEntry> &m_entries;
    const Vocabulary m_texts;
    const std::string_view m_kind;
    const std::string &m_source;
    std::vector<Finding> &m_findings;
    // Keyed by the folded word. It belongs to one checker, so verbs are compared only with verbs
    // and nouns with nouns.
    std::map<std::string, FirstSpelling> m_folded;
};

// Where the first multi-byte character of a UTF-8 line starts; npos for a line that is not UTF-8 or holds
// only ASCII.
std::size_t FirstUtf8Character(std::string_view line) {
    // Without this test, a Windows-1252 line with a lone accented byte would count as UTF-8 too,
    // since the search below looks only for a byte of 0x80 or more.
    if (!HoldsUtf8Characters(line))
        return std::string_view::npos;
    return static_cast<std::size_t>(
        std::find_if(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
        line.begin());
}

// The blank-separated word around `at`.
std::string_view WordAround(std::string_view line, std::size_t at) {
    // In "msg Voc\xC3\xAA est" the character starts at 7, the blank before it is at 3 and the one
    // after it at 9, so the word runs from 4 for five bytes. When no blank follows, find gives
    // npos and substr stops at the end of the line.
    const std::size_t start = line.rfind(Blank, at);
    const std::size_t begin = start == std::string_view::npos ? 0 : start + 1;
    return line.substr(begin, line.find(Blank, at) - begin);
}

// A long word cut where a UTF-8 character begins, so that both of its spellings stay whole.
std::string_view ShortenUtf8(std::string_view word) {
    std::size_t end = std::min(word.size(), ShownLength);
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to the byte that
    // begins it. If a two-byte character fills offsets 39 and 40, the end goes from 40 to 39 and
    // the whole character is left out. A word that fits is not touched.
    while (end > 0 && end < word.size() && (static_cast<unsigned char>(word[end]) & 0xC0) == 0x80)
        --end;
    return word.substr(0, end);
}

// The line number, as the loader counts lines, on which `text` ends.
int LineAtEnd(std::string_view text) {
    const auto lines = static_cast<int>(SplitScriptLines(text).size());
    return text.empty() || text.back() == '\n' || text.back() == '\r' ? lines + 1 : lines;
}

// Checks the text of one response file. It refers to the caller's file name and findings, and
// collects the numbers of the msg lines and the near misses, which can be judged only after the
// last line.
class TextChecker {
public:
    TextChecker(const std::string &file, std::vector<Finding> &findings)
        : m_file(file), m_findings(findings) {}

    void run(std::string_view raw, std::uintmax_t fileSize) {
        const std::size_t nul = raw.find('\0');
        // When there is no NUL, nul is npos and substr gives the whole of raw.
        std::string_view text = raw.substr(0, nul);
        // A NUL that is the very last byte cuts nothing off and brings no finding. With a NUL at
        // offset 59 of a file of 100 bytes, 40 bytes are reported as never read; the count comes
        // from fileSize because raw may stop short of the end.
        if (nul != std::string_view::npos && fileSize > nul + 1)
            report(LineAtEnd(text), Severity::Error,
                   "a NUL byte ends the text here, and the " + Thousands(fileSize - nul - 1) +
                       " bytes after it are never read");

        std::vector<std::string> lines = SplitScriptLines(text);
        if (text.starts_with(Utf8ByteOrderMark)) {
            report(1, Severity::Error,
                   "the file begins with a UTF-8 byte order mark, which the window shows as \"" +
                       Cp1252ToUtf8(Utf8ByteOrderMark) +
                       "\" and which hides the command of the first line; save the file as Windows-1252");
            // Removing the mark lets the first line be judged by its real command, instead of
            // bringing a second finding about an unknown one. The text has at least the mark in it
            // here, so there is a first line. The general encoding check is skipped, as the mark
            // has already led to the same advice.
            lines.front().erase(0, Utf8ByteOrderMark.size());
        } else {
            checkEncoding(lines);
        }
        for (std::size_t i = 0; i < lines.size(); ++i)
            checkLine(static_cast<int>(i + 1), lines[i]);

        // A misspelled msg already has an error of its own, so m_meantToAct holds this warning
        // back. An empty file does get it.
        if (m_messageLines.empty() && !m_meantToAct)
            report(1, Severity::Warning,
                   "no msg line sets the message, so the player sees an empty message line");
        for (std::size_t i = 0; i + 1 < m_messageLines.size(); ++i)
            report(m_messageLines[i], Severity::Warning,
                   "the msg on line " + std::to_string(m_messageLines.back()) +
                       " replaces this message, and only the last msg shows");
    }

private:
    void report(int line, Severity severity, const std::string &what) {
        m_findings.push_back({m_file, line, severity, what});
    }

    // Gives one finding for the whole file, placed on the first affected line, with a count if
    // there are more. The message shows the word twice: Quote converts its bytes as Windows-1252,
    // which is what the player sees, and the unconverted bytes are what the author meant.
    // firstWord is a view into lines, which must not change meanwhile.
    void checkEncoding(const std::vector<std::string> &lines) {
        int firstLine = 0;
        std::string_view firstWord;
        int count = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::size_t at = FirstUtf8Character(lines[i]);
            if (at == std::string_view::npos)
                continue;
            if (count++ == 0) {
                firstLine = static_cast<int>(i + 1);
                firstWord = ShortenUtf8(WordAround(lines[i], at));
            }
        }
        if (count == 0)
            return;
        std::string what = "this text is UTF-8, so the player sees " + Quote(firstWord) + " where \"" +
                           std::string(firstWord) +
                           "\" was meant; save the file as Windows-1252";
        if (count > 1)
            what += " (" + std::to_string(count) + " lines are like this)";
        report(firstLine, Severity::Error, what);
    }

    // Sorts a line by the kind ReadScriptLine gives it. Every kind has its length checked, but
    // only for a message is a cut an error, because only there does the player lose text.
    void checkLine(int number, std::string_view line) {
        const ScriptLine read = ReadScriptLine(line);
        switch (read.kind) {
        case ScriptLineKind::Empty:
        case ScriptLineKind::Comment:
            checkLength(number, line, false);
            return;
        case ScriptLineKind::Message:
            m_messageLines.push_back(number);
            checkLength(number, line, true);
            return;
        case ScriptLineKind::UnknownCommand:
            checkLength(number, line, false);
            checkNearMiss(number, read.word);
            return;
        }
    }

    void checkLength(int number, std::string_view line, bool message) {
        // A line of exactly MaxScriptLineLength bytes is still read whole. Bytes count as
        // characters here, since the text is taken as Windows-1252.
        if (line.size() <= MaxScriptLineLength)
            return;
        const std::string length = "the line is " + Thousands(line.size()) +
                                   " characters long, and only the first " + Thousands(MaxScriptLineLength) +
                                   " are read";
        if (message) {
            // The last 20 characters that are still read, so that the author can find the place of
            // the cut. This needs MaxScriptLineLength to be at least 20.
            const std::string_view end = line.substr(MaxScriptLineLength - 20, 20);
            report(number, Severity::Error,
                   length + ", so the message ends at \"..." + Cp1252ToUtf8(end) + "\"");
        } else {
            report(number, Severity::Warning, length + "; the rest is never seen");
        }
    }

    // A command word that an author surely meant as msg.
    void checkNearMiss(int number, std::string_view command) {
        std::string_view word = command;
        const auto isIndent = [](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 32 || byte == NoBreakSpace;
        };
        // '\0' can stand for no indent because run cuts the text at the first NUL, so none can
        // occur in a line.
        const char indent = isIndent(word.front()) ? word.front() : '\0';
        while (!word.empty() && isIndent(word.front()))
            word.remove_prefix(1);
        if (word.empty())
            return; // a line of tabs and the like, which looks as empty as it acts
        // A shorter word gives a shorter copy, which then fails the comparison. MSGOla gives msg
        // and counts as a near miss, while mensagem gives men and does not.
        std::string lower(word.substr(0, MessageCommand.size()));
        for (char &c : lower)
            c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != MessageCommand) {
            report(number, Severity::Warning,
                   "the line does nothing: " + Quote(command) +
                       " is not a command (only msg is), and a comment starts with / or :");
            return;
        }
        m_meantToAct = true;
        if (indent != '\0') {
            const std::string what = indent == '\t' ? "a tab"
                                     : static_cast<unsigned char>(indent) == NoBreakSpace
                                         ? "a non-breaking space"
                                         : "a control character";
            report(number, Severity::Error,
                   what + " before msg makes it part of the command word " + Quote(command) +
                       ", so the line does nothing; indent with blanks only");
        } else if (!word.starts_with(MessageCommand)) {
            report(number, Severity::Error,
                   Quote(word.substr(0, MessageCommand.size())) +
                       " is not a command: only msg in lower case is, so the line does nothing");
        } else if (word[MessageCommand.size()] == '\t') {
            report(number, Severity::Error,
                   "a tab after msg does not separate it from its text: " + Quote(command) +
                       " is read as one command word, so the line does nothing; put a blank after msg");
        } else {
            report(number, Severity::Error,
                   "msg is glued to its text: " + Quote(command) +
                       " is read as one command word, so the line does nothing; put a blank after msg");
        }
    }

    const std::string &m_file;
    std::vector<Finding> &m_findings;
    std::vector<int> m_messageLines;
    bool m_meantToAct = false;
};

// Names come from a listing of the folder, and fs::status follows links, so not_found points to a
// link whose target is gone. A status that could not be determined ends in the default case.
std::string NotARegularFile(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
    case file_type::not_found:
        return "this is a link to nothing";
    case file_type::directory:
        return "this is a folder, not a file";
    case file_type::fifo:
        return "this is a named pipe, not a file";
    case file_type::socket:
        return "this is a socket, not a file";
    case file_type::block:
    case file_type::character:
        return "this is a device, not a file";
    default:
        return "this is not a regular file";
    }
}

} // namespace

std::string FormatFinding(const Finding &finding) {
    return finding.file + ":" + std::to_string(finding.line) +
           (finding.severity == Severity::Error ? ": error: " : ": warning: ") + finding.message;
}

// Each list gets its own checker, so a word that is both a verb and a noun is no fault. Findings
// come in list order, verbs first, and are not sorted by line.
std::vector<Finding> CheckVocabulary(const VocabularyLists &lists) {
    std::vector<Finding> findings;
    ListChecker(lists.verbs, "verb", lists.source, findings).run();
    ListChecker(lists.nouns, "noun", lists.source, findings).run();
    return findings;
}

std::vector<Finding> CheckResponseText(std::string_view raw, std::uintmax_t fileSize,
                                       const std::string &file) {
    std::vector<Finding> findings;
    // The size is raised to at least that of raw, so a caller's smaller figure cannot hide bytes
    // that raw itself holds after a NUL.
    TextChecker(file, findings).run(raw, std::max<std::uintmax_t>(fileSize, raw.size()));
    // TextChecker reports by kind of check, not by line; a NUL near the end, for instance, is
    // reported first. The stable sort puts the lines in order and keeps findings on the same line
    // as they were raised.
    std::stable_sort(findings.begin(), findings.end(),
                     [](const Finding &a, const Finding &b) { return a.line < b.line; });
    return findings;
}

// Files are opened by their bare name, relative to the working directory; the prefix appears only
// in findings. A file that cannot be read becomes a finding or is passed over, so that one bad
// file does not end the check of the folder.
FolderReport CheckFolder(const ReachableNames &names, const std::string &prefix) {
    namespace fs = std::filesystem;
    std::vector<std::string> candidates;
    try {
        for (const fs::directory_entry &entry : fs::directory_iterator(".")) {
            std::string name = entry.path().filename().string();
            if (LooksLikeResponseFile(name))
                candidates.push_back(std::move(name));
        }
    } catch (const fs::filesystem_error &error) {
        throw ToolError("cannot list the files of the folder: " + error.code().message() + ".");
    }
    // A directory iterator promises no order, so sorting is what makes the report the same from
    // run to run.
    std::sort(candidates.begin(), candidates.end());

    FolderReport report;
    for (const std::string &name : candidates) {
        const std::string file = prefix + name;
        std::vector<Finding> findings;
        std::error_code error;
        const fs::file_type type = fs::status(name, error).type();
        if (type != fs::file_type::regular)
            findings.push_back({file, 1, Severity::Error,
                                NotARegularFile(type) + ", so the window takes this name as missing"});
        // Names are checked whatever the file type, so a folder with a bad name gets both
        // findings.
        const std::vector<std::string> problems = NameProblems(name, names);
        for (const std::string &problem : problems)
            findings.push_back({file, 1, Severity::Error, problem});

        if (type == fs::file_type::regular) {
            // Only a regular file whose name has no problem counts as existing.
            if (problems.empty())
                ++report.existing;
            const LoadedScript script = LoadResponseFile(name);
            std::string raw;
            std::string unreadable;
            try {
                // The one byte beyond the capacity tells a text that just fits from one that is
                // too long: only the latter makes raw larger than ScriptViewCapacity.
                raw = ReadFileBytes(name, ScriptViewCapacity + 1);
            } catch (const ToolError &readError) {
                unreadable = readError.what();
            }
            const std::uintmax_t size = fs::file_size(name, error);
            if (!script.error.empty()) {
                // The loader decides whether there is an error; this only picks the reason to
                // show. Length is blamed only if no NUL occurs in the bytes read, because a NUL
                // would have ended the text before the limit.
                const std::string why =
                    !unreadable.empty() ? "it cannot be read"
                    : raw.find('\0') == std::string::npos && raw.size() > ScriptViewCapacity
                        ? "its text is longer than the " + Thousands(ScriptViewCapacity) +
                              " bytes the script view holds"
                        : "the window cannot load it";
                findings.push_back(
                    {file, 1, Severity::Error,
                     why + ", so the player sees the error \"" + ErrorDialogText(script.error) + "\""});
            } else if (unreadable.empty()) {
                // Takes the size of the file on disk, not that of raw, which stops after
                // ScriptViewCapacity + 1 bytes, so that the count of bytes after a NUL is
                // complete.
                for (Finding &finding : CheckResponseText(raw, size, file))
                    findings.push_back(std::move(finding));
            }
        }
        std::stable_sort(findings.begin(), findings.end(),
                         [](const Finding &a, const Finding &b) { return a.line < b.line; });
        report.findings.insert(report.findings.end(), findings.begin(), findings.end());
    }
    return report;
}

} // namespace kwirp
