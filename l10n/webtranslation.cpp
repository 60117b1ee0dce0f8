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

std::string UpToNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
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

// As gettext's answers: a message the catalogue lacks is its English text, up to a NUL as a C string ends.
std::string Tr(std::string_view text) {
    return UpToNul(Speaking().Find(text).value_or(text));
}

std::string TrPlural(std::string_view one, std::string_view many, std::uintmax_t count) {
    if (const auto form = Speaking().FindPlural(one, count))
        return std::string(*form);
    return UpToNul(count == 1 ? one : many);
}

std::string TrContext(std::string_view context, std::string_view text) {
    const std::string key = std::string(context) + '\004' + std::string(text);
    if (const auto translated = Speaking().Find(key))
        return std::string(*translated);
    return std::string(text);
}

} // namespace kwirp
