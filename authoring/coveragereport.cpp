/*
 * Builds the page as one string, appended strictly in document order: the head with its policy and
 * inline style, the grid of verbs and nouns, the table of verbs, the names only a hyphen pronoun
 * gives, and the files no phrase reaches. Each section method reads the shared coverage and adds
 * its markup to the shared buffer, so the order of the calls in make() is the order on the page.
 * Words, translated sentences and names from the disk pass through Escaped on their way in, while
 * file names and codes made from numbers go in as they are.
 */
#include "coveragereport.h"

#include "coveragegrid.h"
#include "coverageshades.h"

#include "finding.h"
#include "pagepolicy.h"
#include "responsefilename.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {
namespace {

// The page's style, the map's shades (coverageshades.h) between its two parts.
constexpr std::string_view StyleBeforeShades = R"(
body{font:15px/1.4 sans-serif;margin:1.5em;color:#111;background:#fff}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.6em}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
.scroll{overflow:auto;max-height:80vh;border:1px solid #888}
#grid{border-collapse:collapse;font-size:12px}
#grid th{font-weight:normal;padding:2px 4px;background:#f4f4f4;position:sticky}
#grid thead th{top:0;writing-mode:vertical-rl;transform:rotate(180deg);text-align:left;max-height:10em}
#grid tbody th{left:0;text-align:right;white-space:nowrap}
#grid td{min-width:2.2em;height:1.8em;text-align:center;border:1px solid #ccc;padding:0}
)";
constexpr std::string_view StyleAfterShades = R"(
#verbs{border-collapse:collapse}#verbs th,#verbs td{border:1px solid #bbb;padding:2px 8px;text-align:left}
#verbs td.n{text-align:right}
code{font-family:monospace}
)";

// Text as text: nothing in it is ever read as markup.
std::string Escaped(std::string_view text) {
    // Quotes are replaced as well as angle brackets because results also land inside attributes
    // such as title and lang. Bytes of a multi-byte UTF-8 character are all above 0x7F, so they
    // never match a case and pass through whole. Escape a text only once: a second pass turns
    // "&lt;" into "&amp;lt;", which the reader would see as "&lt;".
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A word of the lists, which are Windows-1252.
std::string Word(std::string_view cp1252) {
    // Converts only; the result may still hold markup characters, so callers wrap it in Escaped.
    return Cp1252ToUtf8(cp1252);
}

std::string Count(std::uintmax_t value) {
    return Thousands(value);
}

// Serves a single call of make(), which gives its buffer away. The coverage is held by reference
// and has to outlive the object.
class Page {
  public:
    explicit Page(const Coverage &coverage) : m_coverage(coverage) {}

    std::string make(std::string_view summary, std::string_view folder) {
        // Escaped here once, because the same string goes into both the title element and the h1
        // below.
        const std::string title = Escaped(Format(Tr("What %s answers"), {ShownBytes(folder)}));
        // TRANSLATORS: the language tag of kwirp-check's report page, as HTML's lang attribute takes it.
        m_out += "<!DOCTYPE html>\n<html lang=\"" + Escaped(TrContext("report language", "en")) +
                 "\">\n<head>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" "
                 "content=\"" +
                 std::string(PagePolicy) +
                 "\">\n<meta name=\"viewport\" content=\"width=device-width\">\n<title>" + title +
                 "</title>\n<style>" + std::string(StyleBeforeShades) + CoverageShadeStyle() +
                 std::string(StyleAfterShades) + "</style>\n</head>\n<body>\n<main>\n<h1>" + title +
                 "</h1>\n<p id=\"summary\">" + Escaped(summary) + "</p>\n";
        grid();
        verbTable();
        pronounNames();
        unreachable();
        m_out += "</main>\n</body>\n</html>\n";
        // The buffer is a member, so a plain return would copy the whole page; the move leaves it
        // in an unspecified state.
        return std::move(m_out);
    }

  private:
    std::string phrase(const CommandCodes &codes) const { return Word(m_coverage.names().example(codes)); }

    // The words of entries `from` to `to` (indexes into `entries`), for a row's or a column's head.
    void grid() {
        const CoverageGrid grid = MakeCoverageGrid(m_coverage);
        m_out += "<h2 id=\"grid-title\">" + Escaped(Tr("Verbs and nouns")) + "</h2>\n<p id=\"grid-how\">" +
                 Escaped(grid.how) + "</p>\n";
        // The heading and the explanation are already written at this point, so without a picture
        // the reader still learns why there is none.
        if (grid.cells.empty())
            return;
        // The region takes its accessible name from the heading's id, so the two must change
        // together. The tabindex lets the keyboard scroll the box, and the empty first cell of the
        // head stands above the column of row heads.
        m_out += "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-labelledby=\"grid-title\">\n"
                 "<table id=\"grid\">\n<thead><tr><td></td>";
        for (const std::string &column : grid.columns)
            m_out += "<th scope=\"col\">" + Escaped(column) + "</th>";
        m_out += "</tr></thead>\n<tbody>\n";
        const std::size_t columns = grid.columns.size();
        for (std::size_t row = 0; row < grid.rows.size(); ++row) {
            m_out += "<tr><th scope=\"row\">" + Escaped(grid.rows[row]) + "</th>";
            for (std::size_t column = 0; column < columns; ++column) {
                // Cells lie row by row, so with 41 columns the cell at row 2, column 3 is number 2
                // * 41 + 3 = 85. This needs exactly rows times columns cells.
                const GridCell &cell = grid.cells[row * columns + column];
                // The empty cell must still be written, or the cells after it in the row would
                // slide under the wrong column heads.
                if (cell.text.empty()) {
                    m_out += "<td></td>";
                    continue;
                }
                // The data-file attribute appears only on a cell for one verb and one noun, since
                // a group has no single file. The sign is hidden from screen readers, which get
                // the words from the second span instead. Shade, file and sign go in unescaped and
                // so must stay free of markup characters.
                m_out += "<td class=\"" + cell.shade + "\"" +
                         (cell.file.empty() ? std::string() : " data-file=\"" + cell.file + "\"") +
                         " title=\"" + Escaped(cell.text) + "\"><span aria-hidden=\"true\">" + cell.shown +
                         "</span><span class=\"sr\">" + Escaped(cell.text) + "</span></td>";
            }
            m_out += "</tr>\n";
        }
        m_out += "</tbody>\n</table>\n</div>\n";
    }

    void verbTable() {
        const auto &verbs = m_coverage.verbs();
        const std::size_t nouns = m_coverage.nouns().size();
        // Codes that are all zero stand for the phrase without a known verb. This paragraph comes
        // before the check for an empty list, as that answer matters even in an adventure without
        // verbs.
        m_out +=
            "<h2>" + Escaped(Tr("Each verb")) + "</h2>\n<p id=\"unknown-verb\">" +
            Escaped(m_coverage.answered({})
                        ? Tr("A phrase whose first word is not a verb gives 000000000.txt, which is here.")
                        : Tr("A phrase whose first word is not a verb gives 000000000.txt, which is "
                             "missing.")) +
            "</p>\n";
        if (verbs.empty())
            return;
        m_out += "<p>" +
                 Escaped(Tr("Nouns alone: the phrases of the verb and one noun that a response file answers. "
                            "Pairs: those with a second noun. Hyphen pronoun only: names with a second noun "
                            "and no first, which only a phrase such as PEGAR-A MALA gives, as the first "
                            "phrase or after one without a noun.")) +
                 "</p>\n<table id=\"verbs\">\n<thead><tr><th scope=\"col\">" + Escaped(Tr("Verb")) +
                 "</th><th scope=\"col\">" + Escaped(Tr("Code")) + "</th><th scope=\"col\">" +
                 Escaped(Tr("Nouns alone")) + "</th><th scope=\"col\">" + Escaped(Tr("Verb alone")) +
                 "</th><th scope=\"col\">" + Escaped(Tr("Pairs")) + "</th><th scope=\"col\">" +
                 Escaped(Tr("Hyphen pronoun only")) + "</th></tr></thead>\n<tbody>\n";
        // TRANSLATORS: how many of how many, in the report's table of verbs.
        const std::string of = Tr("%s of %s");
        const std::string yes = Tr("yes");
        const std::string no = Tr("no");
        const std::string nounCount = Count(nouns);
        // The second noun may be the same as the first, so 300 nouns make 300 * 300 = 90,000
        // pairs. Widening one factor before the product keeps it from being computed in a narrower
        // size_t.
        const std::string pairCount = Count(static_cast<std::uintmax_t>(nouns) * nouns);
        for (std::size_t i = 0; i < verbs.size(); ++i) {
            // Counts are looked up by the verb's position in verbs(), not by its code.
            const Coverage::VerbCounts &counts = m_coverage.counts(i);
            m_out += "<tr><th scope=\"row\">" + Escaped(Word(verbs[i].word)) + "</th><td><code>" +
                     ResponseFileCode(verbs[i].code) + "</code></td><td class=\"n\">" +
                     Escaped(Format(of, {Count(counts.singles), nounCount})) + "</td><td>" +
                     Escaped(counts.alone ? yes : no) + "</td><td class=\"n\">" +
                     Escaped(Format(of, {Count(counts.pairs), pairCount})) + "</td><td class=\"n\">" +
                     Count(counts.pronounAlone) + "</td></tr>\n";
        }
        m_out += "</tbody>\n</table>\n";
    }

    void pronounNames() {
        // Gathered before anything is written, so that an adventure without such names gets no
        // heading either.
        std::string items;
        for (const CommandCodes &codes : m_coverage.answeredCodes()) {
            // Codes of verb 5, no first noun and second noun 7 pass; 5 with first noun 7, or 5
            // alone, do not.
            if (codes.VerbCode != 0 && codes.Noun1Code == 0 && codes.Noun2Code != 0)
                items +=
                    "<li><code>" + ResponseFileName(codes) + "</code>: " + Escaped(phrase(codes)) + "</li>\n";
        }
        if (items.empty())
            return;
        m_out += "<h2>" + Escaped(Tr("Names only the hyphen pronoun gives")) +
                 "</h2>\n<ul id=\"pronoun\">\n" + items + "</ul>\n";
    }

    void unreachable() {
        m_out += "<h2>" + Escaped(Tr("Files no phrase reaches")) + "</h2>\n";
        const auto &files = m_coverage.unreachable();
        // The list and this sentence share one id, so exactly one of them may be written; hence
        // the return.
        if (files.empty()) {
            m_out += "<p id=\"unreachable\">" +
                     Escaped(Tr("None: every file named like a response file answers some phrase.")) +
                     "</p>\n";
            return;
        }
        m_out += "<ul id=\"unreachable\">\n";
        for (const UnreachableFile &file : files) {
            // Relies on each file here carrying at least one problem, as front() of an empty
            // vector is undefined. Two problems are joined as "first; second".
            std::string why = file.problems.front();
            for (std::size_t i = 1; i < file.problems.size(); ++i)
                why += "; " + file.problems[i];
            // This name comes from the disk and can hold any bytes, so it goes through ShownBytes
            // and Escaped, unlike names built from codes.
            m_out += "<li><code>" + Escaped(ShownBytes(file.name)) + "</code>: " + Escaped(why) + "</li>\n";
        }
        m_out += "</ul>\n";
    }

    const Coverage &m_coverage;
    std::string m_out;
};

} // namespace

std::string CoverageReport(const Coverage &coverage, std::string_view summary, std::string_view folder) {
    // The Page lives only for this expression, so its reference to the coverage cannot outlast the
    // caller's object.
    return Page(coverage).make(summary, folder);
}

} // namespace kwirp
