/*
 * Turns the verb and noun lists into findings about words that a player's phrase can't reach or
 * can reach wrongly. Each list gets its own ListChecker, and both append to one vector, verbs
 * first. An entry's colons are tested first, then each distinct word in it passes through lookup,
 * typing and accents, in that order; a word that another entry answers stops at the lookup. The
 * accent test compares a word with spellings remembered from entries already visited, so the
 * entries must be walked in list order.
 */
#include "vocabularycheck.h"

#include "textencoding.h"
#include "translation.h"

#include <array>
#include <map>
#include <set>

namespace kwirp {
namespace {

// The accented letters of Windows-1252 and the plain letters they fold to, so that two words that differ
// only by accents fold to the same text.
struct AccentedRange {
    // Both ends belong to the range, so a single letter has the same value twice.
    unsigned first;
    unsigned last;
    char plain;
};
// Capitals and small letters fold apart, so a difference of case survives the folding. Codes
// between the ranges, such as 0xC6 and 0xD7, are left out and stay as they are.
constexpr std::array<AccentedRange, 24> AccentedLetters{{
    {0xC0, 0xC5, 'A'}, {0xC7, 0xC7, 'C'}, {0xC8, 0xCB, 'E'}, {0xCC, 0xCF, 'I'}, {0xD1, 0xD1, 'N'},
    {0xD2, 0xD6, 'O'}, {0xD8, 0xD8, 'O'}, {0xD9, 0xDC, 'U'}, {0xDD, 0xDD, 'Y'}, {0x9F, 0x9F, 'Y'},
    {0x8A, 0x8A, 'S'}, {0x8E, 0x8E, 'Z'}, {0xE0, 0xE5, 'a'}, {0xE7, 0xE7, 'c'}, {0xE8, 0xEB, 'e'},
    {0xEC, 0xEF, 'i'}, {0xF1, 0xF1, 'n'}, {0xF2, 0xF6, 'o'}, {0xF8, 0xF8, 'o'}, {0xF9, 0xFC, 'u'},
    {0xFD, 0xFD, 'y'}, {0xFF, 0xFF, 'y'}, {0x9A, 0x9A, 's'}, {0x9E, 0x9E, 'z'},
}};

constexpr std::array<char, 256> MakeAccentFolding() {
    std::array<char, 256> table{};
    // Every byte first maps to itself; the ranges must be written after this, or it would undo
    // them.
    for (unsigned i = 0; i < table.size(); ++i)
        table[i] = static_cast<char>(i);
    for (const AccentedRange &range : AccentedLetters) {
        // The counter is wider than a byte because a range may end at 0xFF: it has to reach 0x100
        // for the loop to stop.
        for (unsigned c = range.first; c <= range.last; ++c)
            table[c] = range.plain;
    }
    return table;
}

constexpr std::array<char, 256> AccentFolding = MakeAccentFolding();

std::string FoldAccents(std::string_view word) {
    std::string folded(word);
    // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
    for (char &c : folded)
        c = AccentFolding[static_cast<unsigned char>(c)];
    return folded;
}

class ListChecker {
  public:
    // The entries, the source name and the findings are held by reference and must outlive the
    // checker.
    ListChecker(const std::vector<ListEntry> &entries, std::string_view kind, const std::string &source,
                std::vector<Finding> &findings)
        : m_entries(entries), m_texts(EntryTexts(entries)), m_kind(kind), m_source(source),
          m_findings(findings) {}

    void run() {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            checkEntry(i);
    }

  private:
    // "verb entry 2", which every finding begins with.
    std::string entryName(std::size_t number) const {
        return Format(m_kind == "verb" ? Tr("verb entry %s") : Tr("noun entry %s"), {std::to_string(number)});
    }

    // `index` counts from 0 and the printed number from 1: index 1 is reported as entry 2, the
    // same number as the word's code.
    void report(std::size_t index, Severity severity, const std::string &what) {
        m_findings.push_back({m_source, m_entries[index].line, severity, entryName(index + 1) + " " + what});
    }

    void checkEntry(std::size_t index) {
        const std::string &text = m_entries[index].text;
        if (m_entries[index].unconvertible)
            report(
                index, Severity::Warning,
                Format(Tr("%s holds characters that Windows-1252 cannot hold; the window reads each of them "
                          "as ?"),
                       {Quote(text)}));
        checkColons(index, text);

        // A word repeated within one entry, as in :PEGA:PEGA:, is checked once and so reported
        // once.
        std::set<std::string_view> seen;
        for (const std::string_view word : MatchableWords(text)) {
            if (seen.insert(word).second)
                checkWord(index, word);
        }
    }

    void checkColons(std::size_t index, const std::string &text) {
        // Also true of an empty text, so everything below can count on at least one character that
        // is no colon.
        if (text.find_first_not_of(':') == std::string::npos) {
            report(index, Severity::Warning,
                   Format(Tr("holds no word, so code %s is never given"), {std::to_string(index + 1)}));
            return;
        }
        const std::size_t first = text.find(':');
        // Without this return both tests below would report the same word again.
        if (first == std::string::npos) {
            report(index, Severity::Error,
                   Format(Tr("%s has no colons, but a word must stand between two, as in :%s:, so it never "
                             "matches"),
                          {Quote(text), Cp1252ToUtf8(text)}));
            return;
        }
        // The two ends are tested independently, so A:B gets two findings, one for A and one for
        // B.
        if (first != 0)
            report(index, Severity::Error,
                   Format(Tr("%s does not start with a colon, so its first word %s never matches"),
                          {Quote(text), Quote(std::string_view(text).substr(0, first))}));
        const std::size_t last = text.rfind(':');
        // In :PEGA:PEGUE the last colon is at 5 and the text ends at 10, so PEGUE, from 6 on, is
        // the word reported. The subtraction cannot wrap, since an empty text has already
        // returned.
        if (last != text.size() - 1)
            report(index, Severity::Error,
                   Format(Tr("%s does not end with a colon, so its last word %s never matches"),
                          {Quote(text), Quote(std::string_view(text).substr(last + 1))}));
    }

    void checkWord(std::size_t index, std::string_view word) {
        const auto code = static_cast<WordCode>(index + 1);
        // The whole list is searched, not just this entry. With :PEGUE: as entry 1 and
        // :PEGUE:PEGA: as entry 2, PEGUE gives 1 while entry 2 is checked and is reported, but
        // PEGA gives 2 and goes on to the other checks.
        const WordCode first = LookupWord(word, m_texts);
        if (first != code) {
            report(
                index, Severity::Error,
                // TRANSLATORS: %2$s is the earlier entry, such as "verb entry 1".
                Format(
                    Tr("holds %1$s, which %2$s holds before it, so %1$s always gives code %3$s, never %4$s"),
                    {Quote(word), entryName(static_cast<std::size_t>(first)), std::to_string(first),
                     std::to_string(code)}));
            return;
        }
        checkTyping(index, word);

        // try_emplace leaves a spelling already stored untouched, so later words are compared with
        // the first one met. MAÇÃ in entry 1 and MACA in entry 3 both fold to MACA, and entry 3
        // gets the warning.
        const auto [earlier, added] =
            m_folded.try_emplace(FoldAccents(word), FirstSpelling{std::string(word), index});
        // Two spellings within one entry are no problem, as both give the same code.
        if (!added && earlier->second.index != index && earlier->second.word != word)
            report(
                index, Severity::Warning,
                Format(
                    Tr("holds %s, which differs only by accents from %s in %s: a player who gets an accent "
                       "wrong gets the other entry"),
                    {Quote(word), Quote(earlier->second.word), entryName(earlier->second.index + 1)}));
    }

    void checkTyping(std::size_t index, std::string_view word) {
        const bool verb = m_kind == "verb";
        const std::string quoted = Quote(word);
        // `message` must have exactly one place to fill, which takes the quoted word.
        const auto holds = [&](Severity severity, std::string_view message) {
            report(index, severity, Format(message, {quoted}));
        };
        // A word gets at most one typing finding. There is no default, so a new TypingProblem
        // without a case here would go unreported.
        switch (FindTypingProblem(word)) {
        case TypingProblem::None:
            return;
        case TypingProblem::LowerCase:
            holds(Severity::Warning,
                  Tr("holds %s, with lower-case letters, but typed letters become capitals, so "
                     "no typed phrase matches it"));
            return;
        case TypingProblem::ControlCharacter:
            holds(Severity::Warning, Tr("holds %s, with a control character, which cannot be typed"));
            return;
        case TypingProblem::BlankInside:
            holds(Severity::Warning,
                  verb ? Tr("holds %s, with a blank: a phrase is cut into words at blanks, so only a phrase "
                            "with a "
                            "hyphen after this verb reads it")
                       : Tr("holds %s, with a blank, but a phrase is cut into words at blanks, so no phrase "
                            "matches it"));
            return;
        // For a verb this is an error because nothing can match it: BATE-PAPO would be read as
        // BATE. A noun keeps one way to be read, hence only a warning.
        case TypingProblem::HyphenInside:
            if (verb)
                holds(Severity::Error,
                      Tr("holds %s, with a hyphen, but the verb is read up to the first hyphen, "
                         "so it never matches"));
            else
                holds(Severity::Warning,
                      Tr("holds %s, with a hyphen, which puts a phrase in the pronoun form "
                         "(PEGUE-A), so it is read only as the second noun after a pronoun"));
            return;
        }
    }

    struct FirstSpelling {
        std::string word;
        std::size_t index = 0;
    };

    const std::vector<ListEntry> &m_entries;
    // The entries' texts alone, built once because every word's lookup reads them.
    const Vocabulary m_texts;
    const std::string_view m_kind;
    const std::string &m_source;
    std::vector<Finding> &m_findings;
    // Keyed by the folded word. Each checker has its own map, so a verb is never compared with a
    // noun.
    std::map<std::string, FirstSpelling> m_folded;
};

} // namespace

std::vector<Finding> CheckVocabulary(const VocabularyLists &lists) {
    std::vector<Finding> findings;
    // Each checker lives until the end of its statement, and so does any temporary passed to it,
    // which is long enough for run().
    ListChecker(lists.verbs, "verb", lists.source, findings).run();
    ListChecker(lists.nouns, "noun", lists.nounFile(), findings).run();
    return findings;
}

} // namespace kwirp
