/*
 * Turns the bytes of a .mo file into a sorted table of messages and answers lookups from it. The
 * MessageCatalogue constructor checks the tables and every string before it keeps them, then reads
 * the header entry for the character set and the plural rule. PluralRule::Parse compiles that rule
 * into a flat vector of nodes, which operator() walks from the root for each count. Find and
 * FindPlural share the binary search in Lookup and return views into the bytes the catalogue
 * holds. The Translate functions copy those views into strings and fall back on the caller's text.
 */
#include "catalogue.h"

#include <algorithm>
#include <utility>

namespace kwirp {

// Precedence climbing over gettext's grammar: ?: (right to left) below || below && below == != below
// < > <= >= below + - below * / %, each of those left to right, and ! above all.
class PluralRule::Parser {
  public:
    explicit Parser(std::string_view text) : m_text(text) {}

    // Parses the whole text, so anything left over refuses the rule: "n > 1 )" stops at the
    // parenthesis and gives nothing. Operands are added before their operator, which leaves the
    // root last, where operator() looks for it.
    std::optional<std::vector<Node>> Rule() {
        const auto root = Expression(0);
        if (!root || Peek() != End)
            return std::nullopt;
        // The nodes are moved out, so a parser is good for one call.
        return std::move(m_nodes);
    }

  private:
    // A language's rule has a few dozen nodes and a few levels of parentheses; a text far beyond that is not
    // one, and is refused before its recursion could run deep.
    static constexpr std::size_t MostNodes = 512;
    // Counted in Expression and Unary. Binary only passes the depth on, as its first step is a
    // call to Unary, which checks it.
    static constexpr int DeepestNesting = 64;
    static constexpr char End = '\0';

    // The next token's first character (End at the end of the expression), after blanks.
    char Peek() {
        // Moves m_at past the blanks for good: Next, BinaryOperator and Unary read the text at
        // m_at right after this call and rely on it.
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\t'))
            ++m_at;
        // The end is not stepped over, so every later call gives End again.
        if (m_at == m_text.size() || m_text[m_at] == ';' || m_text[m_at] == '\n' || m_text[m_at] == '\0')
            return End;
        return m_text[m_at];
    }
    // Takes the token only if it is next; on a mismatch nothing but blanks is consumed, and the
    // caller may try something else.
    bool Next(std::string_view token) {
        if (Peek() == End || m_text.substr(m_at, token.size()) != token)
            return false;
        m_at += token.size();
        return true;
    }

    // Gives the index of the new node, which its parent stores. Operands therefore have lower
    // indexes than their operator, and Evaluate cannot loop.
    std::optional<std::uint32_t> Add(Node node) {
        if (m_nodes.size() == MostNodes)
            return std::nullopt;
        m_nodes.push_back(node);
        return static_cast<std::uint32_t>(m_nodes.size() - 1);
    }

    // The binary operator next in the text, of at least `lowest` precedence, taken from the text.
    std::optional<std::pair<Operation, int>> BinaryOperator(int lowest) {
        static constexpr std::pair<std::string_view, std::pair<Operation, int>> Operators[] = {
            // Two characters before the one that starts them.
            {"||", {Operation::Or, 1}},          {"&&", {Operation::And, 2}},
            {"==", {Operation::Equal, 3}},       {"!=", {Operation::NotEqual, 3}},
            {"<=", {Operation::LessOrEqual, 4}}, {">=", {Operation::GreaterOrEqual, 4}},
            {"<", {Operation::Less, 4}},         {">", {Operation::Greater, 4}},
            {"+", {Operation::Add, 5}},          {"-", {Operation::Subtract, 5}},
            {"*", {Operation::Multiply, 6}},     {"/", {Operation::Divide, 6}},
            {"%", {Operation::Remainder, 6}},
        };
        if (Peek() == End)
            return std::nullopt;
        for (const auto &[token, operation] : Operators) {
            if (m_text.substr(m_at, token.size()) == token) {
                // An operator that binds too loosely stays in the text for an outer Binary call.
                // In "n*2+1" the right side of * asks for precedence 7, meets + at 5 and ends with
                // 2.
                if (operation.second < lowest)
                    return std::nullopt;
                m_at += token.size();
                return operation;
            }
        }
        // No operator is not an error here: a ')', '?' or ':' ends the operand, and the caller
        // decides whether it belongs there.
        return std::nullopt;
    }

    // Each branch is a full Expression, which makes ?: group to the right: "a ? b : c ? d : e"
    // puts the second choice in the third operand of the first.
    std::optional<std::uint32_t> Expression(int depth) {
        if (depth > DeepestNesting)
            return std::nullopt;
        // Without a '?' the condition is the whole expression; a failed one is passed on empty by
        // the same return.
        const auto condition = Binary(1, depth);
        if (!condition || !Next("?"))
            return condition;
        const auto chosen = Expression(depth + 1);
        if (!chosen || !Next(":"))
            return std::nullopt;
        const auto otherwise = Expression(depth + 1);
        if (!otherwise)
            return std::nullopt;
        return Add({Operation::Choose, 0, *condition, *chosen, *otherwise});
    }

    // Reads one operand, then folds in operators of at least `lowest` precedence. For "n%10==1", %
    // takes 10 as its right side, the Remainder node becomes the left side, and == then joins it
    // to 1.
    std::optional<std::uint32_t> Binary(int lowest, int depth) {
        auto left = Unary(depth);
        while (left) {
            const auto operation = BinaryOperator(lowest);
            if (!operation)
                break;
            // One level higher than the operator just taken, so that equals group to the left: in
            // "7-2-1" the right side of the first minus stops at the second, giving (7-2)-1 = 4
            // rather than 6.
            const auto right = Binary(operation->second + 1, depth + 1);
            if (!right)
                return std::nullopt;
            left = Add({operation->first, 0, *left, *right, 0});
        }
        return left;
    }

    std::optional<std::uint32_t> Unary(int depth) {
        if (depth > DeepestNesting)
            return std::nullopt;
        const char next = Peek();
        if (next == '!') {
            if (m_text.substr(m_at, 2) == "!=")
                return std::nullopt;
            ++m_at;
            // The operand comes from Unary, not Binary, so "!n == 0" means (!n) == 0.
            const auto operand = Unary(depth + 1);
            if (!operand)
                return std::nullopt;
            return Add({Operation::Not, 0, *operand, 0, 0});
        }
        if (next == 'n') {
            ++m_at;
            return Add({Operation::N, 0, 0, 0, 0});
        }
        if (next >= '0' && next <= '9') {
            // Unsigned arithmetic: digits beyond its range wrap, as gettext's own do.
            std::uint64_t number = 0;
            // Blanks are not skipped between digits: "1 0" is the number 1 with a stray 0 after
            // it, which Rule refuses.
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                number = number * 10 + static_cast<std::uint64_t>(m_text[m_at++] - '0');
            return Add({Operation::Number, number, 0, 0, 0});
        }
        if (next == '(') {
            ++m_at;
            const auto inner = Expression(depth + 1);
            if (!inner || !Next(")"))
                return std::nullopt;
            // Parentheses make no node of their own; the order of the nodes already holds the
            // grouping.
            return inner;
        }
        return std::nullopt;
    }

    std::string_view m_text;
    // Only moves forward; the parser never goes back over text it has taken.
    std::size_t m_at = 0;
    std::vector<Node> m_nodes;
};

// Laid out as the parser would lay it out: the operands at 0 and 1, the root that refers to them
// at 2.
PluralRule::PluralRule()
    : m_nodes{
          {Operation::N, 0, 0, 0, 0}, {Operation::Number, 1, 0, 0, 0}, {Operation::NotEqual, 0, 0, 1, 0}} {}

std::optional<PluralRule> PluralRule::Parse(std::string_view expression) {
    // The parser only views the expression, and the nodes hold no part of it, so the rule does not
    // depend on the text afterwards.
    auto nodes = Parser(expression).Rule();
    if (!nodes)
        return std::nullopt;
    PluralRule rule;
    rule.m_nodes = std::move(*nodes);
    return rule;
}

// Needs at least one node for size() - 1 to be an index; the default rule has three, and a parsed
// one has at least its root.
std::uint64_t PluralRule::operator()(std::uint64_t n) const {
    return Evaluate(static_cast<std::uint32_t>(m_nodes.size() - 1), n);
}

// Recursion goes to ever lower indexes, so it is at most as deep as there are nodes. The operands
// are lambdas so that &&, || and ?: evaluate only the side they need, as in C.
std::uint64_t PluralRule::Evaluate(std::uint32_t index, std::uint64_t n) const {
    const Node &node = m_nodes[index];
    const auto first = [&] { return Evaluate(node.first, n); };
    const auto second = [&] { return Evaluate(node.second, n); };
    switch (node.operation) {
    case Operation::Number:
        return node.number;
    case Operation::N:
        return n;
    case Operation::Not:
        return first() == 0 ? 1 : 0;
    case Operation::Choose:
        return first() != 0 ? second() : Evaluate(node.third, n);
    case Operation::And:
        return first() != 0 && second() != 0 ? 1 : 0;
    case Operation::Or:
        return first() != 0 || second() != 0 ? 1 : 0;
    default:
        break;
    }
    const std::uint64_t left = first();
    const std::uint64_t right = second();
    switch (node.operation) {
    case Operation::Multiply:
        return left * right;
    case Operation::Divide:
        // Dividing integers by zero is undefined in C++, so the zero is caught here and for the
        // remainder below.
        return right == 0 ? 0 : left / right;
    case Operation::Remainder:
        return right == 0 ? 0 : left % right;
    case Operation::Add:
        return left + right;
    case Operation::Subtract:
        // Wraps below zero: with n = 1, "n-2" is 18446744073709551615, and "n-2 < 0" is false.
        return left - right;
    case Operation::Less:
        return left < right ? 1 : 0;
    case Operation::Greater:
        return left > right ? 1 : 0;
    case Operation::LessOrEqual:
        return left <= right ? 1 : 0;
    case Operation::GreaterOrEqual:
        return left >= right ? 1 : 0;
    case Operation::Equal:
        return left == right ? 1 : 0;
    case Operation::NotEqual:
        return left != right ? 1 : 0;
    default:
        return 0;
    }
}

namespace {

// The first word of a little-endian file. Words are put together low byte first, so a big-endian
// file shows it as 0xde120495.
constexpr std::uint32_t Magic = 0x950412de;

std::uint32_t Swapped(std::uint32_t word) {
    return (word >> 24) | ((word >> 8) & 0xff00U) | ((word << 8) & 0xff0000U) | (word << 24);
}

// The value of a header's field ("Content-Type: text/plain; charset=UTF-8" -> "text/plain; ..."), or
// nothing.
std::optional<std::string_view> HeaderField(std::string_view header, std::string_view name) {
    for (std::size_t line = 0; line < header.size();) {
        std::size_t end = header.find('\n', line);
        if (end == std::string_view::npos)
            end = header.size();
        const std::string_view text = header.substr(line, end - line);
        // The colon must follow the name at once, so a longer field name that starts with this one
        // does not match. The value keeps the blank after the colon.
        if (text.size() > name.size() && text.substr(0, name.size()) == name && text[name.size()] == ':')
            return text.substr(name.size() + 1);
        // After a last line without a break this is one past the size, which ends the loop.
        line = end + 1;
    }
    return std::nullopt;
}

// ASCII letters only, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// The strings are handed out as they are: only a catalogue in UTF-8 (or its ASCII subset) can be.
bool SpeaksUtf8(std::string_view header) {
    const auto type = HeaderField(header, "Content-Type");
    if (!type)
        return true;
    const std::size_t at = type->find("charset=");
    if (at == std::string_view::npos)
        return true;
    std::string_view charset = type->substr(at + 8);
    // Cuts off what follows the name, such as a further parameter or the CR of a CR LF; with none
    // of these, the rest of the value is taken.
    charset = charset.substr(0, charset.find_first_of(" \t;\r"));
    return SameLetters(charset, "UTF-8") || SameLetters(charset, "ASCII") || SameLetters(charset, "US-ASCII");
}

} // namespace

MessageCatalogue::MessageCatalogue(std::string bytes) {
    // Moved to its final place before any view is taken, as the entries will point into it. Each
    // early return below leaves m_entries empty.
    auto held = std::make_shared<const std::string>(std::move(bytes));
    const std::string_view data(*held);
    const std::size_t size = data.size();
    // The seven 32-bit words of the header, which makes the fixed offsets below readable.
    if (size < 28)
        return;
    // Every offset below is checked against the size before it is read, by subtraction, so that no sum can
    // wrap around, on a 32-bit machine either.
    const auto rawWord = [&](std::size_t at) {
        std::uint32_t word = 0;
        // Built byte by byte from the highest, so neither the machine's byte order nor alignment
        // matters. The cast keeps bytes above 0x7f from being sign-extended.
        for (std::size_t i = 4; i > 0; --i)
            word = (word << 8) | static_cast<unsigned char>(data[at + i - 1]);
        return word;
    };
    bool swapped = false;
    if (rawWord(0) != Magic) {
        if (Swapped(rawWord(0)) != Magic)
            return;
        swapped = true;
    }
    const auto word = [&](std::size_t at) -> std::size_t {
        return swapped ? Swapped(rawWord(at)) : rawWord(at);
    };
    // Revision 1 adds strings that differ by system (<PRIu64> and the like) after the tables read here; a
    // message that only they hold stays in English.
    if ((word(4) >> 16) > 1)
        return;
    const std::size_t count = word(8);
    const std::size_t originals = word(12);
    const std::size_t translations = word(16);
    // Each table has 8 bytes per string. With 100 bytes and a table at 28, (100 - 28) / 8 = 9
    // strings fit, and a count of 10 is refused.
    for (const std::size_t table : {originals, translations}) {
        if (table > size || (size - table) / 8 < count)
            return;
    }
    // A string is a length and an offset; its bytes and the NUL after them lie inside the file.
    const auto string = [&](std::size_t table, std::size_t index) -> std::optional<std::string_view> {
        const std::size_t length = word(table + 8 * index);
        const std::size_t offset = word(table + 8 * index + 4);
        // The offset is tested first so that size - offset cannot wrap. An equal length is refused
        // too, as the NUL needs a byte: at offset 90 of 100, the longest string is 9 bytes, its
        // NUL at 99.
        if (offset >= size || length >= size - offset || data[offset + length] != '\0')
            return std::nullopt;
        return data.substr(offset, length);
    };
    std::vector<Entry> entries;
    // The table check bounds count by the file's size, so a false count cannot ask for a huge
    // reservation.
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto original = string(originals, i);
        const auto translation = string(translations, i);
        if (!original || !translation)
            return;
        // Only the singular is kept as the key, while the translation keeps its NULs, at which
        // FindPlural tells the forms apart.
        entries.push_back({original->substr(0, original->find('\0')), *translation});
    }
    // msgfmt sorts them already; a file that is not sorted is still found whole.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.original < b.original; });
    // Reached only when every string has passed. Both members must be set before the call to Find
    // below, which searches m_entries.
    m_entries = std::move(entries);
    m_bytes = std::move(held);

    const std::string_view header = Find("").value_or("");
    if (!SpeaksUtf8(header)) {
        m_entries.clear();
        return;
    }
    // As gettext reads it: "nplurals=" and "plural=" anywhere in the header, English's rule otherwise.
    const std::size_t forms = header.find("nplurals=");
    // Cannot hit "nplurals=" by mistake, as an 's' stands before its equals sign. From here on a
    // return keeps the messages, with the default rule and two forms.
    const std::size_t plural = header.find("plural=");
    if (forms == std::string_view::npos || plural == std::string_view::npos)
        return;
    std::size_t digit = forms + 9;
    while (digit < header.size() &&
           (header[digit] == ' ' || (header[digit] >= '\t' && header[digit] <= '\r')))
        ++digit;
    if (digit == header.size() || header[digit] < '0' || header[digit] > '9')
        return;
    std::uint64_t number = 0;
    for (; digit < header.size() && header[digit] >= '0' && header[digit] <= '9'; ++digit)
        number = number * 10 + static_cast<std::uint64_t>(header[digit] - '0');
    // The rest of the header goes in whole; the parser stops at the ';' or line break that ends
    // the expression.
    auto rule = PluralRule::Parse(header.substr(plural + 7));
    if (!rule)
        return;
    // Set together, and only once the rule has parsed, so that the number of forms always belongs
    // to the rule in use.
    m_forms = number;
    m_plural = std::move(*rule);
}

const MessageCatalogue::Entry *MessageCatalogue::Lookup(std::string_view key) const {
    key = key.substr(0, key.find('\0'));
    // The first entry not less than the key. Of entries with the same original this is the first
    // in the file, since the sort was stable.
    const auto found =
        std::lower_bound(m_entries.begin(), m_entries.end(), key,
                         [](const Entry &entry, std::string_view k) { return entry.original < k; });
    // The search also lands on a neighbour when the key is absent, hence the comparison.
    if (found == m_entries.end() || found->original != key)
        return nullptr;
    return &*found;
}

// The view points into the catalogue's bytes and is good only while this catalogue or a copy of it
// holds them.
std::optional<std::string_view> MessageCatalogue::Find(std::string_view key) const {
    const Entry *entry = Lookup(key);
    if (entry == nullptr)
        return std::nullopt;
    return entry->translation.substr(0, entry->translation.find('\0'));
}

std::optional<std::string_view> MessageCatalogue::FindPlural(std::string_view key,
                                                             std::uint64_t count) const {
    const Entry *entry = Lookup(key);
    if (entry == nullptr)
        return std::nullopt;
    std::uint64_t index = m_plural(count);
    // A rule that names a form beyond nplurals, or beyond the forms the message has, gets the first form.
    if (index >= m_forms)
        index = 0;
    // Walks over one NUL per form: for index 2 in "a", "b", "c" with NULs between them, `at` goes
    // 0, 2, 4 and the result is "c". Running out of forms on the way gives the first.
    const std::string_view forms = entry->translation;
    std::size_t at = 0;
    for (; index > 0; --index) {
        const std::size_t end = forms.find('\0', at);
        if (end == std::string_view::npos || end + 1 >= forms.size())
            return forms.substr(0, forms.find('\0'));
        at = end + 1;
    }
    // In the last form no NUL is found, and the oversized length is cut to the end by substr.
    return forms.substr(at, forms.find('\0', at) - at);
}

namespace {

std::string UpToNul(std::string_view text) {
    return std::string(text.substr(0, text.find('\0')));
}

} // namespace

std::string Translate(const MessageCatalogue &catalogue, std::string_view text) {
    return UpToNul(catalogue.Find(text).value_or(text));
}

std::string TranslatePlural(const MessageCatalogue &catalogue, std::string_view one, std::string_view many,
                            std::uint64_t count) {
    // Looked up by the singular alone, as that is all an entry's key holds.
    if (const auto form = catalogue.FindPlural(one, count))
        return std::string(*form);
    // Without a translation the choice follows English, whatever rule the catalogue has: 1 takes
    // `one`, and 0 or 2 takes `many`.
    return UpToNul(count == 1 ? one : many);
}

std::string TranslateInContext(const MessageCatalogue &catalogue, std::string_view context,
                               std::string_view text) {
    const std::string key = std::string(context) + '\004' + std::string(text);
    if (const auto translated = catalogue.Find(key))
        return std::string(*translated);
    // Falls back on the text alone, so that the context and its separator never reach the user.
    return std::string(text);
}

} // namespace kwirp
