// kwirp-web: makes one self-contained web page of an adventure, to play in any browser: the engine, the
// window's page, the response files byte for byte and the vocabulary lists, with no request to any server.
#include "formvocabulary.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "toolerror.h"
#include "toolfiles.h"
#include "toolrunner.h"
#include "translation.h"
#include "webpage.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace kwirp {
// Generated at build time (web/EmbedText.cmake).
extern const char WebEngineText[];
extern const std::size_t WebEngineSize;
extern const char WebModuleText[];
extern const std::size_t WebModuleSize;
extern const char WebPageText[];
extern const std::size_t WebPageSize;
extern const char WebFontsText[];
extern const std::size_t WebFontsSize;
} // namespace kwirp

namespace {

using namespace kwirp;

const ToolInfo Tool{
    "kwirp-web",
    TrLater("[--title TEXT] [--vocabulary WORDS] [FOLDER] -o PAGE.html"),
    TrLater(
        "Writes one web page that plays the adventure of FOLDER (the working directory by default) in any\n"
        "browser, as the KWIRP window plays it. The page holds everything: it opens from a file or from\n"
        "any web server, with no network. It carries the response files that a command can name and the\n"
        "vocabulary, nothing else, and says what it left out."),
    {{"-o", TrLater("the page to write (required); it is replaced whole or left as it was"),
      TrLater("PAGE.html")},
     {"--title",
      TrLater("the page's title, which a browser shows on its tab; the window's caption by default"),
      TrLater("TEXT")}},
};

int MakePage(const CommandLine &commandLine) {
    const std::string output = commandLine.valueOf("-o");
    if (output.empty())
        throw ToolError(Tr("give the page to write, such as -o aventura.html."));
    // The page's name is the author's, taken before the tool enters the folder.
    std::error_code error;
    const std::string target = std::filesystem::absolute(output, error).string();
    const VocabularyLists vocabulary = EnterAdventure(commandLine);
    const std::string path = error ? output : target;
    const Adventure adventure = ReadAdventure(path);
    if (!adventure.leftOut.empty()) {
        std::string names;
        for (const std::string &name : adventure.leftOut)
            names += (names.empty() ? "" : ", ") + ShownBytes(name);
        WriteNote(Format(TrPlural("left out of the page, as it is no response file: %s",
                                  "left out of the page, as they are no response files: %s",
                                  adventure.leftOut.size()),
                         {names}));
    }
    // Without a title of the author's, the caption is the window's, whatever form the vocabulary comes from.
    std::string title = commandLine.valueOf("--title");
    bool valid = true;
    Utf8ToCp1252(title, &valid);
    if (!valid)
        throw ToolError(Format(Tr("the title %s is not UTF-8."), {Quoted(title)}));
    if (title.empty())
        title = BuiltInVocabulary().caption;
    const std::string page = BuildPage(
        std::string_view(WebPageText, WebPageSize), title, std::string_view(WebEngineText, WebEngineSize),
        std::string_view(WebModuleText, WebModuleSize), std::string_view(WebFontsText, WebFontsSize),
        adventure.files, vocabulary);
    WriteFileAtomically(path, page, output, Tr("cannot write the page %s: %s."));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    return kwirp::RunTool(Tool, argc, argv, MakePage);
}
