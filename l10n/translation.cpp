// The programs' backend: glibc's gettext over the catalogues installed beside the program.
#include "translation.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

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

// The environment asks for a locale that this system has not generated (LANG=pt_BR.UTF-8 where only C.UTF-8
// is), and libc then stays in "C", where gettext translates nothing. The language it names is still the
// author's: our catalogues need no generated locale, only a locale other than "C" and LANGUAGE to name it.
void SpeakWithoutTheLocale() {
    std::string language;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            language = value;
            break;
        }
    }
    language = language.substr(0, language.find_first_of(".@"));
    if (language.empty() || language == "C" || language == "POSIX")
        return;
    const char *chosen = std::getenv("LANGUAGE");
    if (chosen == nullptr || *chosen == '\0')
        ::setenv("LANGUAGE", language.c_str(), 1);
    std::setlocale(LC_MESSAGES, "C.UTF-8");
}

} // namespace

void SetUpTranslation() {
    // Only the language of messages and the character set that libc's own messages (strerror) are given in;
    // LC_NUMERIC and the rest stay "C", so that nothing a program writes changes with the locale.
    if (std::setlocale(LC_MESSAGES, "") == nullptr)
        SpeakWithoutTheLocale();
    if (std::setlocale(LC_CTYPE, "") == nullptr)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    bindtextdomain(TextDomain, CatalogueFolder().c_str());
    // The programs write UTF-8 whatever the terminal's character set, as their file names and quotes are.
    bind_textdomain_codeset(TextDomain, "UTF-8");
    textdomain(TextDomain);
}

std::string Tr(std::string_view text) {
    const std::string key(text);
    return gettext(key.c_str());
}

std::string TrPlural(std::string_view one, std::string_view many, std::uintmax_t count) {
    const std::string oneKey(one);
    const std::string manyKey(many);
    return ngettext(oneKey.c_str(), manyKey.c_str(), static_cast<unsigned long>(count));
}

std::string TrContext(std::string_view context, std::string_view text) {
    // gettext's form of a message with a context: the context, the EOT character, then the message.
    const std::string key = std::string(context) + '\004' + std::string(text);
    const char *translated = gettext(key.c_str());
    return translated == key.c_str() ? std::string(text) : std::string(translated);
}

} // namespace kwirp
