// What the studio shows beside each file: the phrase it answers, from its first line or from the word lists,
// or why it has none; and the map's places for a verb alone and for a phrase without a known verb.
#include "answerphrases.h"
#include "coverage.h"
#include "coveragegrid.h"

#include <QTest>

#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::string)

using namespace kwirp;

namespace {

VocabularyLists Lists(std::size_t verbs = 2) {
    VocabularyLists lists;
    lists.source = "verbos.txt";
    lists.nounSource = "substantivos.txt";
    const std::vector<std::string> firstVerbs{":OLHAR:OLHE:", ":LER:LEIA:"};
    for (std::size_t i = 0; i < verbs; ++i) {
        const std::string more{':', 'X', static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26),
                               ':'};
        const std::string text = i < firstVerbs.size() ? firstVerbs[i] : more;
        lists.verbs.push_back({text, static_cast<int>(i) + 1, false});
    }
    // ÓCULOS in Windows-1252, as the lists are.
    lists.nouns = {{":CARTA:", 1, false},
                   {":\xD3"
                    "CULOS:",
                    2, false}};
    return lists;
}

std::vector<FolderEntry> Entries(const std::vector<std::string> &names) {
    std::vector<FolderEntry> entries;
    for (const std::string &name : names)
        entries.push_back({name, true});
    return entries;
}

} // namespace

class TestAnswerPhrases : public QObject {
    Q_OBJECT

  private slots:
    // The phrase of each kind of file: the comment's when it names one, else the lists', else why none.
    void phrases_data() {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<std::string>("firstLine"); // Windows-1252
        QTest::addColumn<std::string>("phrase");    // UTF-8; empty: none
        QTest::addColumn<bool>("comment");
        QTest::addColumn<std::string>("why"); // the start of the reason; empty: none
        const std::string none;
        QTest::newRow("the comment's phrase") << std::string("002001002.txt")
                                              << std::string("// LEIA A CARTA COM OS \xD3"
                                                             "CULOS")
                                              << std::string("LEIA A CARTA COM OS ÓCULOS") << true << none;
        QTest::newRow("an author's note is no phrase: the lists'")
            << std::string("002001002.txt") << std::string("// Made for the cellar")
            << std::string("LER CARTA ÓCULOS") << false << none;
        QTest::newRow("no comment: the lists'") << std::string("002001000.txt") << std::string("msg X")
                                                << std::string("LER CARTA") << false << none;
        QTest::newRow("the verb alone")
            << std::string("001000000.txt") << none << std::string("OLHAR") << false << none;
        QTest::newRow("any phrase without a verb")
            << std::string("000000000.txt") << std::string("// OLHE")
            << std::string("(any phrase whose first word is not a verb)") << false << none;
        QTest::newRow("only the hyphen pronoun gives it")
            << std::string("002000001.txt") << none
            << std::string("LER-A CARTA (as the first phrase, or after one without a noun)") << false << none;
        QTest::newRow("a verb the list lacks")
            << std::string("009000000.txt") << none << none << false
            << std::string("no phrase gives this name: verb code 009 asks for verb entry 9");
        QTest::newRow("a name the window never finds")
            << std::string("001001000.TXT") << none << none << false
            << std::string("the window never finds this name, since it looks for .txt in lower case");
        QTest::newRow("a word list") << std::string("verbos.txt") << none << none << false << none;
        QTest::newRow("a walkthrough")
            << std::string("roteiro.txt") << std::string("// OLHE") << none << false << none;
    }
    void phrases() {
        QFETCH(std::string, name);
        QFETCH(std::string, firstLine);
        QFETCH(std::string, phrase);
        QFETCH(bool, comment);
        QFETCH(std::string, why);
        const VocabularyLists lists = Lists();
        const ReachableNames names(lists);
        const std::vector<AnswerPhrase> phrases =
            AnswerPhrases({{"verbos.txt", {}}, {name, firstLine}}, &names, "verbos.txt:1: bad");
        QCOMPARE(phrases.size(), std::size_t{2});
        QCOMPARE(phrases[0].phrase, std::string());
        QCOMPARE(phrases[1].name, name);
        QCOMPARE(phrases[1].phrase, phrase);
        QCOMPARE(phrases[1].fromComment, comment);
        QVERIFY2(why.empty() ? phrases[1].why.empty() : phrases[1].why.starts_with(why),
                 phrases[1].why.c_str());
    }

    // Lists that cannot be read leave an answer its comment's phrase, and the others the lists' fault.
    void phrasesWithoutLists() {
        const std::vector<AnswerPhrase> phrases =
            AnswerPhrases({{"001000000.txt", "// OLHE"}, {"002000000.txt", "msg X"}, {"roteiro.txt", {}}},
                          nullptr, "verbos.txt:3: bad");
        QCOMPARE(phrases[0].phrase, std::string("OLHE"));
        QCOMPARE(phrases[1].phrase, std::string());
        QCOMPARE(phrases[1].why, std::string("verbos.txt:3: bad"));
        QCOMPARE(phrases[2].why, std::string());
    }

    // The whole picture: a first row without a verb, whose one place is 000000000.txt, and a first column
    // of the verbs alone; every other cell as before.
    void gridPlaces() {
        const VocabularyLists lists = Lists();
        const ReachableNames names(lists);
        const Coverage coverage(lists, names, Entries({"000000000.txt", "001000000.txt", "002001000.txt"}));
        const CoverageGrid grid = MakeCoverageGrid(coverage);
        QCOMPARE(grid.columns, (std::vector<std::string>{"(verb alone)", "CARTA", "ÓCULOS"}));
        QCOMPARE(grid.rows, (std::vector<std::string>{"(no verb)", "OLHAR", "LER"}));
        QVERIFY(
            grid.how.ends_with("The first column is each verb alone, and the first row a phrase whose first "
                               "word is not a verb, which gives 000000000.txt."));
        struct Expected {
            std::string file, shown, shade, text;
        };
        const std::vector<Expected> expected{
            {"000000000.txt", "✓", "ca",
             "A phrase whose first word is not a verb gives 000000000.txt, which is here."},
            {},
            {},
            {"001000000.txt", "✓", "ca", "OLHAR gives 001000000.txt, which is here"},
            {"001001000.txt", "·", "c0", "OLHAR CARTA gives 001001000.txt, which is missing"},
            {"001002000.txt", "·", "c0", "OLHAR ÓCULOS gives 001002000.txt, which is missing"},
            {"002000000.txt", "·", "c0", "LER gives 002000000.txt, which is missing"},
            {"002001000.txt", "✓", "ca", "LER CARTA gives 002001000.txt, which is here"},
            {"002002000.txt", "·", "c0", "LER ÓCULOS gives 002002000.txt, which is missing"},
        };
        QCOMPARE(grid.cells.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const GridCell &cell = grid.cells[i];
            QCOMPARE(cell.file, expected[i].file);
            QCOMPARE(cell.shown, expected[i].shown);
            QCOMPARE(cell.shade, expected[i].shade);
            QCOMPARE(cell.text, expected[i].text);
        }
        // The cells make their files from their codes.
        QCOMPARE(grid.cells[0].codes, CommandCodes{});
        QCOMPARE(grid.cells[6].codes, (CommandCodes{2, 0, 0}));

        // Without 000000000.txt, its place says so.
        const Coverage without(lists, names, Entries({"001000000.txt"}));
        QCOMPARE(
            MakeCoverageGrid(without).cells[0].text,
            std::string("A phrase whose first word is not a verb gives 000000000.txt, which is missing."));
    }

    // A part of the picture has the verbs alone where it starts at the first noun, and the row without a
    // verb only where it starts at the first verb too.
    void gridPartPlaces_data() {
        QTest::addColumn<int>("verbFrom");
        QTest::addColumn<int>("nounFrom");
        QTest::addColumn<std::vector<std::string>>("rows");
        QTest::addColumn<std::vector<std::string>>("columns");
        QTest::newRow("from the first verb and noun")
            << 0 << 0 << std::vector<std::string>{"(no verb)", "OLHAR", "LER"}
            << std::vector<std::string>{"(verb alone)", "CARTA", "ÓCULOS"};
        QTest::newRow("from the second verb") << 1 << 0 << std::vector<std::string>{"LER"}
                                              << std::vector<std::string>{"(verb alone)", "CARTA", "ÓCULOS"};
        QTest::newRow("from the second noun")
            << 0 << 1 << std::vector<std::string>{"OLHAR", "LER"} << std::vector<std::string>{"ÓCULOS"};
    }
    void gridPartPlaces() {
        QFETCH(int, verbFrom);
        QFETCH(int, nounFrom);
        QFETCH(std::vector<std::string>, rows);
        QFETCH(std::vector<std::string>, columns);
        const VocabularyLists lists = Lists();
        const ReachableNames names(lists);
        const Coverage coverage(lists, names, Entries({}));
        const CoverageGrid grid = MakeCoverageGrid(coverage, static_cast<std::size_t>(verbFrom), 1,
                                                   static_cast<std::size_t>(nounFrom), 1);
        QCOMPARE(grid.rows, rows);
        QCOMPARE(grid.columns, columns);
        QCOMPARE(grid.cells.size(), rows.size() * columns.size());
    }

    // Verbs in groups: a group's verbs alone are one cell that counts them, and opens them beside the
    // first group of nouns, where each has its own place.
    void gridGroupedPlaces() {
        const VocabularyLists lists = Lists(2 * GridLimit + 1);
        const ReachableNames names(lists);
        const Coverage coverage(lists, names, Entries({"001000000.txt", "003000000.txt"}));
        const CoverageGrid grid = MakeCoverageGrid(coverage);
        QVERIFY(grid.grouped);
        QCOMPARE(grid.rows.front(), std::string("(no verb)"));
        QCOMPARE(grid.columns.front(), std::string("(verb alone)"));
        const std::size_t columns = grid.columns.size();
        const GridCell &first = grid.cells[columns]; // OLHAR to XAC, alone
        QCOMPARE(first.file, std::string());
        QCOMPARE(first.shown, std::string("2"));
        QCOMPARE(first.text,
                 std::string("OLHAR (001000000.txt) to XAC (003000000.txt), each verb alone: 2 of 3 are "
                             "answered"));
        QCOMPARE(first.shade, std::string("c3"));
        const GridCell &second = grid.cells[2 * columns];
        QCOMPARE(second.shown, std::string("0"));
        QCOMPARE(second.shade, std::string("c0"));
        QCOMPARE(second.text.substr(second.text.find(':')), std::string(": 0 of 3 are answered"));

        const CoverageGrid part =
            MakeCoverageGrid(coverage, first.verbFrom, first.verbTo, first.nounFrom, first.nounTo);
        QCOMPARE(part.rows, (std::vector<std::string>{"(no verb)", "OLHAR", "LER", "XAC"}));
        // The nouns are not grouped: the first group is CARTA alone.
        QCOMPARE(part.columns, (std::vector<std::string>{"(verb alone)", "CARTA"}));
        QCOMPARE(part.cells[part.columns.size() * 3].file, std::string("003000000.txt"));
        QCOMPARE(part.cells[part.columns.size() * 3].shown, std::string("✓"));
    }
};

QTEST_GUILESS_MAIN(TestAnswerPhrases)
#include "tst_answerphrases.moc"
