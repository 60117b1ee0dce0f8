/*
 * Creates files for an author without ever overwriting one. MakeAdventure fills a temporary folder
 * with starter files, plays the walkthrough inside it to get the transcript, and renames the
 * folder into place last; any exception on the way removes it. MakeNeededFile turns a typed phrase
 * into codes and passes them to MakeNamedFile, which creates the response file in the working
 * directory. Both paths open files with O_EXCL, so an existing name makes the open fail.
 */
#include "newadventure.h"

#include "adventurefiles.h"
#include "adventurevocabulary.h"
#include "authortext.h"
#include "responsefilename.h"
#include "shownbytes.h"
#include "text.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"
#include "walkthrough.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwirp {
namespace {

// The game's own texts are Portuguese whatever the author's language; the comments that explain the files
// are in the author's.
struct StarterFile {
    std::string name;
    std::string bytes;
};

std::vector<StarterFile> StarterFiles() {
    const std::string listHelp =
        "# " + Tr("One entry a line: synonyms, each between two colons. The first entry is code 1, the") +
        "\n# " + Tr("next code 2, and so on; blank lines and lines beginning with # do not count.") + "\n";
    std::vector<StarterFile> files{
        {std::string(VerbListFile),
         "# " + Tr("The verbs of the adventure.") + "\n" + listHelp + ":OLHAR:OLHE:VER:\n:PEGAR:PEGUE:\n"},
        {std::string(NounListFile),
         "# " + Tr("The nouns of the adventure.") + "\n" + listHelp + ":SALA:\n:CHAVE:\n"},
        // Windows-1252, as the window reads response files.
        {"000000000.txt", "// " + Utf8ToCp1252(Tr("any phrase whose first word is not a verb")) +
                              "\r\nmsg N\xE3o entendi. Experimente OLHE.\r\n"},
        {"001000000.txt", "// OLHE\r\nmsg Voc\xEA est\xE1 numa sala vazia. H\xE1 uma chave no ch\xE3o.\r\n"},
        {std::string(WalkthroughFile), "olhe\npegue a chave\ndance\n"},
    };
    return files;
}

// The error number comes in as an argument because later calls, such as the close after a failed
// write, can change errno.
[[noreturn]] void FailToMake(const std::string &folder, int error) {
    throw ToolError(Format(Tr("cannot make the adventure %s: %s."), {Quoted(folder), std::strerror(error)}));
}

// Errors name `shown`, the folder the author asked for, since `path` lies in the temporary one. A
// partly written file is left behind here; MakeAdventure removes it with the whole folder.
void WriteNewFile(const std::string &path, std::string_view bytes, const std::string &shown) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        FailToMake(shown, errno);
    if (const int error = WriteAll(fd, bytes); error != 0) {
        ::close(fd);
        FailToMake(shown, error);
    }
    // A close can report a write that failed late, so its result counts as well.
    if (::close(fd) != 0)
        FailToMake(shown, errno);
}

} // namespace

std::vector<std::string> MakeAdventure(const std::string &folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status doesn't follow links, so a link is refused even when it points to an empty
    // folder or to nothing.
    const fs::file_status status = fs::symlink_status(folder, error);
    if (status.type() != fs::file_type::not_found &&
        !(status.type() == fs::file_type::directory && fs::is_empty(folder, error) && !error))
        throw ToolError(Format(Tr("%s is already there; give the name of a new folder for the adventure."),
                               {Quoted(folder)}));

    // The final slash has to go: "cave/" would otherwise give "cave/.XXXXXX", a folder inside the
    // target instead of beside it. mkdtemp then replaces the X's in place, so `building` holds the
    // real name.
    std::string building = (folder.ends_with('/') ? folder.substr(0, folder.size() - 1) : folder) + ".XXXXXX";
    if (::mkdtemp(building.data()) == nullptr)
        FailToMake(folder, errno);
    // From here on the temporary folder exists, and every exception has to pass through the outer
    // catch to delete it. The umask can be read only by setting it, hence the two calls; a mask of
    // 022 gives the folder mode 0755.
    try {
        // mkdtemp makes a private folder; the adventure is as open as any folder the author makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::chmod(building.c_str(), 0777 & ~mask);
        std::vector<std::string> names;
        std::string walkthrough;
        for (const StarterFile &file : StarterFiles()) {
            WriteNewFile(building + "/" + file.name, file.bytes, folder);
            names.push_back(file.name);
            if (file.name == WalkthroughFile)
                walkthrough = file.bytes;
        }
        // The transcript is the walkthrough played on the new files, so that it matches from the start.
        const std::string here = fs::current_path().string();
        // The lists are read and the walkthrough played in the working directory, which belongs to
        // the whole process. `building` may be a relative path, so the old directory must be back
        // before that path is used again.
        fs::current_path(building);
        std::string transcript;
        try {
            const std::optional<VocabularyLists> lists = ReadFolderVocabulary({});
            transcript = PlayWalkthrough(walkthrough, *lists).transcript;
        } catch (...) {
            // Going back comes before the rethrow, or the outer catch would look for a relative
            // `building` inside itself and remove nothing.
            fs::current_path(here);
            throw;
        }
        fs::current_path(here);
        WriteNewFile(building + "/" + std::string(TranscriptFile), transcript, folder);
        names.push_back(std::string(TranscriptFile));
        // rename replaces an empty folder but fails on one that has been filled since the check at
        // the start, so nothing in it is lost.
        if (::rename(building.c_str(), folder.c_str()) != 0)
            FailToMake(folder, errno);
        return names;
    } catch (...) {
        // The overload with an error code keeps a failed removal from replacing the exception
        // under way.
        fs::remove_all(building, error);
        throw;
    }
}

NeededFile MakeNeededFile(std::string_view phrase, const VocabularyLists &vocabulary) {
    std::string typed;
    for (const char c : Utf8ToCp1252(phrase))
        typed += NormaliseTypedChar(c);
    const std::string trimmed(Trim(typed));
    if (trimmed.empty())
        throw ToolError(Tr("give a phrase, such as --answer \"pegue a chave\"."));
    // The previous noun is 0, so a pronoun in the phrase has no earlier noun to take.
    return MakeNamedFile(ParsePhrase(trimmed, vocabulary.verbEntries(), vocabulary.nounEntries(), 0),
                         trimmed);
}

NeededFile MakeNamedFile(const CommandCodes &codes, std::string_view phrase) {
    NeededFile needed{Cp1252ToUtf8(phrase), ResponseFileName(codes), false};
    // O_EXCL tests for the file and creates it in one step. EEXIST is an ordinary result: the name
    // is returned with `made` still false.
    const int fd = ::open(needed.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            return needed;
        throw ToolError(Format(Tr("cannot make %s: %s."), {Quoted(needed.name), std::strerror(errno)}));
    }
    const std::string comment = "// " + std::string(phrase) + "\r\n";
    int error = WriteAll(fd, comment);
    // The first error is kept: a failing close counts only if the write succeeded.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // This call created the file, so it may delete it. Left in place, a partial file would pass
    // for an existing answer on the next try.
    if (error != 0) {
        ::unlink(needed.name.c_str());
        throw ToolError(Format(Tr("cannot make %s: %s."), {Quoted(needed.name), std::strerror(error)}));
    }
    needed.made = true;
    return needed;
}

} // namespace kwirp
