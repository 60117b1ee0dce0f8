/*
 * Answers --help and --version on standard output and tells the caller whether to go on to the
 * window. The first argument it knows decides, and others are passed over without complaint.
 */
#include "programoptions.h"

#include "translation.h"

#include "kwirpversion.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace kwirp {

int AnswerWithoutWindow(int argc, const char *const *argv) {
    std::string text;
    for (int i = 1; i < argc && text.empty(); ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            SetUpTranslation();
            text = Tr("Usage: kwirp") + "\n" +
                   Tr("Opens the KWIRP window: type a phrase in Portuguese, press Enter, and the adventure answers\n"
                      "from the response files of the working directory, so start it in the adventure's folder.\n"
                      "The window reads no other option; kwirp-play and kwirp-check play and check an adventure\n"
                      "without it.") +
                   "\n\n" + Tr("Options:") + "\n" + "  --help     " + Tr("show this help") + "\n" + "  --version  " +
                   Tr("show the version") + "\n";
        } else if (argument == "--version") {
            text = "kwirp " + std::string(KwirpVersion) + "\n";
        }
    }
    // Neither 0 nor 1 would do, as both are exit statuses; main opens the window on a negative
    // result.
    if (text.empty())
        return -1;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // A full disk may show only when the buffer is flushed, so success needs both calls to
    // succeed.
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace kwirp
