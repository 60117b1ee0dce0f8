// kwirp-check's checks of one response file's text, as the script loader and runner will read it.
#pragma once

#include "finding.h"
#include "responsefile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// Faults of one response file's text, as the load read it.
std::vector<Finding> CheckResponseText(const LoadedScript &script, const std::string &file);

// The same for bytes as a file holds them, NULs and all. `fileSize` counts the bytes that `raw` may have left
// out after a NUL.
std::vector<Finding> CheckResponseText(std::string_view raw, std::uintmax_t fileSize,
                                       const std::string &file);

} // namespace kwirp
