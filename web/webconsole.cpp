// The browser edition's engine: the command cycle over a Console whose elements are the page's. The page's
// script only moves events and text: every rule, and the conversion between the game's Windows-1252 bytes
// and the page's Unicode, stays here, on the same sources the window links.
#include "commandcycle.h"
#include "console.h"
#include "cp1252table.h"
#include "text.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kwirp;

// Windows-1252 bytes as the page's UTF-8.
std::string ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        const char32_t c = cp1252::ToUnicode(byte);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The page's UTF-8 as Windows-1252: a character the code page cannot hold becomes '?', one per character,
// as the window reads its box.
std::string FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        std::size_t used = 1;
        for (; used < length && i + used < text.size(); ++used) {
            const auto next = static_cast<unsigned char>(text[i + used]);
            if ((next & 0xC0) != 0x80)
                break;
            c = (c << 6) | (next & 0x3F);
        }
        if (used < length || (lead >= 0x80 && lead < 0xC0))
            c = 0xFFFD; // the browser hands over well-formed text; anything else is no code-page character
        out += cp1252::FromUnicode(c).value_or('?');
        i += used;
    }
    return out;
}

} // namespace

// What the engine asks of the page (web/page.js holds the other side).
EM_JS(void, PageSetText, (const char *element, const char *text, int length), {
    Module.kwirpPage.setText(UTF8ToString(element), Module.kwirpPage.decode(text, length));
});
EM_JS(int, PagePhrase, (char **text), {
    const bytes = new TextEncoder().encode(Module.kwirpPage.phrase());
    const p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAPU32[text >> 2] = p;
    return bytes.length;
});
EM_JS(void, PageFocusPhrase, (), { Module.kwirpPage.focusPhrase(); });
EM_JS(void, PageReportError, (const char *text, int length), {
    Module.kwirpPage.reportError(Module.kwirpPage.decode(text, length));
});
EM_JS(void, PageRemember, (const char *text, int length), {
    Module.kwirpPage.remember(Module.kwirpPage.decode(text, length));
});
EM_JS(void, PageAddEntry, (const char *list, const char *text, int length), {
    Module.kwirpPage.addEntry(UTF8ToString(list), Module.kwirpPage.decode(text, length));
});

namespace {

void SetText(const char *element, std::string_view bytes) {
    const std::string text = ToUtf8(bytes);
    PageSetText(element, text.data(), static_cast<int>(text.size()));
}

class PageConsole final : public Console {
public:
    Vocabulary verbList;
    Vocabulary nounList;

    std::string phraseText() const override {
        char *text = nullptr;
        const int length = PagePhrase(&text);
        std::string bytes = FromUtf8(std::string_view(text, static_cast<std::size_t>(length)));
        std::free(text);
        return bytes;
    }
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
        const std::string shown = ToUtf8(text);
        PageReportError(shown.data(), static_cast<int>(shown.size()));
    }
};

PageConsole &ThePage() {
    static PageConsole page;
    return page;
}

CommandCycle &TheCycle() {
    static CommandCycle cycle(ThePage());
    return cycle;
}

} // namespace

extern "C" {

// One vocabulary entry of the page's form, in Windows-1252: list 0 is Verbos, 1 is Palavs.
EMSCRIPTEN_KEEPALIVE void kwirp_add_entry(int list, const char *bytes, int length) {
    const std::string entry(bytes, static_cast<std::size_t>(length));
    (list == 0 ? ThePage().verbList : ThePage().nounList).push_back(entry);
    const std::string shown = ToUtf8(entry);
    PageAddEntry(list == 0 ? "Verbos" : "Palavs", shown.data(), static_cast<int>(shown.size()));
}

// A character typed into Frase, as a Unicode code point: returns what the box takes instead. Enter (13) runs
// a command. A character outside the code page passes untouched, as in the window, and reads as '?'.
EMSCRIPTEN_KEEPALIVE std::int32_t kwirp_type(std::int32_t codePoint) {
    if (codePoint == EnterKey) {
        // The phrase goes into the page's history trimmed as the window trims it, characters outside the
        // code page kept: in UTF-8 every byte of such a character is above 32, so Trim leaves them whole.
        char *text = nullptr;
        const int length = PagePhrase(&text);
        const std::string_view phrase = Trim(std::string_view(text, static_cast<std::size_t>(length)));
        PageRemember(phrase.data(), static_cast<int>(phrase.size()));
        std::free(text);
    }
    const auto typed = cp1252::FromUnicode(static_cast<char32_t>(codePoint));
    if (codePoint < 0 || !typed)
        return codePoint;
    return static_cast<std::int32_t>(cp1252::ToUnicode(TheCycle().TypeCharacter(*typed)));
}

}
