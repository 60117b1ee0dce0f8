// The browser's backend: the Portuguese catalogue that msgfmt compiles, built into the program as bytes
// (po/'s kwirp_web_catalogue) and read by MessageCatalogue, since the browser's C library has no gettext.
// It answers as the programs' backend answers from the same catalogue.
#include "catalogue.h"
#include "translation.h"

#include <cstddef>
#include <optional>
#include <string>

namespace kwirp {

// The bytes of po/pt_BR.po's kwirp.mo.
extern const char PortugueseCatalogueText[];
extern const std::size_t PortugueseCatalogueSize;

namespace {

enum class Language { Portuguese, English };

Language &Chosen() {
    static Language language = Language::Portuguese;
    return language;
}

const MessageCatalogue &Speaking() {
    static const MessageCatalogue portuguese(std::string(PortugueseCatalogueText, PortugueseCatalogueSize));
    static const MessageCatalogue english;
    return Chosen() == Language::Portuguese ? portuguese : english;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The language a tag names by its first subtag ("pt-BR", "PT", "en_US"), where we speak it. A quality
// (";q=0.8", as a header writes them) and blanks around the tag are passed over.
std::optional<Language> LanguageOfTag(std::string_view tag) {
    tag = tag.substr(0, tag.find(';'));
    const std::size_t start = tag.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return std::nullopt;
    tag.remove_prefix(start);
    const std::string_view primary = tag.substr(0, tag.find_first_of("-_ \t"));
    if (primary.size() != 2)
        return std::nullopt;
    const std::string lower{Lower(primary[0]), Lower(primary[1])};
    if (lower == "pt")
        return Language::Portuguese;
    if (lower == "en")
        return Language::English;
    return std::nullopt;
}

} // namespace

void SetUpTranslation() {
    Chosen() = Language::Portuguese;
}

void SetUpTranslation(std::string_view languages) {
    Chosen() = Language::Portuguese;
    for (std::size_t start = 0; start <= languages.size();) {
        std::size_t end = languages.find(',', start);
        if (end == std::string_view::npos)
            end = languages.size();
        if (const auto language = LanguageOfTag(languages.substr(start, end - start))) {
            Chosen() = *language;
            return;
        }
        start = end + 1;
    }
}

std::string Tr(std::string_view text) {
    return Translate(Speaking(), text);
}

std::string TrPlural(std::string_view one, std::string_view many, std::uintmax_t count) {
    return TranslatePlural(Speaking(), one, many, count);
}

std::string TrContext(std::string_view context, std::string_view text) {
    return TranslateInContext(Speaking(), context, text);
}

} // namespace kwirp
