// The words a spelling check looks up, without a dictionary: the words of a text and of a script's msg
// lines, the adventure's own words, and the findings a dictionary's answers make.
#include "spelling.h"

#include <QTest>

#include <map>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

using Words = std::vector<std::string>;

// Knows the words it is given, and suggests what it is told to, counting what it was asked.
class FakeDictionary final : public kwirp::SpellingDictionary {
  public:
    FakeDictionary(Words known, std::map<std::string, Words> suggestions)
        : m_known(std::move(known)), m_suggestions(std::move(suggestions)) {}

    bool knows(const std::string &word) override {
        ++asked[word];
        return std::find(m_known.begin(), m_known.end(), word) != m_known.end();
    }
    std::vector<std::string> suggest(const std::string &word) override {
        const auto found = m_suggestions.find(word);
        return found == m_suggestions.end() ? Words{} : found->second;
    }

    std::map<std::string, int> asked;

  private:
    Words m_known;
    std::map<std::string, Words> m_suggestions;
};

QByteArrayList Formatted(const std::vector<kwirp::Finding> &findings) {
    QByteArrayList lines;
    for (const kwirp::Finding &finding : findings)
        lines << QByteArray::fromStdString(kwirp::FormatFinding(finding));
    return lines;
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT

  private slots:
    void wordsOf_data() {
        QTest::addColumn<std::string>("text");
        QTest::addColumn<Words>("words");
        QTest::newRow("blanks and punctuation")
            << std::string("Pegar o qu\xEA? Diga: \"PEGUE A MALA\".")
            << Words{"Pegar", "o", "qu\xEA", "Diga", "PEGUE", "A", "MALA"};
        QTest::newRow("accented letters, capitals too")
            << std::string("A\xC7\xC3O a\xE7\xE3o \xC9 \xE9 \xD4nibus")
            << Words{"A\xC7\xC3O", "a\xE7\xE3o", "\xC9", "\xE9", "\xD4nibus"};
        QTest::newRow("the letters of Windows-1252's upper half")
            << std::string("\x8Cuvre \x9Cuvre \x8A\x9A \x8E\x9E \x9F")
            << Words{"\x8Cuvre", "\x9Cuvre", "\x8A\x9A", "\x8E\x9E", "\x9F"};
        QTest::newRow("signs of the upper half are no letters")
            << std::string("a\xD7"
                           "b c\xF7"
                           "d 5\xBA e\xAA f\xA0g \x93h\x94 \x85i")
            << Words{"a", "b", "c", "d", "e", "f", "g", "h", "i"};
        QTest::newRow("hyphens and apostrophes join")
            << std::string("PEGUE-A guarda-chuva d'\xE1gua d\x92\xE1gua")
            << Words{"PEGUE-A", "guarda-chuva", "d'\xE1gua", "d\x92\xE1gua"};
        QTest::newRow("but only between letters") << std::string("-a b- 'c' \x92"
                                                                 "d\x92 e--f g-'h")
                                                  << Words{"a", "b", "c", "d", "e", "f", "g", "h"};
        QTest::newRow("a run with a digit is no word")
            << std::string("3 malas, 2x, A4, 001000000.txt, 1\xBA, x-1") << Words{"malas", "txt"};
        QTest::newRow("nothing") << std::string(" .,;!? ") << Words{};
    }
    void wordsOf() {
        QFETCH(std::string, text);
        QFETCH(Words, words);
        QCOMPARE(kwirp::WordsOf(text), words);
    }

    // Only the msg lines' words, numbered as the loader numbers lines, as the runner reads each line.
    void messageWords() {
        const std::vector<std::string> lines = {
            "// PEGUE A MALA", "msg Pegou a mala.",      "",   ": nota errada", "mostre isto",
            "\tmsg tab",       "   msg   Com brancos  ", "msg"};
        std::vector<std::string> words;
        std::vector<int> numbers;
        for (const kwirp::MessageWord &word : kwirp::MessageWords(lines)) {
            words.push_back(word.word);
            numbers.push_back(word.line);
        }
        QCOMPARE(words, (Words{"Pegou", "a", "mala", "Com", "brancos"}));
        QCOMPARE(numbers, (std::vector<int>{2, 2, 2, 7, 7}));
    }

    void lowerCase() {
        QCOMPARE(kwirp::LowerCase("PEGUE A\xC7\xC3O \xC0\xDE\xD7 \x8A\x8C\x8E\x9F x\xDF\xFF"),
                 std::string("pegue a\xE7\xE3o \xE0\xFE\xD7 \x9A\x9C\x9E\xFF x\xDF\xFF"));
    }

    // The lists' words in lower case, the author's as written, each once.
    void adventureWords() {
        kwirp::VocabularyLists lists;
        lists.verbs = {{":PEGAR:PEGUE:", 1, false}, {":ABRIR:ABRA:PEGUE:", 2, false}};
        lists.nouns = {{":MALA:", 1, false}, {":GUARDA-CHUVA:CORA\xC7\xC3O:", 2, false}};
        const std::vector<kwirp::ListEntry> author = {
            {"Kwirp\xF3polis", 3, false}, {"  frobnicar  Zeca", 5, false}, {"mala", 6, false}};
        QCOMPARE(kwirp::AdventureWords(lists, author),
                 (Words{"Kwirp\xF3polis", "Zeca", "abra", "abrir", "cora\xE7\xE3o", "frobnicar",
                        "guarda-chuva", "mala", "pegar", "pegue"}));
    }

    // A warning for each unknown word, once a line, with at most ShownSuggestions of the suggestions, in
    // UTF-8 and quoted; the other lines of the file ask nothing.
    void findings() {
        FakeDictionary dictionary({"Voc\xEA", "pegou", "a", "mala"},
                                  {{"malla", {"mala", "mola", "malha", "malta", "malva", "maula"}},
                                   {"cora\xE7\xE3", {"cora\xE7\xE3o"}}});
        kwirp::LoadedScript script;
        script.lines = {"// malla", "msg Voc\xEA pegou a malla, a malla.", "msg xyzzy cora\xE7\xE3 a malla"};
        QCOMPARE(Formatted(kwirp::SpellingFindings(script, "adv/001000000.txt", dictionary)),
                 (QByteArrayList{
                     "adv/001000000.txt:2: warning: \"malla\" is in neither the dictionary nor the "
                     "adventure's words; perhaps \"mala\", \"mola\", \"malha\", \"malta\", \"malva\"",
                     "adv/001000000.txt:3: warning: \"xyzzy\" is in neither the dictionary nor the "
                     "adventure's words",
                     "adv/001000000.txt:3: warning: \"cora\xC3\xA7\xC3\xA3\" is in neither the "
                     "dictionary nor the adventure's words; perhaps \"cora\xC3\xA7\xC3\xA3o\"",
                     "adv/001000000.txt:3: warning: \"malla\" is in neither the dictionary nor the "
                     "adventure's words; perhaps \"mala\", \"mola\", \"malha\", \"malta\", \"malva\""}));
        // Asked once a line where it stands, never for the comment.
        QCOMPARE(dictionary.asked.at("malla"), 2);
    }
};

QTEST_GUILESS_MAIN(TestSpelling)
#include "tst_spelling.moc"
