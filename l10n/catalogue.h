// A compiled message catalogue (the .mo file msgfmt makes) read without libintl, for builds whose C library
// has no gettext (the browser's). It answers as glibc's gettext answers from the same file, and a file it
// cannot trust whole answers nothing, so that the messages stay in English rather than break.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kwirp {

// The rule that picks a plural form, from the Plural-Forms line of a catalogue's header: gettext's C-like
// expression of n (integers, n, ! * / % + - < > <= >= == != && || ?: and parentheses), in unsigned 64-bit
// arithmetic, a division by zero giving 0.
class PluralRule {
  public:
    // The rule of a catalogue without one, English's: n != 1.
    PluralRule();

    // The rule an expression such as "(n > 1)" writes, ended by the end of the text, a ';' or a line break;
    // nothing for text that is not such an expression, or one nested too deep to be a language's.
    static std::optional<PluralRule> Parse(std::string_view expression);
    // The index of the plural form that suits the count n.
    std::uint64_t operator()(std::uint64_t n) const;

  private:
    enum class Operation : std::uint8_t {
        Number,
        N,
        Not,
        Multiply,
        Divide,
        Remainder,
        Add,
        Subtract,
        Less,
        Greater,
        LessOrEqual,
        GreaterOrEqual,
        Equal,
        NotEqual,
        And,
        Or,
        Choose
    };
    // An operation on the nodes before it: `first`, `second`, and `third` for Choose.
    struct Node {
        Operation operation = Operation::Number;
        std::uint64_t number = 0;
        std::uint32_t first = 0, second = 0, third = 0;
    };
    class Parser;
    std::uint64_t Evaluate(std::uint32_t node, std::uint64_t n) const;

    std::vector<Node> m_nodes; // the root last
};

class MessageCatalogue {
  public:
    // A catalogue without messages: everything stays in English.
    MessageCatalogue() = default;
    // The catalogue in the bytes of a .mo file, in either byte order. Bytes that are not a whole catalogue
    // (another file, a truncated one, a table or a string beyond the end, a character set other than UTF-8)
    // give the empty catalogue.
    explicit MessageCatalogue(std::string bytes);

    bool empty() const { return m_entries.empty(); }

    // The translation of a message (a message with a context is the context, EOT, then the message), its
    // first form where it has plural forms; nothing where the catalogue has none. A key ends at a NUL, as
    // the C strings of gettext's do.
    std::optional<std::string_view> Find(std::string_view key) const;
    // The plural form of a message's translation that suits `count`, by the catalogue's Plural-Forms.
    std::optional<std::string_view> FindPlural(std::string_view key, std::uint64_t count) const;

  private:
    struct Entry {
        std::string_view original;    // up to its first NUL: a plural message's singular
        std::string_view translation; // every form, NUL between them
    };
    const Entry *Lookup(std::string_view key) const;

    // Held on the heap, so that the entries' views stay on the bytes when the catalogue moves.
    std::shared_ptr<const std::string> m_bytes;
    std::vector<Entry> m_entries; // by original, in byte order
    PluralRule m_plural;
    std::uint64_t m_forms = 2;
};

// As gettext answers from a catalogue: a message the catalogue lacks is its English text, up to a NUL as a C
// string ends; a message with a context is looked up as gettext's pgettext looks it up.
std::string Translate(const MessageCatalogue &catalogue, std::string_view text);
std::string TranslatePlural(const MessageCatalogue &catalogue, std::string_view one, std::string_view many,
                            std::uint64_t count);
std::string TranslateInContext(const MessageCatalogue &catalogue, std::string_view context,
                               std::string_view text);

} // namespace kwirp
