// The browser edition's engine: the command cycle over a Console whose elements are the page's. The page's
// script only moves events and text: every rule stays here, on the same sources the window links. Text
// crosses to the page as Unicode code points, which is what a page's strings are made of, through the
// Windows-1252 table the window converts with.
#include "commandcycle.h"
#include "console.h"
#include "cp1252table.h"
#include "phrasehistory.h"
#include "text.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kwirp;

std::u32string CodePoints(std::string_view bytes) {
    std::u32string points;
    points.reserve(bytes.size());
    for (const char byte : bytes)
        points += cp1252::ToUnicode(byte);
    return points;
}

// A character the code page cannot hold becomes '?', one byte per character, as the window reads its box.
std::string Bytes(std::u32string_view points) {
    std::string bytes;
    bytes.reserve(points.size());
    for (const char32_t point : points)
        bytes += cp1252::FromUnicode(point).value_or('?');
    return bytes;
}

// The phrase box's text as the page holds it, one code point an element.
class PagePhrase {
  public:
    PagePhrase();
    ~PagePhrase() { std::free(m_points); }
    PagePhrase(const PagePhrase &) = delete;
    PagePhrase &operator=(const PagePhrase &) = delete;
    std::u32string_view points() const { return {m_points, m_count}; }

  private:
    char32_t *m_points = nullptr;
    std::size_t m_count = 0;
};

} // namespace

// What the engine asks of the page (the page's script holds the other side). Texts go as code points. The
// bodies are JavaScript, which clang-format would take for C++.
// clang-format off
EM_JS(void, PageSetText, (const char *element, const char32_t *points, int count), {
    Module.kwirpPage.setText(UTF8ToString(element), Module.kwirpPage.text(points, count));
});
EM_JS(int, PageReadPhrase, (char32_t **points), {
    const phrase = Uint32Array.from(Module.kwirpPage.phrase(), (character) => character.codePointAt(0));
    const p = _malloc(phrase.length * 4 + 4);
    HEAPU32.set(phrase, p >> 2);
    HEAPU32[points >> 2] = p;
    return phrase.length;
});
EM_JS(void, PageFocusPhrase, (), { Module.kwirpPage.focusPhrase(); });
EM_JS(void, PageReportError, (const char32_t *points, int count), {
    Module.kwirpPage.reportError(Module.kwirpPage.text(points, count));
});
EM_JS(void, PageShowRecalled, (const char32_t *points, int count), {
    Module.kwirpPage.showRecalled(Module.kwirpPage.text(points, count));
});
EM_JS(void, PageAddEntry, (const char *list, const char32_t *points, int count), {
    Module.kwirpPage.addEntry(UTF8ToString(list), Module.kwirpPage.text(points, count));
});
// clang-format on

namespace {

PagePhrase::PagePhrase() {
    const int count = PageReadPhrase(&m_points);
    m_count = static_cast<std::size_t>(count);
}

void SetText(const char *element, std::string_view bytes) {
    const std::u32string text = CodePoints(bytes);
    PageSetText(element, text.data(), static_cast<int>(text.size()));
}

class PageConsole final : public Console {
  public:
    Vocabulary verbList;
    Vocabulary nounList;

    std::string phraseText() const override { return Bytes(PagePhrase().points()); }
    void setPhraseText(std::string_view text) override { SetText("Frase", text); }
    // The page draws once the engine returns: a browser paints between tasks, never inside one.
    void repaintPhrase() override {}
    void focusPhrase() override { PageFocusPhrase(); }
    void setMessage(std::string_view text) override { SetText("Mensag", text); }
    void repaintMessage() override {}
    void setFileLabel(std::string_view text) override { SetText("Label2", text); }
    void showScript(const std::vector<std::string> &lines) override {
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += lines[i];
        }
        SetText("Memo1", text);
    }
    const Vocabulary &verbs() const override { return verbList; }
    const Vocabulary &nouns() const override { return nounList; }
    void reportError(std::string_view text) override {
        const std::u32string shown = CodePoints(text);
        PageReportError(shown.data(), static_cast<int>(shown.size()));
    }
};

PageConsole &ThePage() {
    static PageConsole page;
    return page;
}

// The adventure's response files: the page has no file system, and carries them inside it.
FilesInMemory &TheFiles() {
    static FilesInMemory files;
    return files;
}

CommandCycle &TheCycle() {
    static CommandCycle cycle(ThePage(), TheFiles());
    return cycle;
}

PhraseHistory &TheHistory() {
    static PhraseHistory history;
    return history;
}

} // namespace

extern "C" {

// Holds the `length` bytes at `bytes` as the response file whose name is the `nameLength` bytes at `name`, in
// place of any file by that name: the next command that names it reads these bytes, as it would read a file
// written into the adventure's folder. The page hands its files over as it opens; a page may change them at
// any time between two calls into the engine.
EMSCRIPTEN_KEEPALIVE void kwirp_set_file(const char *name, int nameLength, const char *bytes, int length) {
    TheFiles().set(std::string(name, static_cast<std::size_t>(nameLength)),
                   std::string(bytes, static_cast<std::size_t>(length)));
}

// Forgets the response file by that name, as if it were deleted from the folder: returns 1 when there was
// one, 0 when there was none.
EMSCRIPTEN_KEEPALIVE int kwirp_remove_file(const char *name, int nameLength) {
    return TheFiles().remove(std::string_view(name, static_cast<std::size_t>(nameLength))) ? 1 : 0;
}

// One vocabulary entry of the page's form, in Windows-1252: list 0 is Verbos, 1 is Palavs.
EMSCRIPTEN_KEEPALIVE void kwirp_add_entry(int list, const char *bytes, int length) {
    const std::string entry(bytes, static_cast<std::size_t>(length));
    (list == 0 ? ThePage().verbList : ThePage().nounList).push_back(entry);
    const std::u32string shown = CodePoints(entry);
    PageAddEntry(list == 0 ? "Verbos" : "Palavs", shown.data(), static_cast<int>(shown.size()));
}

// A character typed into Frase, as a Unicode code point: returns what the box takes instead. Enter (13)
// remembers the phrase, as the command will read it, and runs the command. A character outside the code page
// passes untouched, as in the window, and reads as '?'.
EMSCRIPTEN_KEEPALIVE std::int32_t kwirp_type(std::int32_t codePoint) {
    if (codePoint == EnterKey)
        TheHistory().add(Trim(PagePhrase().points()));
    const auto typed = cp1252::FromUnicode(static_cast<char32_t>(codePoint));
    if (codePoint < 0 || !typed)
        return codePoint;
    return static_cast<std::int32_t>(cp1252::ToUnicode(TheCycle().TypeCharacterOrRunCommand(*typed)));
}

// Up (older is 1) or Down in Frase: shows the phrase recalled from the history, if there is one.
EMSCRIPTEN_KEEPALIVE void kwirp_recall(int older) {
    const std::optional<std::u32string> phrase =
        older != 0 ? TheHistory().older(PagePhrase().points()) : TheHistory().newer();
    if (phrase)
        PageShowRecalled(phrase->data(), static_cast<int>(phrase->size()));
}
}
