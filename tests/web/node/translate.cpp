// The browser's backend of the messages compiled by emcc and run by node: for each argument, the browser's
// languages, a few messages as the studio would say them, alone (one with characters beyond ASCII), in a
// plural form, and in a context.
#include "translation.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        kwirp::SetUpTranslation(argv[i]);
        const std::string said[] = {
            kwirp::Tr("show the version"), kwirp::TrPlural("%s error", "%s errors", 1),
            kwirp::TrPlural("%s error", "%s errors", 0), kwirp::TrContext("thousands separator", ",")};
        for (const std::string &text : said)
            std::printf("%s: %s\n", argv[i], text.c_str());
    }
    return 0;
}
