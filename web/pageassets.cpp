/*
 * Pairs each text embedded at build time with its size, so a zero byte inside one cannot cut it
 * short.
 */
#include "pageassets.h"

#include <cstddef>

namespace kwirp {
// Generated at build time (page/EmbedText.cmake).
extern const char WebEngineText[];
extern const std::size_t WebEngineSize;
extern const char WebModuleText[];
extern const std::size_t WebModuleSize;
extern const char WebPageText[];
extern const std::size_t WebPageSize;
extern const char WebFontsText[];
extern const std::size_t WebFontsSize;

PageAssets EmbeddedPageAssets() {
    // Page comes first here, unlike in the declarations above: all four are string views, so a
    // swapped pair would still compile.
    return {std::string_view(WebPageText, WebPageSize), std::string_view(WebEngineText, WebEngineSize),
            std::string_view(WebModuleText, WebModuleSize), std::string_view(WebFontsText, WebFontsSize)};
}

} // namespace kwirp
