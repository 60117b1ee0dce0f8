/*
 * Gathers the response files of the working directory and assembles them with the engine, fonts
 * and vocabulary into one HTML page held in memory. ReadAdventure supplies the files, and the
 * caller hands them with the vocabulary lists to PublishPage, which checks the title and passes
 * control to BuildPage. That fills the template's places one after another in a single string, so
 * their order matters. Adventure data travels as base64 inside JSON, and failures surface as
 * ToolError. The names ReadAdventure sets aside go to LeftOutNote for the message to the user.
 */
#include "webpage.h"

#include "adventurefiles.h"
#include "adventurevocabulary.h"
#include "jsontext.h"
#include "pagepolicy.h"
#include "responsefile.h"
#include "responsefilename.h"
#include "shownbytes.h"
#include "textencoding.h"
#include "toolerror.h"
#include "translation.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwirp {
namespace {

// Texts as base64, which a page turns back into the very bytes.
Json Base64List(const std::vector<std::string> &texts) {
    Json list = Json::array();
    for (const std::string &text : texts)
        list.push_back(Base64(text));
    return list;
}

// The placeholder must occur exactly once: none or a second one throws before the page changes.
// The search covers the whole page as it stands, including text put in by earlier calls, so
// inserted content that holds a later placeholder would make that later call fail.
void Replace(std::string &page, std::string_view placeholder, std::string_view content) {
    const std::size_t at = page.find(placeholder);
    if (at == std::string::npos || page.find(placeholder, at + 1) != std::string::npos)
        throw ToolError(Format(Tr("the page template lacks its place for %s."), {placeholder}));
    page.replace(at, placeholder.size(), content);
}

std::vector<std::string> Texts(const std::vector<ListEntry> &entries) {
    std::vector<std::string> texts;
    for (const ListEntry &entry : entries)
        texts.push_back(entry.text);
    return texts;
}

} // namespace

Adventure ReadAdventure(const std::string &page) {
    namespace fs = std::filesystem;
    Adventure adventure;
    std::error_code error;
    const fs::path pagePath = page.empty() ? fs::path() : fs::absolute(page, error).lexically_normal();
    fs::directory_iterator entries(".", error);
    // A failed opening or increment ends the loop with `error` set, and the check after the loop
    // turns it into a throw, so a partly read folder is not returned as a complete one.
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        // Kept apart from `error`, so that an entry whose status cannot be read, such as a
        // dangling link, counts as not regular and the walk goes on.
        std::error_code statusError;
        // Asked before any open, so that a named pipe never blocks the tool.
        if (!ResponseFileCodes(name).empty() &&
            fs::status(entries->path(), statusError).type() == fs::file_type::regular) {
            // A file longer than the script view holds is refused whole by the page as by the window: what
            // lies beyond the first byte too many changes nothing.
            adventure.files.emplace_back(name, ReadFileBytes(name, ScriptViewCapacity + 1));
            continue;
        }
        std::error_code absoluteError;
        // Both paths are absolute and normalized as text, so "./out.html" and "out.html" match;
        // symbolic links are not resolved here.
        const bool isPage =
            !pagePath.empty() && fs::absolute(name, absoluteError).lexically_normal() == pagePath;
        if (!isPage && name != VerbListFile && name != NounListFile)
            adventure.leftOut.push_back(name);
    }
    if (error)
        throw ToolError(Format(Tr("cannot read the adventure folder: %s."), {error.message()}));
    // Directory order is unspecified; sorting makes the same folder give the same page.
    std::sort(adventure.files.begin(), adventure.files.end());
    std::sort(adventure.leftOut.begin(), adventure.leftOut.end());
    return adventure;
}

std::string Base64(std::string_view bytes) {
    static constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Reads past the end yield 0, which lets the last group be short.
    const auto byte = [&](std::size_t i) -> std::uint32_t {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
    };
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes form 24 bits, cut into four digits of 6 bits. "Hi" gives 0x486900, hence 18,
        // 6 and 36, and '=' for the missing third byte: "SGk=".
        const std::uint32_t v = byte(i) << 16u | byte(i + 1) << 8u | byte(i + 2);
        out += Digits[v >> 18u];
        out += Digits[(v >> 12u) & 63u];
        out += i + 1 < bytes.size() ? Digits[(v >> 6u) & 63u] : '=';
        out += i + 2 < bytes.size() ? Digits[v & 63u] : '=';
    }
    return out;
}

std::string PageTitle(std::string_view caption) {
    const std::u32string points = Utf8CodePoints(caption);
    std::string title;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        // Neighbours are looked up in the caption, not in the output, so both blanks of "a  b" are
        // replaced while a lone blank stays ordinary.
        const bool inRun =
            (i > 0 && points[i - 1] == U' ') || (i + 1 < points.size() && points[i + 1] == U' ');
        if (c == U' ' && inRun)
            title += "&nbsp;";
        else if (c == U'&')
            title += "&amp;";
        else if (c == U'<')
            title += "&lt;";
        else if (c == U'@') // no place of the template can appear through the caption
            title += "&#64;";
        else if (c >= 0x80) // the page stays ASCII (see page/page.js)
            title += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
        else
            title += static_cast<char>(c);
    }
    return title;
}

std::string BuildPage(std::string_view pageTemplate, std::string_view caption, std::string_view engine,
                      std::string_view module, std::string_view fonts,
                      const std::vector<AdventureFile> &files, const VocabularyLists &vocabulary) {
    // {"files":[[name, content]...],"verbs":[...],"nouns":[...]}, every text in base64: the JSON is ASCII.
    Json fileList = Json::array();
    for (const AdventureFile &file : files)
        fileList.push_back(Json::array({Base64(file.first), Base64(file.second)}));
    Json adventure = Json::object();
    adventure["files"] = std::move(fileList);
    adventure["verbs"] = Base64List(Texts(vocabulary.verbs));
    adventure["nouns"] = Base64List(Texts(vocabulary.nouns));
    std::string page(pageTemplate);
    // The engine goes in last, so that nothing inside it is taken for a place of the template.
    Replace(page, "@KWIRP_POLICY@", PagePolicy);
    Replace(page, "@KWIRP_CAPTION@", PageTitle(caption));
    Replace(page, "@KWIRP_FONTS@", fonts);
    // Base64 has no '@', quote or '<', so file contents can neither imitate a placeholder nor
    // break out of the JSON strings.
    Replace(page, "@KWIRP_ADVENTURE@", JsonText(adventure));
    Replace(page, "@KWIRP_MODULE@", Base64(module));
    Replace(page, "@KWIRP_ENGINE@", engine);
    return page;
}

std::string PublishPage(const PageAssets &assets, std::string_view title, std::string_view caption,
                        const Adventure &adventure, const VocabularyLists &vocabulary) {
    bool valid = true;
    // Only the flag matters here; the converted text is dropped and the title goes on as UTF-8.
    Utf8ToCp1252(title, &valid);
    if (!valid)
        throw ToolError(Format(Tr("the title %s is not UTF-8."), {Quoted(title)}));
    return BuildPage(assets.page, title.empty() ? caption : title, assets.engine, assets.module, assets.fonts,
                     adventure.files, vocabulary);
}

std::string LeftOutNote(const std::vector<std::string> &leftOut) {
    if (leftOut.empty())
        return {};
    std::string names;
    for (const std::string &name : leftOut)
        names += (names.empty() ? "" : ", ") + ShownBytes(name);
    return Format(TrPlural("left out of the page, as it is no response file: %s",
                           "left out of the page, as they are no response files: %s", leftOut.size()),
                  {names});
}

} // namespace kwirp
