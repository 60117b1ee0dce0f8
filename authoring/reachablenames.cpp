/*
 * Works out which response file names a vocabulary can produce and explains why a given name can't
 * be found. Construction reduces the verb and noun lists to one typable word for each entry, in
 * entry order, and the counting, listing, example and diagnosis methods all read those two
 * vectors. Codes are 1-based positions in them, with 0 for no noun or an unknown verb.
 * NameProblems goes the other way: it splits a file name into digits and extension, reads the
 * digits as codes and asks the ReachableNames object about them.
 */
#include "reachablenames.h"

#include "finding.h"
#include "responsefilename.h"
#include "text.h"
#include "textencoding.h"
#include "translation.h"

#include <algorithm>

namespace kwirp {
namespace {

// Three codes.
constexpr std::size_t LeastDigits = 3 * ResponseFileCodeDigits;
// Joined to the verb without a space when an example phrase is built.
constexpr std::string_view HyphenPronoun = "-A";

// Takes lower-case digits too, so that a name in the wrong case still has its digits measured and
// can be explained.
bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The four-iterator form of std::equal returns false for texts of different lengths instead of
// reading past the shorter one. Only ASCII letters are folded.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string AsciiUpper(std::string_view text) {
    std::string upper(text);
    for (char &c : upper)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return upper;
}

// Stops at the first character that is not a hex digit: 9 for "001001000.txt", 0 for an empty
// name, and the whole length when there is no extension.
std::size_t HexPrefixLength(std::string_view name) {
    return static_cast<std::size_t>(std::find_if_not(name.begin(), name.end(), IsHexDigit) - name.begin());
}

// The first word of an entry that a typed phrase reads as the entry's own code.
std::string TypableWord(const Vocabulary &list, std::size_t index) {
    for (const std::string_view word : MatchableWords(list[index])) {
        // Lookup has to come back to this very entry. A word that LookupWord gives to another
        // entry would lead to that entry's file name, so the next word is tried. The + 1 turns the
        // 0-based index into a code.
        if (FindTypingProblem(word) == TypingProblem::None &&
            LookupWord(word, list) == static_cast<WordCode>(index + 1))
            return std::string(word);
    }
    return {};
}

// Keeps a slot for every entry, with an empty string where nothing can be typed. Dropping those
// would shift later entries, and words[code - 1] would no longer be the entry of that code.
std::vector<std::string> TypableWords(const Vocabulary &list) {
    std::vector<std::string> words;
    words.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        words.push_back(TypableWord(list, i));
    return words;
}

std::uint64_t CountTypable(const std::vector<std::string> &words) {
    return static_cast<std::uint64_t>(
        std::count_if(words.begin(), words.end(), [](const std::string &w) { return !w.empty(); }));
}

enum class CodeRole { Verb, FirstNoun, SecondNoun };

// "verb code 002" and what is wrong with it, or empty.
std::string CodeProblem(CodeRole role, WordCode code, const std::vector<std::string> &words) {
    // Zero asks for no entry, so there is nothing to look up; the case of a zero verb followed by
    // nouns is dealt with in whyUnreachable.
    if (code == 0)
        return {};
    const std::string which = Format(role == CodeRole::Verb        ? Tr("verb code %s")
                                     : role == CodeRole::FirstNoun ? Tr("first noun code %s")
                                                                   : Tr("second noun code %s"),
                                     {ResponseFileCode(code)});
    const bool verb = role == CodeRole::Verb;
    const std::string entryNumber = std::to_string(code);
    const auto entry = static_cast<std::size_t>(code);
    // Has to come before words[entry - 1] is read. With four entries, code 4 reads words[3], while
    // code 5 is reported here.
    if (entry > words.size()) {
        const std::string entries = std::to_string(words.size());
        // TRANSLATORS: %1$s is "verb code 002" or the like; %3$s counts the entries.
        return Format(
            verb
                ? TrPlural("%1$s asks for verb entry %2$s, but the verb list has %3$s entry",
                           "%1$s asks for verb entry %2$s, but the verb list has %3$s entries", words.size())
                : TrPlural("%1$s asks for noun entry %2$s, but the noun list has %3$s entry",
                           "%1$s asks for noun entry %2$s, but the noun list has %3$s entries", words.size()),
            {which, entryNumber, entries});
    }
    if (words[entry - 1].empty())
        return Format(verb ? Tr("%s asks for verb entry %s, and no typed phrase reads any of its words")
                           : Tr("%s asks for noun entry %s, and no typed phrase reads any of its words"),
                      {which, entryNumber});
    return {};
}

// "no phrase gives this name", and how its digits were read where a name of more than nine digits could be
// cut into codes more ways than one.
std::string NoPhraseGives(std::string_view digits, const CommandCodes &codes, const std::string &why) {
    // Exactly nine digits can be cut only as three and three and three, so the reading goes
    // unsaid. Ten digits such as 1001100100 could be cut as 1001 100 100 or 100 1100 100, so the
    // message shows which one it judged.
    if (digits.size() == LeastDigits)
        return Format(Tr("no phrase gives this name: %s"), {why});
    return Format(Tr("no phrase gives this name, read as %s %s %s: %s"),
                  {ResponseFileCode(codes.VerbCode), ResponseFileCode(codes.Noun1Code),
                   ResponseFileCode(codes.Noun2Code), why});
}

} // namespace

// The words are copied into strings of the object's own, so later changes to the lists don't show
// here; build a new object for them.
ReachableNames::ReachableNames(const VocabularyLists &lists)
    : m_verbWords(TypableWords(lists.verbEntries())), m_nounWords(TypableWords(lists.nounEntries())) {}

std::uint64_t ReachableNames::count() const {
    // The added 1 is the choice of no noun. Two typable verbs and three typable nouns give 1 + 2 ×
    // 4 × 4 = 33 names, the first 1 being the all-zero name. This must stay in step with the rows
    // that forEach visits.
    const std::uint64_t nounChoices = 1 + CountTypable(m_nounWords);
    return 1 + CountTypable(m_verbWords) * nounChoices * nounChoices;
}

void ReachableNames::forEach(const std::function<void(const Row &)> &visit) const {
    const auto row = [&](const CommandCodes &codes) {
        // The row is a temporary that ends with the call, so a visitor must copy what it wants to
        // keep.
        visit(Row{codes, ResponseFileName(codes), example(codes)});
    };
    row({});
    // Starts with 0 for no noun and then rises through the typable entries, which gives both noun
    // loops their code order.
    const auto nounCodes = [&] {
        std::vector<WordCode> codes{0};
        for (std::size_t i = 0; i < m_nounWords.size(); ++i) {
            if (!m_nounWords[i].empty())
                codes.push_back(static_cast<WordCode>(i + 1));
        }
        return codes;
    }();
    for (std::size_t v = 0; v < m_verbWords.size(); ++v) {
        if (m_verbWords[v].empty())
            continue;
        for (const WordCode noun1 : nounCodes) {
            for (const WordCode noun2 : nounCodes)
                row({static_cast<WordCode>(v + 1), noun1, noun2});
        }
    }
}

std::string ReachableNames::example(const CommandCodes &codes) const {
    if (codes.VerbCode == 0)
        return Utf8ToCp1252(Tr("(any phrase whose first word is not a verb)"));
    // There is no range check: a code of 0 or one past the list would index outside the vector.
    // Callers must pass reachable codes, and the code for each noun is tested against 0 before its
    // word is fetched.
    const auto word = [](const std::vector<std::string> &words, WordCode code) -> const std::string & {
        return words[static_cast<std::size_t>(code) - 1];
    };
    std::string phrase = word(m_verbWords, codes.VerbCode);
    // Without a first noun, a plain phrase would have its only noun read as the first. For verb
    // word "open" and second noun "key" the result is "open-A key" and then the note.
    if (codes.Noun1Code == 0 && codes.Noun2Code != 0) {
        // Only the hyphen pronoun skips the first noun: it stands for a previous phrase that had none.
        return phrase + std::string(HyphenPronoun) + " " + word(m_nounWords, codes.Noun2Code) + " " +
               Utf8ToCp1252(Tr("(as the first phrase, or after one without a noun)"));
    }
    if (codes.Noun1Code != 0)
        phrase += " " + word(m_nounWords, codes.Noun1Code);
    if (codes.Noun2Code != 0)
        phrase += " " + word(m_nounWords, codes.Noun2Code);
    return phrase;
}

std::string ReachableNames::whyUnreachable(const CommandCodes &codes) const {
    if (codes.VerbCode == 0 && (codes.Noun1Code != 0 || codes.Noun2Code != 0))
        return Tr("its verb code is 000, and after an unknown verb no nouns are read, so the name is always "
                  "000000000.txt");
    // All three checks run before the loop starts, but only the first problem is returned, in the
    // order verb, first noun, second noun. All-zero codes pass every check and so count as
    // reachable.
    for (const std::string &problem : {CodeProblem(CodeRole::Verb, codes.VerbCode, m_verbWords),
                                       CodeProblem(CodeRole::FirstNoun, codes.Noun1Code, m_nounWords),
                                       CodeProblem(CodeRole::SecondNoun, codes.Noun2Code, m_nounWords)}) {
        if (!problem.empty())
            return problem;
    }
    return {};
}

bool LooksLikeResponseFile(std::string_view name) {
    const std::size_t digits = HexPrefixLength(name);
    const std::string_view rest = name.substr(digits);
    // Six digits at least, three of them decimal, so that words such as "decade.txt" are left alone.
    const auto decimal = std::count_if(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(digits),
                                       [](char c) { return c >= '0' && c <= '9'; });
    // "001002.txt" passes although it is too short for three codes, so that NameProblems can tell
    // the author so; "decade.txt" has six hex digits but no decimal ones and fails.
    return digits >= 6 && decimal >= 3 &&
           (rest.empty() || EqualsIgnoringCase(rest, ResponseFileExtension) ||
            EqualsIgnoringCase(rest,
                               std::string(ResponseFileExtension) + std::string(ResponseFileExtension)));
}

std::vector<std::string> NameProblems(std::string_view name, const ReachableNames &names) {
    std::vector<std::string> problems;
    const std::string_view digits = name.substr(0, HexPrefixLength(name));
    const std::string_view extension = name.substr(digits.size());
    // The name as the window would spell it: "00100a000.TXT" becomes "00100A000.txt". It serves
    // both for reading the codes and as the suggested new name.
    const std::string spelled = AsciiUpper(digits) + std::string(ResponseFileExtension);

    std::vector<std::string> spelling;
    // TRANSLATORS: the reasons why the window never finds a name, after "the window never finds this name,
    // since".
    if (!spelled.starts_with(digits))
        spelling.emplace_back(Tr("it writes the hex digits A to F in capitals"));
    // Length is tested before case, so ".TXT.txt" is reported as doubled. A longer extension can
    // be taken as a doubled one only because LooksLikeResponseFile admits no other.
    if (extension.empty())
        spelling.emplace_back(Tr("the name lacks .txt at its end"));
    else if (extension.size() > ResponseFileExtension.size())
        spelling.emplace_back(
            Tr("the name ends in .txt twice, as when an editor that hides extensions adds one"));
    else if (extension != ResponseFileExtension)
        spelling.emplace_back(Tr("it looks for .txt in lower case, and file names are case-sensitive"));

    std::string codeProblem;
    if (digits.size() < LeastDigits) {
        codeProblem =
            Format(TrPlural("the name has %s hex digit, but a response file name has three codes of at "
                            "least three digits each, such as 001001000.txt",
                            "the name has %s hex digits, but a response file name has three codes of at "
                            "least three digits each, such as 001001000.txt",
                            digits.size()),
                   {std::to_string(digits.size())});
    } else {
        // Reads the corrected spelling, so that a wrong case or extension doesn't hide a problem
        // with the codes. One reachable reading is enough to clear the name; otherwise the first
        // reading is the one explained.
        const std::vector<CommandCodes> readings = ResponseFileCodes(spelled);
        if (readings.empty())
            codeProblem =
                Tr("its digits cannot be read as three codes, since a code of more than three digits "
                   "never starts with 0");
        else if (std::none_of(readings.begin(), readings.end(),
                              [&](const CommandCodes &codes) { return names.reachable(codes); }))
            codeProblem = NoPhraseGives(digits, readings.front(), names.whyUnreachable(readings.front()));
    }

    if (!spelling.empty()) {
        std::string reasons = spelling.front();
        for (std::size_t i = 1; i < spelling.size(); ++i)
            reasons = Format(Tr("%s and %s"), {reasons, spelling[i]});
        std::string problem = Format(Tr("the window never finds this name, since %s"), {reasons});
        // A new name is offered only when the codes are fine, since a file renamed to an
        // unreachable name would still not be found. This test must stay ahead of the move from
        // codeProblem below.
        if (codeProblem.empty())
            problem = Format(Tr("%s; rename it %s"), {problem, spelled});
        problems.push_back(std::move(problem));
    }
    if (!codeProblem.empty())
        problems.push_back(std::move(codeProblem));
    return problems;
}

} // namespace kwirp
