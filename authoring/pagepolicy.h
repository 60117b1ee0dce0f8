// The rules every page the project makes carries (the player's page, the studio, kwirp-check's report):
// everything it needs is inside it, nothing is fetched, and only its own scripts run. kwirp-web fills it into
// the player's page, the build into the studio's, the report writes it itself.
#pragma once

#include <string_view>

namespace kwirp {

// (String literals alone: the studio's build reads them out of this header.)
constexpr std::string_view PagePolicy =
    "default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; font-src "
    "data:; img-src data:; base-uri 'none'; form-action 'none'";

} // namespace kwirp
