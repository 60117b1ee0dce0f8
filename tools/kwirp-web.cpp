// kwirp-web: makes one self-contained web page of an adventure, to play in any browser: the engine, the
// window's page, the response files byte for byte and the vocabulary lists, with no request to any server.
#include "adventurefiles.h"
#include "formvocabulary.h"
#include "pageassets.h"
#include "toolerror.h"
#include "toolrunner.h"
#include "translation.h"
#include "webpage.h"

#include <filesystem>
#include <string>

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
    if (const std::string note = LeftOutNote(adventure.leftOut); !note.empty())
        WriteNote(note);
    // Without a title of the author's, the caption is the window's, whatever form the vocabulary comes from.
    const std::string page = PublishPage(EmbeddedPageAssets(), commandLine.valueOf("--title"),
                                         BuiltInVocabulary().caption, adventure, vocabulary);
    WriteFileAtomically(path, page, output, Tr("cannot write the page %s: %s."));
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    return kwirp::RunTool(Tool, argc, argv, MakePage);
}
