// The programs' messages in the user's language, English where no catalogue fits. Two backends give them:
// translation.cpp, glibc's gettext over the installed catalogues (the programs), and webtranslation.cpp,
// the catalogue built into the program and read without libintl (the browser, whose C library has none).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kwirp {

// Takes the language of messages from the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) and finds the
// catalogue. Call it first in main, before any message is made.
void SetUpTranslation();
// The browser's backend only: takes the language of messages from the browser's languages, one BCP 47 tag
// (navigator.language, such as "pt-BR") or several in order of preference joined by commas
// (navigator.languages). The first that is Portuguese or English decides; Portuguese where none is, which
// is also the language before any call. It may be called again to change language.
void SetUpTranslation(std::string_view languages);

// The message in the user's language, or `text` itself.
std::string Tr(std::string_view text);
// The form of the message that suits `count` in the user's language.
std::string TrPlural(std::string_view one, std::string_view many, std::uintmax_t count);
// A message whose English text alone would not say what to translate it into, such as a separator.
std::string TrContext(std::string_view context, std::string_view text);

// Marks text to be translated later, where it is stored before any language is chosen; xgettext finds it.
constexpr std::string_view TrLater(std::string_view text) {
    return text;
}

// Fills a message's places: each %s takes the next argument, %N$s the Nth (so that a translation can change
// their order), and %% is a percent sign.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> arguments);

} // namespace kwirp
