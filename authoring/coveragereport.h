// kwirp-check's report: an adventure's coverage as one self-contained page to look at, offline.
#pragma once

#include "coverage.h"

#include <string>
#include <string_view>

namespace kwirp {

// The page, in the language the tool speaks. `summary` is kwirp-check's summary line, `folder` names the
// adventure (bytes as the author gave them). Every text from files and lists is shown as text.
std::string CoverageReport(const Coverage &coverage, std::string_view summary, std::string_view folder);

} // namespace kwirp
