// The programs' backend: glibc's gettext over the catalogues installed beside the program, and the same
// catalogues read by the program itself where the locale the environment names is not generated.
#include "translation.h"

#include "catalogue.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include <libintl.h>

namespace kwirp {
namespace {

constexpr const char *TextDomain = "kwirp";

// The catalogues beside the program: <program folder>/../share/locale once installed under any prefix, and
// the build tree's own copy, so that a program run from the build speaks the language of the catalogue built
// with it. Otherwise the folder of the prefix it was built for.
std::string CatalogueFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path beside = program.parent_path() / KWIRP_LOCALE_DIR_FROM_PROGRAM;
        if (fs::is_directory(beside, error))
            return beside.lexically_normal().string();
    }
    return KWIRP_LOCALE_DIR;
}

// The catalogue read by the program itself, once the environment named a language whose locale this system
// has not generated (LANG=pt_BR.UTF-8 where only C.UTF-8 is). libc then stays in "C", where gettext
// translates nothing: Debian 12's still honoured LANGUAGE there, Debian 13's does not.
std::optional<MessageCatalogue> &OwnCatalogue() {
    static std::optional<MessageCatalogue> catalogue;
    return catalogue;
}

// The languages the environment asks for, as gettext takes them: LANGUAGE's list where it is set, and
// otherwise the locale that LC_ALL, LC_MESSAGES or LANG names.
std::vector<std::string> WantedLanguages() {
    std::vector<std::string> languages;
    const char *list = std::getenv("LANGUAGE");
    if (list != nullptr && *list != '\0') {
        const std::string_view names(list);
        for (std::size_t start = 0; start <= names.size();) {
            const std::size_t end = std::min(names.find(':', start), names.size());
            if (end > start)
                languages.emplace_back(names.substr(start, end - start));
            start = end + 1;
        }
        return languages;
    }
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return {value};
    }
    return languages;
}

// The first catalogue of the languages asked for, each tried by its language and country (pt_BR), then by
// its language (pt): English where none has one, or where "C" comes first.
void ReadOwnCatalogue() {
    for (std::string language : WantedLanguages()) {
        language = language.substr(0, language.find_first_of(".@"));
        if (language == "C" || language == "POSIX")
            return;
        for (const std::string &name : {language, language.substr(0, language.find('_'))}) {
            std::ifstream file(CatalogueFolder() + "/" + name + "/LC_MESSAGES/" + TextDomain + ".mo",
                               std::ios::binary);
            if (!file)
                continue;
            MessageCatalogue catalogue(std::string(std::istreambuf_iterator<char>(file), {}));
            if (!catalogue.empty()) {
                OwnCatalogue() = std::move(catalogue);
                return;
            }
        }
    }
}

} // namespace

void SetUpTranslation() {
    // Only the language of messages and the character set that libc's own messages (strerror) are given in;
    // LC_NUMERIC and the rest stay "C", so that nothing a program writes changes with the locale.
    if (std::setlocale(LC_MESSAGES, "") == nullptr)
        ReadOwnCatalogue();
    if (std::setlocale(LC_CTYPE, "") == nullptr)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    bindtextdomain(TextDomain, CatalogueFolder().c_str());
    // The programs write UTF-8 whatever the terminal's character set, as their file names and quotes are.
    bind_textdomain_codeset(TextDomain, "UTF-8");
    textdomain(TextDomain);
}

std::string Tr(std::string_view text) {
    if (OwnCatalogue())
        return Translate(*OwnCatalogue(), text);
    const std::string key(text);
    return gettext(key.c_str());
}

std::string TrPlural(std::string_view one, std::string_view many, std::uintmax_t count) {
    if (OwnCatalogue())
        return TranslatePlural(*OwnCatalogue(), one, many, count);
    const std::string oneKey(one);
    const std::string manyKey(many);
    return ngettext(oneKey.c_str(), manyKey.c_str(), static_cast<unsigned long>(count));
}

std::string TrContext(std::string_view context, std::string_view text) {
    if (OwnCatalogue())
        return TranslateInContext(*OwnCatalogue(), context, text);
    // gettext's form of a message with a context: the context, the EOT character, then the message.
    const std::string key = std::string(context) + '\004' + std::string(text);
    const char *translated = gettext(key.c_str());
    return translated == key.c_str() ? std::string(text) : std::string(translated);
}

} // namespace kwirp
