// The picture of an adventure: its verbs as rows and its nouns as columns, each cell telling whether a
// response file answers the verb with the noun; before the nouns, a column for each verb alone, and before
// the verbs, a row for a phrase without a known verb, whose one place (000000000.txt) is in that column. The
// report page draws it, and so does the studio, which lets an author open a group of cells or make the file a
// missing cell asks for.
#pragma once

#include "coverage.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kwirp {

// Beyond this many verbs or nouns, the picture's rows or columns each stand for a group of entries.
constexpr std::size_t GridLimit = 40;

// A cell without text is no place: the row without a verb beside the nouns, which no phrase reaches.
struct GridCell {
    std::string shown;  // what the cell shows: ✓ or ·, and a count
    std::string text;   // what it says in words, for a screen reader and a tip
    std::string shade;  // c0 to c4 by how much of a group is answered; ca for an answered verb and noun
    std::string file;   // the response file of one verb and one noun; empty for a group
    CommandCodes codes; // the verb and the noun of a cell that is not a group
    // The entries the cell stands for, as indices into Coverage::verbs() and nouns().
    std::size_t verbFrom = 0, verbTo = 0, nounFrom = 0, nounTo = 0;
};

struct CoverageGrid {
    std::string how; // how to read it, or why there is no picture
    bool grouped = false;
    std::vector<std::string> rows;    // each row's verb, or its group's first and last, in UTF-8; first, when
                                      // the picture starts at the first verb and noun, the row without a verb
    std::vector<std::string> columns; // each column's noun, or its group's; first, when the picture starts
                                      // at the first noun, the verbs alone
    std::vector<GridCell> cells;      // row by row
};

// The picture of the verbs [verbFrom, verbTo] and the nouns [nounFrom, nounTo], indices into
// Coverage::verbs() and nouns(); the whole adventure's by default. A cell's verbFrom to nounTo of a group of
// verbs alone opens them beside the first group of nouns.
CoverageGrid MakeCoverageGrid(const Coverage &coverage);
CoverageGrid MakeCoverageGrid(const Coverage &coverage, std::size_t verbFrom, std::size_t verbTo,
                              std::size_t nounFrom, std::size_t nounTo);

} // namespace kwirp
