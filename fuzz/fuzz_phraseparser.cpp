// The phrase parser, on phrases and vocabulary lists alike.
//
// Input: phrases, one a line, parsed in order with the previous phrase's first noun carried along as the
// command cycle carries it. An empty line ends the phrases; the lines after it are verb entries, up to the
// next empty line, and then noun entries. Without an empty line the shipped lists are used.
#include "fuzzcheck.h"

#include "phraseparser.h"
#include "responsefile.h"

#include <string>

using namespace kwirp;
using kwirp::fuzz::RawLines;

namespace {

// The rules as an author reads them, with a copy of the rest of the phrase at every step: slow, and plainly
// right, to hold the parser's views against.
class ReferenceParser {
  public:
    ReferenceParser(const Vocabulary &verbs, const Vocabulary &nouns) : m_verbs(verbs), m_nouns(nouns) {}

    CommandCodes parse(std::string rest, WordCode prevNoun1Code) const {
        CommandCodes codes;
        rest = trimmed(rest);
        if (rest.empty())
            return codes;
        const bool hyphenForm = rest.find('-') != std::string::npos;
        codes.VerbCode = lookUp(splitOff(rest, hyphenForm ? '-' : ' '), m_verbs);
        if (rest.empty() || codes.VerbCode == 0)
            return codes;
        if (hyphenForm) {
            codes.Noun1Code = prevNoun1Code;
            splitOff(rest, ' ');
        } else {
            for (;;) {
                rest = trimmed(rest);
                if (rest.empty())
                    return codes;
                if (const WordCode code = lookUp(splitOff(rest, ' '), m_nouns))
                    codes.Noun1Code = code;
                if (rest.empty())
                    return codes;
                if (codes.Noun1Code != 0)
                    break;
            }
        }
        for (;;) {
            rest = trimmed(rest);
            if (rest.empty())
                return codes;
            if (const WordCode code = lookUp(splitOff(rest, ' '), m_nouns))
                codes.Noun2Code = code;
            if (rest.empty() || codes.Noun2Code != 0)
                return codes;
        }
    }

  private:
    static std::string trimmed(const std::string &text) {
        std::size_t begin = 0;
        std::size_t end = text.size();
        while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
            ++begin;
        while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
            --end;
        return text.substr(begin, end - begin);
    }

    static std::string splitOff(std::string &rest, char separator) {
        const std::size_t at = rest.find(separator);
        std::string word = rest.substr(0, at);
        rest = at == std::string::npos ? std::string() : rest.substr(at + 1);
        return word;
    }

    static WordCode lookUp(const std::string &word, const Vocabulary &entries) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].find(':' + word + ':') != std::string::npos)
                return static_cast<WordCode>(i + 1);
        }
        return 0;
    }

    const Vocabulary &m_verbs;
    const Vocabulary &m_nouns;
};

bool InList(WordCode code, const Vocabulary &list) {
    return code >= 0 && static_cast<std::size_t>(code) <= list.size();
}

WordCode HexField(const std::string &name, std::size_t at) {
    return static_cast<WordCode>(std::stoi(name.substr(at, 3), nullptr, 16));
}

void CheckFileName(const CommandCodes &codes) {
    const std::string name = ResponseFileName(codes);
    FUZZ_REQUIRE(name.size() >= 13 && name.ends_with(".txt"));
    FUZZ_REQUIRE(name.find_first_not_of("0123456789ABCDEF") == name.size() - 4);
    if (name.size() == 13) {
        FUZZ_REQUIRE(HexField(name, 0) == codes.VerbCode);
        FUZZ_REQUIRE(HexField(name, 3) == codes.Noun1Code);
        FUZZ_REQUIRE(HexField(name, 6) == codes.Noun2Code);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::vector<std::string_view> lines = RawLines(fuzz::AsText(data, size));
    std::vector<std::string_view> phrases;
    Vocabulary verbs{":PEGAR:PEGUE:"};
    Vocabulary nouns{":MALA:"};
    std::size_t line = 0;
    while (line < lines.size() && !lines[line].empty())
        phrases.push_back(lines[line++]);
    if (line < lines.size()) {
        verbs.clear();
        nouns.clear();
        for (++line; line < lines.size() && !lines[line].empty(); ++line)
            verbs.emplace_back(lines[line]);
        for (++line; line < lines.size(); ++line)
            nouns.emplace_back(lines[line]);
    }

    const ReferenceParser reference(verbs, nouns);
    WordCode prevNoun1Code = 0;
    for (const std::string_view phrase : phrases) {
        const CommandCodes codes = ParsePhrase(phrase, verbs, nouns, prevNoun1Code);
        FUZZ_REQUIRE(InList(codes.VerbCode, verbs));
        FUZZ_REQUIRE(InList(codes.Noun1Code, nouns));
        FUZZ_REQUIRE(InList(codes.Noun2Code, nouns));
        // No nouns without a verb; no second noun without a first.
        FUZZ_REQUIRE(codes.VerbCode != 0 || (codes.Noun1Code == 0 && codes.Noun2Code == 0));
        FUZZ_REQUIRE(codes.Noun1Code != 0 || codes.Noun2Code == 0 ||
                     phrase.find('-') != std::string_view::npos);
        FUZZ_REQUIRE(codes == reference.parse(std::string(phrase), prevNoun1Code));
        // What the phrase box adds around a phrase (blanks, tabs, line breaks) changes nothing.
        FUZZ_REQUIRE(codes ==
                     ParsePhrase(" \t" + std::string(phrase) + "\r\n ", verbs, nouns, prevNoun1Code));
        CheckFileName(codes);
        prevNoun1Code = codes.Noun1Code;
    }
    return 0;
}
