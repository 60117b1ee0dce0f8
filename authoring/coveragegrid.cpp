/*
 * Turns a coverage into a table of labelled, shaded cells, with verbs as rows and nouns as
 * columns. When a range has more entries than the grid may show, neighbours are put together into
 * groups and the cells hold totals. The answered codes are first counted into cells in one pass;
 * the labels and cells are then built row by row. Ranges are inclusive positions in the coverage's
 * verb and noun lists, not codes, and each cell of verbs and nouns carries its own range, so that
 * a smaller picture can be made from it.
 */
#include "coveragegrid.h"

#include "coverageshades.h"
#include "finding.h"
#include "responsefilename.h"
#include "textencoding.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {
namespace {

// Rounds up, so that there are never more than GridLimit groups. Were the limit 40, 100 entries
// would give 139 / 40 = 3 to a group and so 34 groups. The result is at least 1, as it is used as
// a divisor.
std::size_t GroupSize(std::size_t entries) {
    return entries <= GridLimit ? 1 : (entries + GridLimit - 1) / GridLimit;
}

// Both positions are included, and a group of one entry is labelled with its word alone.
std::string Range(const std::vector<ReachedEntry> &entries, std::size_t from, std::size_t to) {
    if (from == to)
        return Cp1252ToUtf8(entries[from].word);
    return Format(Tr("%s to %s"), {Cp1252ToUtf8(entries[from].word), Cp1252ToUtf8(entries[to].word)});
}

// The tally of one cell. Pairs are kept apart because the shares and the shades of groups rest on
// `singles`.
struct Count {
    std::size_t singles = 0; // verb-and-noun phrases answered
    std::size_t pairs = 0;   // phrases with a second noun answered
};

// Builds one picture and keeps a reference to the coverage, which must outlive it. Both ranges
// must hold at least one entry, since the sizes are worked out by unsigned subtraction.
class GridMaker {
  public:
    // Rows and columns are rounded up: positions 0 to 9 in groups of 4 give (9 + 4) / 4 = 3 rows.
    // The verbs alone are shown only when the nouns start at the first one, and the phrases
    // without a verb only when the verbs do too, so that pictures further in do not repeat them.
    GridMaker(const Coverage &coverage, std::size_t verbFrom, std::size_t verbTo, std::size_t nounFrom,
              std::size_t nounTo)
        : m_coverage(coverage), m_verbFrom(verbFrom), m_nounFrom(nounFrom),
          m_verbGroup(GroupSize(verbTo - verbFrom + 1)), m_nounGroup(GroupSize(nounTo - nounFrom + 1)),
          m_rows((verbTo - verbFrom + m_verbGroup) / m_verbGroup),
          m_columns((nounTo - nounFrom + m_nounGroup) / m_nounGroup), m_verbTo(verbTo), m_nounTo(nounTo),
          m_alone(nounFrom == 0), m_noVerb(verbFrom == 0 && nounFrom == 0) {}

    CoverageGrid make() {
        CoverageGrid grid;
        // One grouped side puts the whole picture in group mode; the other side may then have
        // groups of a single entry.
        grid.grouped = m_verbGroup > 1 || m_nounGroup > 1;
        if (!grid.grouped)
            grid.how = Tr("Each row is a verb and each column a noun. ✓ marks a verb with a noun that a "
                          "response file answers, · one that none answers; the number counts the "
                          "second nouns that answer after them.");
        else
            grid.how = Format(
                Tr("There are too many entries for a cell each: each row stands for up to %1$s verbs and "
                   "each column for up to %2$s nouns, in the order of the lists. A cell's number counts the "
                   "phrases of a verb and a noun of its group that a response file answers, and the darker "
                   "the cell, the more of them do."),
                {Thousands(m_verbGroup), Thousands(m_nounGroup)});
        if (m_noVerb)
            grid.how +=
                " " + Tr("The first column is each verb alone, and the first row a phrase whose first "
                         "word is not a verb, which gives 000000000.txt.");
        else if (m_alone)
            grid.how += " " + Tr("The first column is each verb alone.");
        const std::vector<Count> counts = countAnswered();
        // Starts at 1 because groupCell divides by it, even when nothing is answered.
        std::size_t fullest = 1;
        for (const Count &count : counts)
            fullest = std::max(fullest, count.singles);

        const auto &verbs = m_coverage.verbs();
        const auto &nouns = m_coverage.nouns();
        // This label comes before the nouns, and each row below must put its cell for the verb
        // alone first to match.
        if (m_alone)
            grid.columns.push_back(Tr("(verb alone)"));
        for (std::size_t column = 0; column < m_columns; ++column)
            grid.columns.push_back(Range(nouns, nounStart(column), nounEnd(column)));
        if (m_noVerb) {
            // Without a known verb no noun is read: the row's one place is beside the verbs alone.
            grid.rows.push_back(Tr("(no verb)"));
            grid.cells.push_back(noVerbCell());
            // Empty cells fill the row to full width, since `cells` is one flat list: with 3 noun
            // columns the row is the cell above and 3 empty ones.
            grid.cells.resize(grid.cells.size() + m_columns);
        }
        for (std::size_t row = 0; row < m_rows; ++row) {
            grid.rows.push_back(Range(verbs, verbStart(row), verbEnd(row)));
            if (m_alone)
                grid.cells.push_back(grid.grouped ? aloneGroupCell(row) : aloneCell(row));
            for (std::size_t column = 0; column < m_columns; ++column) {
                GridCell cell = grid.grouped
                                    ? groupCell(counts[row * m_columns + column], fullest, row, column)
                                    : oneCell(counts[row * m_columns + column], row, column);
                // These are positions of the kind that MakeCoverageGrid takes for a part of the
                // picture.
                cell.verbFrom = verbStart(row);
                cell.verbTo = verbEnd(row);
                cell.nounFrom = nounStart(column);
                cell.nounTo = nounEnd(column);
                grid.cells.push_back(std::move(cell));
            }
        }
        return grid;
    }

  private:
    std::size_t verbStart(std::size_t row) const { return m_verbFrom + row * m_verbGroup; }
    // The last group may be short and is cut at the range's end: with verbs 10 to 19 in groups of
    // 4, row 2 starts at 18 and ends at 19, not 21.
    std::size_t verbEnd(std::size_t row) const {
        return std::min(m_verbTo, verbStart(row) + m_verbGroup - 1);
    }
    std::size_t nounStart(std::size_t column) const { return m_nounFrom + column * m_nounGroup; }
    std::size_t nounEnd(std::size_t column) const {
        return std::min(m_nounTo, nounStart(column) + m_nounGroup - 1);
    }

    std::string phrase(const CommandCodes &codes) const {
        return Cp1252ToUtf8(m_coverage.names().example(codes));
    }

    // Goes through the answered codes once rather than asking for each possible phrase, so that
    // large lists with few files stay cheap. The result is stored row by row, at row * m_columns +
    // column.
    std::vector<Count> countAnswered() const {
        const auto &verbs = m_coverage.verbs();
        const auto &nouns = m_coverage.nouns();
        // Each entry's place in the picture, or none when it lies outside.
        constexpr std::size_t Outside = static_cast<std::size_t>(-1);
        // Indexed by code, which starts at 1, hence one place more than there are words.
        std::vector<std::size_t> rowOf(m_coverage.names().verbWords().size() + 1, Outside);
        std::vector<std::size_t> columnOf(m_coverage.names().nounWords().size() + 1, Outside);
        // Taking off m_verbFrom makes rows relative to this picture: with verbs from 10 in groups
        // of 4, position 15 falls in row 1.
        for (std::size_t i = m_verbFrom; i <= m_verbTo; ++i)
            rowOf[static_cast<std::size_t>(verbs[i].code)] = (i - m_verbFrom) / m_verbGroup;
        for (std::size_t i = m_nounFrom; i <= m_nounTo; ++i)
            columnOf[static_cast<std::size_t>(nouns[i].code)] = (i - m_nounFrom) / m_nounGroup;
        std::vector<Count> counts(m_rows * m_columns);
        for (const CommandCodes &codes : m_coverage.answeredCodes()) {
            // A verb alone has its own column and the phrase without a verb its own row. Names
            // with a second noun but no first one are counted in no cell.
            if (codes.VerbCode == 0 || codes.Noun1Code == 0)
                continue;
            const std::size_t row = rowOf[static_cast<std::size_t>(codes.VerbCode)];
            const std::size_t column = columnOf[static_cast<std::size_t>(codes.Noun1Code)];
            if (row == Outside || column == Outside)
                continue;
            Count &count = counts[row * m_columns + column];
            // A pair belongs to the cell of its first noun; its second noun may lie outside the
            // picture.
            ++(codes.Noun2Code == 0 ? count.singles : count.pairs);
        }
        return counts;
    }

    // Used only when both groups hold one entry, so the start of the row and of the column names
    // the whole cell.
    GridCell oneCell(const Count &count, std::size_t row, std::size_t column) const {
        GridCell cell;
        cell.codes = {m_coverage.verbs()[verbStart(row)].code, m_coverage.nouns()[nounStart(column)].code, 0};
        // At most 1 here, because answered codes hold no duplicates and the cell stands for one
        // verb with one noun.
        const bool answered = count.singles > 0;
        cell.file = ResponseFileName(cell.codes);
        cell.text =
            Format(answered ? Tr("%1$s gives %2$s, which is here") : Tr("%1$s gives %2$s, which is missing"),
                   {phrase(cell.codes), cell.file});
        if (count.pairs > 0)
            cell.text = Format(TrPlural("%1$s; %2$s second noun answers after it",
                                        "%1$s; %2$s second nouns answer after it", count.pairs),
                               {cell.text, Thousands(count.pairs)});
        // A missing phrase can still have answered second nouns: "·3" means that the phrase itself
        // has no file but three longer ones do.
        cell.shown = std::string(answered ? "✓" : "·") + (count.pairs > 0 ? Thousands(count.pairs) : "");
        // Shade 1 sets a cell with only second nouns apart from one with nothing at all.
        cell.shade = answered ? std::string(AnsweredShade) : ShadeName(count.pairs > 0 ? 1 : 0);
        return cell;
    }

    // The verb alone (VVV000000.txt).
    GridCell aloneCell(std::size_t row) const {
        GridCell cell;
        cell.codes = {m_coverage.verbs()[verbStart(row)].code, 0, 0};
        // Asked of the coverage directly, because countAnswered passes over codes without a noun.
        const bool answered = m_coverage.answered(cell.codes);
        cell.file = ResponseFileName(cell.codes);
        cell.text =
            Format(answered ? Tr("%1$s gives %2$s, which is here") : Tr("%1$s gives %2$s, which is missing"),
                   {phrase(cell.codes), cell.file});
        cell.shown = answered ? "✓" : "·";
        cell.shade = answered ? std::string(AnsweredShade) : ShadeName(0);
        placeAlone(cell, row);
        return cell;
    }

    // The verbs of a group alone: opening it shows them beside the first group of nouns.
    GridCell aloneGroupCell(std::size_t row) const {
        const auto &verbs = m_coverage.verbs();
        std::size_t answered = 0;
        // counts() takes a position in verbs(), not a code, and the group's last verb is included.
        for (std::size_t i = verbStart(row); i <= verbEnd(row); ++i)
            answered += m_coverage.counts(i).alone ? 1U : 0U;
        const std::size_t phrases = verbEnd(row) - verbStart(row) + 1;
        const CommandCodes first{verbs[verbStart(row)].code, 0, 0};
        const CommandCodes last{verbs[verbEnd(row)].code, 0, 0};
        GridCell cell;
        // TRANSLATORS: %1$s and %3$s are verbs, %2$s and %4$s their files; %5$s of %6$s count the verbs.
        cell.text = Format(TrPlural("%1$s (%2$s) to %3$s (%4$s), each verb alone: %5$s of %6$s is answered",
                                    "%1$s (%2$s) to %3$s (%4$s), each verb alone: %5$s of %6$s are answered",
                                    answered),
                           {phrase(first), ResponseFileName(first), phrase(last), ResponseFileName(last),
                            Thousands(answered), Thousands(phrases)});
        // Rounds the answered share up to a level, so one answered verb already shows. Were
        // FullestShadeLevel 4, then of 10 verbs 1 would give 1 + 3 / 10 = 1, 5 would give 1 + 19 /
        // 10 = 2 and all 10 would give 1 + 39 / 10 = 4. Zero is handled apart, as 0 - 1 would
        // wrap.
        const std::size_t shade =
            answered == 0 ? 0
                          : 1 + std::min<std::size_t>(FullestShadeLevel - 1,
                                                      (answered * FullestShadeLevel - 1) / phrases);
        cell.shade = ShadeName(shade);
        cell.shown = Thousands(answered);
        placeAlone(cell, row);
        return cell;
    }

    // A cell for verbs alone has no nouns of its own, so it borrows the first noun group. That
    // group starts at noun 0, so the picture made from it has the column of verbs alone again.
    void placeAlone(GridCell &cell, std::size_t row) const {
        cell.verbFrom = verbStart(row);
        cell.verbTo = verbEnd(row);
        cell.nounFrom = nounStart(0);
        cell.nounTo = nounEnd(0);
    }

    // A phrase whose first word is not a verb (000000000.txt).
    GridCell noVerbCell() const {
        GridCell cell;
        // Empty codes are all zero, which is the name 000000000. No range is set, as there is no
        // verb to open.
        const bool answered = m_coverage.answered({});
        cell.file = ResponseFileName({});
        cell.text = answered
                        ? Tr("A phrase whose first word is not a verb gives 000000000.txt, which is here.")
                        : Tr("A phrase whose first word is not a verb gives 000000000.txt, which is "
                             "missing.");
        cell.shown = answered ? "✓" : "·";
        cell.shade = answered ? std::string(AnsweredShade) : ShadeName(0);
        return cell;
    }

    GridCell groupCell(const Count &count, std::size_t fullest, std::size_t row, std::size_t column) const {
        const auto &verbs = m_coverage.verbs();
        const auto &nouns = m_coverage.nouns();
        // The possible phrases without a second noun: 3 verbs by 4 nouns make 12. Pairs are
        // reported beside this share and not as part of it.
        const std::size_t phrases =
            (verbEnd(row) - verbStart(row) + 1) * (nounEnd(column) - nounStart(column) + 1);
        // The group's first and last corners serve as its label; whether they are answered is not
        // looked at.
        const CommandCodes first{verbs[verbStart(row)].code, nouns[nounStart(column)].code, 0};
        const CommandCodes last{verbs[verbEnd(row)].code, nouns[nounEnd(column)].code, 0};
        GridCell cell;
        cell.text = Format(
            TrPlural(
                "%1$s (%2$s) to %3$s (%4$s): %5$s of %6$s phrases is answered, and %7$s with a second noun",
                "%1$s (%2$s) to %3$s (%4$s): %5$s of %6$s phrases are answered, and %7$s with a second "
                "noun",
                count.singles),
            {phrase(first), ResponseFileName(first), phrase(last), ResponseFileName(last),
             Thousands(count.singles), Thousands(phrases), Thousands(count.pairs)});
        // Measured against the fullest cell of the picture, not against the group's own size, so
        // that sparse pictures still show contrast. Were FullestShadeLevel 4 and `fullest` 8, a
        // count of 1 would give 1 + 3 / 8 = 1, 3 would give 1 + 11 / 8 = 2 and 8 would give 1 + 31
        // / 8 = 4.
        const std::size_t shade =
            count.singles == 0 ? 0
                               : 1 + std::min<std::size_t>(FullestShadeLevel - 1,
                                                           (count.singles * FullestShadeLevel - 1) / fullest);
        cell.shade = ShadeName(shade);
        cell.shown = Thousands(count.singles);
        return cell;
    }

    const Coverage &m_coverage;
    std::size_t m_verbFrom;
    std::size_t m_nounFrom;
    // The group sizes must stay declared before m_rows and m_columns, which are initialised from
    // them; members are initialised in the order of declaration.
    std::size_t m_verbGroup;
    std::size_t m_nounGroup;
    std::size_t m_rows;
    std::size_t m_columns;
    std::size_t m_verbTo;
    std::size_t m_nounTo;
    bool m_alone;  // a first column for the verbs alone
    bool m_noVerb; // a first row for the phrases without a known verb
};

} // namespace

CoverageGrid MakeCoverageGrid(const Coverage &coverage) {
    // Without this return, size() - 1 on an empty list would wrap to a huge last position.
    if (coverage.verbs().empty() || coverage.nouns().empty()) {
        CoverageGrid grid;
        grid.how = Tr("No typed phrase reaches a verb with a noun, so there is no picture.");
        return grid;
    }
    return MakeCoverageGrid(coverage, 0, coverage.verbs().size() - 1, 0, coverage.nouns().size() - 1);
}

CoverageGrid MakeCoverageGrid(const Coverage &coverage, std::size_t verbFrom, std::size_t verbTo,
                              std::size_t nounFrom, std::size_t nounTo) {
    // The caller must give ranges that lie within the lists, with each start no later than its
    // end; they are not checked here.
    return GridMaker(coverage, verbFrom, verbTo, nounFrom, nounTo).make();
}

} // namespace kwirp
