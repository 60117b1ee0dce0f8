#include "coveragereport.h"

#include "finding.h"
#include "responsefilename.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {
namespace {

// The game's page's rules: nothing is fetched, nothing runs; this page needs only its own style.
constexpr std::string_view ContentSecurityPolicy =
    "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; font-src "
    "data:; img-src data:; base-uri 'none'; form-action 'none'";

constexpr std::string_view Style = R"(
body{font:15px/1.4 sans-serif;margin:1.5em;color:#111;background:#fff}
h1{font-size:1.5em}h2{font-size:1.2em;margin-top:1.6em}
.sr{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0);white-space:nowrap}
.scroll{overflow:auto;max-height:80vh;border:1px solid #888}
#grid{border-collapse:collapse;font-size:12px}
#grid th{font-weight:normal;padding:2px 4px;background:#f4f4f4;position:sticky}
#grid thead th{top:0;writing-mode:vertical-rl;transform:rotate(180deg);text-align:left;max-height:10em}
#grid tbody th{left:0;text-align:right;white-space:nowrap}
#grid td{min-width:2.2em;height:1.8em;text-align:center;border:1px solid #ccc;padding:0}
.c0{background:#fff;color:#444}.c1{background:#dbeeff;color:#000}.c2{background:#a8d4ff;color:#000}
.c3{background:#62a8e6;color:#000}.c4,.ca{background:#1f5f9f;color:#fff}
#verbs{border-collapse:collapse}#verbs th,#verbs td{border:1px solid #bbb;padding:2px 8px;text-align:left}
#verbs td.n{text-align:right}
code{font-family:monospace}
)";

// Text as text: nothing in it is ever read as markup.
std::string Escaped(std::string_view text) {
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
    return Cp1252ToUtf8(cp1252);
}

std::string Count(std::uintmax_t value) {
    return Thousands(value);
}

// How many entries each row or column of the picture stands for.
std::size_t GroupSize(std::size_t entries) {
    return entries <= ReportGridLimit ? 1 : (entries + ReportGridLimit - 1) / ReportGridLimit;
}

struct Cell {
    std::size_t singles = 0; // verb-and-noun phrases answered
    std::size_t pairs = 0;   // phrases with a second noun answered
};

class Page {
  public:
    explicit Page(const Coverage &coverage)
        : m_coverage(coverage), m_verbGroup(GroupSize(coverage.verbs().size())),
          m_nounGroup(GroupSize(coverage.nouns().size())) {}

    std::string make(std::string_view summary, std::string_view folder) {
        const std::string title = Escaped(Format(Tr("What %s answers"), {ShownBytes(folder)}));
        // TRANSLATORS: the language tag of kwirp-check's report page, as HTML's lang attribute takes it.
        m_out += "<!DOCTYPE html>\n<html lang=\"" + Escaped(TrContext("report language", "en")) +
                 "\">\n<head>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" "
                 "content=\"" +
                 std::string(ContentSecurityPolicy) +
                 "\">\n<meta name=\"viewport\" content=\"width=device-width\">\n<title>" + title +
                 "</title>\n<style>" + std::string(Style) + "</style>\n</head>\n<body>\n<main>\n<h1>" +
                 title + "</h1>\n<p id=\"summary\">" + Escaped(summary) + "</p>\n";
        grid();
        verbTable();
        pronounNames();
        unreachable();
        m_out += "</main>\n</body>\n</html>\n";
        return std::move(m_out);
    }

  private:
    std::string phrase(const CommandCodes &codes) const { return Word(m_coverage.names().example(codes)); }

    // The words of entries `from` to `to` (indexes into `entries`), for a row's or a column's head.
    static std::string Range(const std::vector<ReachedEntry> &entries, std::size_t from, std::size_t to) {
        if (from == to)
            return Word(entries[from].word);
        // TRANSLATORS: a group of entries of the report's picture, from its first word to its last.
        return Format(Tr("%s to %s"), {Word(entries[from].word), Word(entries[to].word)});
    }

    void grid() {
        const auto &verbs = m_coverage.verbs();
        const auto &nouns = m_coverage.nouns();
        const std::string heading = Tr("Verbs and nouns");
        m_out += "<h2 id=\"grid-title\">" + Escaped(heading) + "</h2>\n<p id=\"grid-how\">";
        const bool grouped = m_verbGroup > 1 || m_nounGroup > 1;
        if (verbs.empty() || nouns.empty()) {
            m_out +=
                Escaped(Tr("No typed phrase reaches a verb with a noun, so there is no picture.")) + "</p>\n";
            return;
        }
        if (!grouped)
            m_out +=
                Escaped(Tr("Each row is a verb and each column a noun. ✓ marks a verb with a noun that a "
                           "response file answers, · one that none answers; the number counts the "
                           "second nouns that answer after them."));
        else
            m_out += Escaped(Format(
                Tr("There are too many entries for a cell each: each row stands for up to %1$s verbs and "
                   "each column for up to %2$s nouns, in the order of the lists. A cell's number counts the "
                   "phrases of a verb and a noun of its group that a response file answers, and the darker "
                   "the cell, the more of them do."),
                {Count(m_verbGroup), Count(m_nounGroup)}));
        m_out += "</p>\n";

        const std::size_t rows = (verbs.size() + m_verbGroup - 1) / m_verbGroup;
        const std::size_t columns = (nouns.size() + m_nounGroup - 1) / m_nounGroup;
        std::vector<Cell> cells(rows * columns);
        std::vector<std::size_t> verbIndex(m_coverage.names().verbWords().size() + 1, 0);
        std::vector<std::size_t> nounIndex(m_coverage.names().nounWords().size() + 1, 0);
        for (std::size_t i = 0; i < verbs.size(); ++i)
            verbIndex[static_cast<std::size_t>(verbs[i].code)] = i;
        for (std::size_t i = 0; i < nouns.size(); ++i)
            nounIndex[static_cast<std::size_t>(nouns[i].code)] = i;
        for (const CommandCodes &codes : m_coverage.answeredCodes()) {
            if (codes.VerbCode == 0 || codes.Noun1Code == 0)
                continue;
            Cell &cell = cells[verbIndex[static_cast<std::size_t>(codes.VerbCode)] / m_verbGroup * columns +
                               nounIndex[static_cast<std::size_t>(codes.Noun1Code)] / m_nounGroup];
            ++(codes.Noun2Code == 0 ? cell.singles : cell.pairs);
        }
        for (const Cell &cell : cells)
            m_fullest = std::max(m_fullest, cell.singles);

        m_out += "<div class=\"scroll\" tabindex=\"0\" role=\"region\" aria-labelledby=\"grid-title\">\n"
                 "<table id=\"grid\">\n<thead><tr><td></td>";
        for (std::size_t column = 0; column < columns; ++column) {
            const std::size_t from = column * m_nounGroup;
            const std::size_t to = std::min(nouns.size(), from + m_nounGroup) - 1;
            m_out += "<th scope=\"col\">" + Escaped(Range(nouns, from, to)) + "</th>";
        }
        m_out += "</tr></thead>\n<tbody>\n";
        for (std::size_t row = 0; row < rows; ++row) {
            const std::size_t verbFrom = row * m_verbGroup;
            const std::size_t verbTo = std::min(verbs.size(), verbFrom + m_verbGroup) - 1;
            m_out += "<tr><th scope=\"row\">" + Escaped(Range(verbs, verbFrom, verbTo)) + "</th>";
            for (std::size_t column = 0; column < columns; ++column) {
                const std::size_t nounFrom = column * m_nounGroup;
                const std::size_t nounTo = std::min(nouns.size(), nounFrom + m_nounGroup) - 1;
                const Cell &cell = cells[row * columns + column];
                if (grouped)
                    groupCell(cell, verbFrom, verbTo, nounFrom, nounTo);
                else
                    oneCell(cell, verbs[verbFrom].code, nouns[nounFrom].code);
            }
            m_out += "</tr>\n";
        }
        m_out += "</tbody>\n</table>\n</div>\n";
    }

    // One verb with one noun: whether it answers, and how many second nouns do after them.
    void oneCell(const Cell &cell, WordCode verb, WordCode noun) {
        const CommandCodes codes{verb, noun, 0};
        const bool answered = cell.singles > 0;
        const std::string file = ResponseFileName(codes);
        // TRANSLATORS: a cell of the report's picture: a phrase, and the response file it gives.
        std::string text =
            Format(answered ? Tr("%1$s gives %2$s, which is here") : Tr("%1$s gives %2$s, which is missing"),
                   {phrase(codes), file});
        if (cell.pairs > 0)
            text = Format(TrPlural("%1$s; %2$s second noun answers after it",
                                   "%1$s; %2$s second nouns answer after it", cell.pairs),
                          {text, Count(cell.pairs)});
        const std::string shown =
            std::string(answered ? "✓" : "·") + (cell.pairs > 0 ? Count(cell.pairs) : "");
        const char *shade = answered ? "ca" : cell.pairs > 0 ? "c1" : "c0";
        m_out += std::string("<td class=\"") + shade + "\" data-file=\"" + file + "\" title=\"" +
                 Escaped(text) + "\"><span aria-hidden=\"true\">" + shown + "</span><span class=\"sr\">" +
                 Escaped(text) + "</span></td>";
    }

    // A group of verbs with a group of nouns: how many of their phrases answer.
    void groupCell(const Cell &cell, std::size_t verbFrom, std::size_t verbTo, std::size_t nounFrom,
                   std::size_t nounTo) {
        const auto &verbs = m_coverage.verbs();
        const auto &nouns = m_coverage.nouns();
        const std::size_t phrases = (verbTo - verbFrom + 1) * (nounTo - nounFrom + 1);
        const CommandCodes first{verbs[verbFrom].code, nouns[nounFrom].code, 0};
        const CommandCodes last{verbs[verbTo].code, nouns[nounTo].code, 0};
        // TRANSLATORS: a cell of the report's picture when it groups entries: the first and the last phrase
        // of the group with their files, then how many of its phrases a response file answers.
        const std::string text = Format(
            TrPlural(
                "%1$s (%2$s) to %3$s (%4$s): %5$s of %6$s phrases is answered, and %7$s with a second noun",
                "%1$s (%2$s) to %3$s (%4$s): %5$s of %6$s phrases are answered, and %7$s with a second "
                "noun",
                cell.singles),
            {phrase(first), ResponseFileName(first), phrase(last), ResponseFileName(last),
             Count(cell.singles), Count(phrases), Count(cell.pairs)});
        // Shaded against the fullest cell, so that a sparse adventure's picture still shows where it is
        // fuller.
        const std::size_t shade =
            cell.singles == 0 ? 0 : 1 + std::min<std::size_t>(3, (cell.singles * 4 - 1) / m_fullest);
        m_out += "<td class=\"c" + std::to_string(shade) + "\" title=\"" + Escaped(text) +
                 "\"><span aria-hidden=\"true\">" + Count(cell.singles) + "</span><span class=\"sr\">" +
                 Escaped(text) + "</span></td>";
    }

    void verbTable() {
        const auto &verbs = m_coverage.verbs();
        const std::size_t nouns = m_coverage.nouns().size();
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
        const std::string pairCount = Count(static_cast<std::uintmax_t>(nouns) * nouns);
        for (std::size_t i = 0; i < verbs.size(); ++i) {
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
        std::string items;
        for (const CommandCodes &codes : m_coverage.answeredCodes()) {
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
        if (files.empty()) {
            m_out += "<p id=\"unreachable\">" +
                     Escaped(Tr("None: every file named like a response file answers some phrase.")) +
                     "</p>\n";
            return;
        }
        m_out += "<ul id=\"unreachable\">\n";
        for (const UnreachableFile &file : files) {
            std::string why = file.problems.front();
            for (std::size_t i = 1; i < file.problems.size(); ++i)
                why += "; " + file.problems[i];
            m_out += "<li><code>" + Escaped(ShownBytes(file.name)) + "</code>: " + Escaped(why) + "</li>\n";
        }
        m_out += "</ul>\n";
    }

    const Coverage &m_coverage;
    std::size_t m_verbGroup;
    std::size_t m_nounGroup;
    std::size_t m_fullest = 1; // the most phrases answered in one cell
    std::string m_out;
};

} // namespace

std::string CoverageReport(const Coverage &coverage, std::string_view summary, std::string_view folder) {
    return Page(coverage).make(summary, folder);
}

} // namespace kwirp
