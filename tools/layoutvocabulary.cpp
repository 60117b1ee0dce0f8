/*
 * Reads the verb and noun lists out of a Qt Designer form in one forward pass over its text,
 * without building a tree. FormReader moves a position and a line count through the text and keeps
 * a stack of the open elements; an element gets a role from its own name and its parent's role,
 * and that role decides whether its text becomes a list entry. Anything malformed ends the pass
 * with a ToolError that names the source and line. The free functions at the end run a reader over
 * a given form or the embedded one and strip the entries down to their texts.
 */
#include "layoutvocabulary.h"

#include "toolerror.h"
#include "utf8.h"

#include <algorithm>
#include <charconv>

namespace kwirp {

// The window's form, embedded at build time.
extern const char BuiltInFormText[];
// Passed along with the text, so the form is not measured by looking for a terminating NUL.
extern const std::size_t BuiltInFormSize;
extern const char BuiltInFormSource[];

namespace {

// Just enough XML for a Designer form: elements, attributes, text, character references, comments,
// processing instructions, CDATA and a DOCTYPE without an internal subset.
class FormReader {
public:
    // Both the text and the source name are only referred to, so they must outlive the reader. The
    // results hold their own copies.
    FormReader(std::string_view text, const std::string &source) : m_text(text), m_source(source) {}

    // Meant for one call per reader, since position, line and stack are not reset. Every turn of
    // the loop consumes at least one character or throws, which is what makes it end.
    VocabularyLists read() {
        VocabularyLists lists;
        lists.source = m_source;
        while (m_pos < m_text.size()) {
            if (m_text[m_pos] == '<')
                readMarkup(lists);
            else
                readText();
        }
        if (!m_open.empty())
            fail("the text ends inside <" + m_open.back().name + ">");
        // A list that is present but has no items passes; only a missing widget is an error. Hence
        // the flags rather than a test for empty vectors.
        if (!m_sawVerbs)
            throw ToolError(m_source + " has no verb list: no widget in it is named Verbos.");
        if (!m_sawNouns)
            throw ToolError(m_source + " has no noun list: no widget in it is named Palavs.");
        return lists;
    }

private:
    // The roles form a chain: a List widget, an Item directly in it, the item's TextProperty, and
    // the String in that. Each link needs the previous one as its direct parent, so `<widget
    // name="Verbos"><item><property name="text"><string>abrir</string>` yields the entry abrir,
    // while a string under another property is passed over.
    enum class Role { Other, List, Item, TextProperty, String };
    struct Element {
        std::string name;
        Role role = Role::Other;
        std::vector<ListEntry> *list = nullptr; // the list an item, its text and its string belong to
    };

    [[noreturn]] void fail(const std::string &what) const {
        throw ToolError(m_source + ":" + std::to_string(m_line) +
                        ": this is not a form that can be read: " + what + ".");
    }

    bool startsWith(std::string_view prefix) const { return m_text.substr(m_pos).starts_with(prefix); }

    // Moves to just after `end`, counting the lines passed; returns what stood before it.
    std::string_view skipPast(std::string_view end, const char *what) {
        // Lines are counted only once the end is found, so the error for an unclosed piece names
        // the line where the search began.
        const std::size_t at = m_text.find(end, m_pos);
        if (at == std::string_view::npos)
            fail(std::string("a ") + what + " is never closed");
        const std::string_view skipped = m_text.substr(m_pos, at - m_pos);
        m_line += static_cast<int>(std::count(skipped.begin(), skipped.end(), '\n'));
        m_pos = at + end.size();
        return skipped;
    }

    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' ||
                                         m_text[m_pos] == '\r' || m_text[m_pos] == '\n')) {
            if (m_text[m_pos] == '\n')
                ++m_line;
            ++m_pos;
        }
    }

    // Returns a view into the form's text and stops at white space or at any character that has a
    // meaning in a tag. An empty name is refused.
    std::string_view readName() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() &&
               std::string_view(" \t\r\n/>=<\"'").find(m_text[m_pos]) == std::string_view::npos)
            ++m_pos;
        if (m_pos == start)
            fail("a tag has no name");
        return m_text.substr(start, m_pos - start);
    }

    // Character and entity references replaced, in UTF-8.
    std::string decode(std::string_view raw) const {
        std::string out;
        out.reserve(raw.size());
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                out += raw[i];
                continue;
            }
            // The reference runs to the next semicolon: for `a&lt;b`, i is 1 and end is 4, the
            // name is `lt`, and i = end lets the loop go on at b. Callers have already advanced
            // m_line, so a bad reference is reported at the line where its text or value ends.
            const std::size_t end = raw.find(';', i);
            if (end == std::string_view::npos)
                fail("an & is not followed by a name and a ;");
            const std::string_view name = raw.substr(i + 1, end - i - 1);
            if (name == "lt")
                out += '<';
            else if (name == "gt")
                out += '>';
            else if (name == "amp")
                out += '&';
            else if (name == "quot")
                out += '"';
            else if (name == "apos")
                out += '\'';
            else if (name.starts_with('#'))
                AppendUtf8(out, characterReference(name.substr(1)));
            else
                fail("&" + std::string(name) + "; is not a character XML knows");
            i = end;
        }
        return out;
    }

    // Takes what stands between `&#` and `;`: both `233` and `xE9` give U+00E9.
    char32_t characterReference(std::string_view number) const {
        const bool hex = number.starts_with('x');
        if (hex)
            number.remove_prefix(1);
        std::uint32_t value = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), value, hex ? 16 : 10);
        // from_chars stops quietly at the first character that is no digit, so end must be the end
        // of the number; overflow arrives as an error. Zero, surrogates and values above U+10FFFF
        // are refused, which keeps AppendUtf8 within its range.
        if (number.empty() || error != std::errc() || end != number.data() + number.size() || value == 0 ||
            value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            fail("&#" + std::string(hex ? "x" : "") + std::string(number) + "; is not a character");
        return value;
    }

    void readText() {
        const std::size_t start = m_pos;
        // find gives npos when no tag follows, and min turns that into the end of the text.
        const std::size_t end = std::min(m_text.find('<', m_pos), m_text.size());
        const std::string_view raw = m_text.substr(start, end - start);
        m_line += static_cast<int>(std::count(raw.begin(), raw.end(), '\n'));
        m_pos = end;
        // Decoded before its role is looked at, so a bad reference fails the form even in text
        // that is then dropped.
        const std::string text = decode(raw);
        if (!m_open.empty() && m_open.back().role == Role::String)
            m_collected += text;
    }

    void readMarkup(VocabularyLists &lists) {
        // The order matters: comments and CDATA sections also begin with `<!`, and the declaration
        // branch would end them at their first `>`.
        if (startsWith("<!--")) {
            // Steps over the opening first, so that its own dashes cannot count as part of the
            // closing `-->`.
            m_pos += 4;
            skipPast("-->", "comment");
        } else if (startsWith("<![CDATA[")) {
            m_pos += 9;
            // CDATA is taken as it stands, with no references decoded. It adds to m_collected, so
            // a string may mix it with ordinary text.
            const std::string_view data = skipPast("]]>", "CDATA section");
            if (!m_open.empty() && m_open.back().role == Role::String)
                m_collected += data;
        } else if (startsWith("<?")) {
            skipPast("?>", "processing instruction");
        } else if (startsWith("<!")) {
            skipPast(">", "declaration");
        } else if (startsWith("</")) {
            m_pos += 2;
            const std::string_view name = readName();
            skipSpace();
            if (!startsWith(">"))
                fail("</" + std::string(name) + " is not closed by >");
            ++m_pos;
            if (m_open.empty() || m_open.back().name != name)
                fail("</" + std::string(name) + "> closes " +
                     (m_open.empty() ? std::string("nothing") : "<" + m_open.back().name + ">"));
            // Must come before pop_back, because close() works on the top of the stack.
            close();
            m_open.pop_back();
        } else {
            readStartTag(lists);
        }
    }

    void readStartTag(VocabularyLists &lists) {
        // Kept from before the attributes are read, since a tag may span several lines and an
        // entry is to point at its start.
        const int line = m_line;
        ++m_pos;
        Element element{std::string(readName())};
        std::string nameAttribute;
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size())
                fail("<" + element.name + " is never closed by >");
            if (m_text[m_pos] == '>' || startsWith("/>"))
                break;
            const std::string_view attribute = readName();
            skipSpace();
            if (!startsWith("="))
                fail("the attribute " + std::string(attribute) + " of <" + element.name + "> has no value");
            ++m_pos;
            skipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                fail("the value of " + std::string(attribute) + " is not in quotes");
            // The opening quote, made a C string so that skipPast looks for the same kind; the
            // other kind may stand inside the value.
            const char quote[2] = {m_text[m_pos++], '\0'};
            const std::string value = decode(skipPast(quote, "quoted value"));
            if (attribute == "name")
                nameAttribute = value;
        }
        const bool empty = startsWith("/>");
        m_pos += empty ? 2 : 1;

        // Points into m_open, so it may be used only until the push_back below, which can move the
        // elements.
        const Element *parent = m_open.empty() ? nullptr : &m_open.back();
        const Role parentRole = parent != nullptr ? parent->role : Role::Other;
        if (element.name == "widget" && (nameAttribute == "Verbos" || nameAttribute == "Palavs")) {
            element.role = Role::List;
            // Points at the vector, not at an entry, so it stays good while the list grows. A
            // second widget of the same name adds to the same list.
            element.list = nameAttribute == "Verbos" ? &lists.verbs : &lists.nouns;
            (nameAttribute == "Verbos" ? m_sawVerbs : m_sawNouns) = true;
        } else if (element.name == "item" && parentRole == Role::List) {
            element.role = Role::Item;
            element.list = parent->list;
            // Qt makes an item without a text property an empty entry, which still takes a code.
            element.list->push_back(ListEntry{{}, line, false});
        } else if (element.name == "property" && parentRole == Role::Item && nameAttribute == "text") {
            element.role = Role::TextProperty;
            element.list = parent->list;
        } else if (element.name == "string" && parentRole == Role::TextProperty) {
            element.role = Role::String;
            element.list = parent->list;
            // The item has already pushed its entry, so back() is that item's. Its line now
            // becomes the string's.
            element.list->back().line = line;
            m_collected.clear();
        }
        m_open.push_back(std::move(element));
        // An element such as `<string/>` gets no end tag, so it is closed here; its entry ends up
        // with empty text.
        if (empty) {
            close();
            m_open.pop_back();
        }
    }

    // Ends the element on top: a string's text becomes its entry.
    void close() {
        const Element &element = m_open.back();
        if (element.role != Role::String)
            return;
        ListEntry &entry = element.list->back();
        entry.text = Utf8ToCp1252(m_collected);
        entry.unconvertible = std::count(entry.text.begin(), entry.text.end(), '?') !=
                              std::count(m_collected.begin(), m_collected.end(), '?');
    }

    std::string_view m_text;
    const std::string &m_source;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::vector<Element> m_open;
    // Text of the string element now open, gathered in pieces because a comment or a CDATA section
    // may split it.
    std::string m_collected;
    bool m_sawVerbs = false;
    bool m_sawNouns = false;
};

} // namespace

// Keeps order and empty entries, so each text has the same index as its ListEntry.
Vocabulary EntryTexts(const std::vector<ListEntry> &entries) {
    Vocabulary texts;
    texts.reserve(entries.size());
    for (const ListEntry &entry : entries)
        texts.push_back(entry.text);
    return texts;
}

Vocabulary VocabularyLists::verbEntries() const {
    return EntryTexts(verbs);
}

Vocabulary VocabularyLists::nounEntries() const {
    return EntryTexts(nouns);
}

VocabularyLists ReadLayoutVocabulary(std::string_view form, const std::string &source) {
    return FormReader(form, source).read();
}

// Parses the embedded form anew on each call.
VocabularyLists BuiltInVocabulary() {
    return ReadLayoutVocabulary(std::string_view(BuiltInFormText, BuiltInFormSize), BuiltInFormSource);
}

} // namespace kwirp
