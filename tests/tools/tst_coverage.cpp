// What a folder answers of what its vocabulary can give: the model made from one listing of the folder, and
// kwirp-check's --map filters over it.
#include "coverage.h"
#include "formvocabulary.h"
#include "responsefile.h"
#include "responsefilename.h"

#include "testfiles.h"
#include "testlists.h"
#include "toolprocess.h"

#include <QDir>
#include <QFile>
#include <QTest>

using kwirp::test::BuiltInNote;
using kwirp::test::bytes;
using kwirp::test::Check;
using kwirp::test::Lists;
using kwirp::test::RunTool;
using kwirp::test::ScratchDirectory;

namespace {

// The path has to be absolute: fixtureModel enters the folder before it loads the form by this
// path, and reportCannotBeWritten passes it to a tool that runs in another folder.
const QString Fixture = QStringLiteral(KWIRP_TEST_DATA "/coverage-adventure");

// Writes the codes as the file names they ask for, each in hexadecimal with at least three digits:
// verb 1 with nouns 1 and 2 gives 001001002.txt.
QByteArrayList Names(const std::vector<kwirp::CommandCodes> &codes) {
    QByteArrayList names;
    for (const kwirp::CommandCodes &c : codes)
        names << bytes(kwirp::ResponseFileName(c));
    return names;
}

// The fixture's lists, read from its form as the tool reads them, and the folder entered.
struct FixtureCoverage {
    // Has to stay above names, which is built from it: members are initialised in the order of
    // their declaration.
    kwirp::VocabularyLists lists = kwirp::LoadVocabulary((Fixture + "/vocabulary.ui").toStdString());
    kwirp::ReachableNames names{lists};
};

} // namespace

class TestCoverage : public QObject {
    Q_OBJECT

  private slots:
    void fixtureModel() {
        // ListFolder takes no path and lists the current folder, so the fixture is entered just
        // for this. The old folder is restored before the first comparison, since a failed
        // QCOMPARE returns at once and would leave the later tests in the wrong place.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(Fixture));
        FixtureCoverage fixture;
        const kwirp::Coverage coverage(fixture.lists, fixture.names, kwirp::ListFolder());
        QDir::setCurrent(previous);

        QByteArrayList verbs;
        for (const kwirp::ReachedEntry &verb : coverage.verbs())
            verbs << QByteArray::number(verb.code) + " " + bytes(verb.word);
        // The lower-case verb entry is reached by no typed phrase: no row of its own.
        QCOMPARE(verbs, (QByteArrayList{"1 PEGAR", "2 ABRIR", "3 LER"}));
        QCOMPARE(coverage.nouns().size(), std::size_t{3});
        QCOMPARE(Names(coverage.answeredCodes()),
                 (QByteArrayList{"001000000.txt", "001001000.txt", "001001002.txt", "001001003.txt",
                                 "002000001.txt", "002002000.txt", "003003000.txt"}));
        // alone, singles, pairs, the hyphen pronoun's
        const std::vector<std::array<std::size_t, 4>> counts{{1, 1, 2, 0}, {0, 1, 0, 1}, {0, 1, 0, 0}};
        // counts takes the row in verbs(), from 0, and not the verb's code. Row 0 is PEGAR:
        // 001000000 is the verb alone, 001001000 a single, and 001001002 and 001001003 are pairs,
        // so 1, 1, 2, 0. For ABRIR, 002000001 has a second noun without a first and counts under
        // the pronoun, not as a pair.
        for (std::size_t i = 0; i < counts.size(); ++i) {
            const kwirp::Coverage::VerbCounts &c = coverage.counts(i);
            QCOMPARE((std::array<std::size_t, 4>{c.alone ? 1u : 0u, c.singles, c.pairs, c.pronounAlone}),
                     counts[i]);
        }
        // Here the arguments are codes, not rows. Verb 1 with first noun 1 has the files for
        // second nouns 2 and 3; with first noun 2 it has none.
        QCOMPARE(coverage.secondNouns(1, 1), std::size_t{2});
        QCOMPARE(coverage.secondNouns(1, 2), std::size_t{0});
        QByteArrayList unreachable;
        for (const kwirp::UnreachableFile &file : coverage.unreachable())
            unreachable << bytes(file.name) + ": " + bytes(file.problems.back());
        // Three ways to be out of reach: 004 is an entry of the list that typing cannot match, 009
        // lies past the end of the list, and 00a is hexadecimal for entry 10, given back in upper
        // case by the message though the file name has it in lower case.
        QCOMPARE(
            unreachable,
            (QByteArrayList{
                "004001000.txt: no phrase gives this name: verb code 004 asks for verb entry 4, and no "
                "typed phrase reads any of its words",
                "009000000.txt: no phrase gives this name: verb code 009 asks for verb entry 9, but the "
                "verb list has 4 entries",
                "00a001000.txt: no phrase gives this name: verb code 00A asks for verb entry 10, but the "
                "verb list has 4 entries"}));
    }

    // What a file stands for is what the window would load: a regular file, also through a link; a
    // folder under a reachable name answers nothing, and is no unreachable file either.
    void kindsOfFile() {
        // The bare names below and ListFolder() go to the current folder, so the scratch folder
        // has to be made before them and live until the last check.
        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("001000000.txt"), "msg a\r\n");
        QVERIFY(QFile::link(QStringLiteral("001000000.txt"), QStringLiteral("001001000.txt")));
        QVERIFY(QDir().mkdir(QStringLiteral("001001001.txt")));
        // A link that leads nowhere, under the name an unknown verb asks for. It must count as not
        // answered, though a listing shows it.
        QVERIFY(QFile::link(QStringLiteral("nowhere"), QStringLiteral("000000000.txt")));
        // Its name is not made of codes, so it is no response file and must not turn up among the
        // unreachable ones.
        ScratchDirectory::write(QStringLiteral("README.txt"), "");
        const kwirp::VocabularyLists lists = Lists({":PEGAR:"}, {":MALA:"});
        const kwirp::ReachableNames names(lists);
        const kwirp::Coverage coverage(lists, names, kwirp::ListFolder());
        QCOMPARE(Names(coverage.answeredCodes()), (QByteArrayList{"001000000.txt", "001001000.txt"}));
        QVERIFY(coverage.unreachable().empty());
        // The same answer as a stat of each name, for every name the lists give.
        names.forEach([&](const kwirp::ReachableNames::Row &row) {
            // coverage answers from the one listing, ResponseFileExists from the disk; the folder
            // and the two links are where they could disagree. QCOMPARE returns only from the
            // lambda here, so the remaining names are still visited, and a failure still fails the
            // test.
            QCOMPARE(coverage.answered(row.codes), kwirp::ResponseFileExists(row.name));
        });
    }

    // A name of more than nine digits may be cut into codes more ways than one: the file answers each
    // phrase whose codes it spells.
    void oneFileManyPhrases() {
        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("1001001000.txt"), "msg a\r\n");
        kwirp::Vocabulary entries;
        // 0x1001 is 4097, so both lists reach just far enough for code 1001. With one entry fewer,
        // two of the three readings below would be gone.
        for (int i = 1; i <= 0x1001; ++i)
            entries.push_back(":W" + std::to_string(i) + ":");
        const kwirp::VocabularyLists lists = Lists(entries, entries);
        const kwirp::ReachableNames names(lists);
        const kwirp::Coverage coverage(lists, names, kwirp::ListFolder());
        // The ten digits are one more than three codes of three digits, so one code takes four:
        // 100 100 1000, 100 1001 000 or 1001 001 000. The readings come sorted by their codes.
        QCOMPARE(coverage.answeredCodes(), (std::vector<kwirp::CommandCodes>{
                                               {0x100, 0x100, 0x1000}, {0x100, 0x1001, 0}, {0x1001, 1, 0}}));
    }

    // The filters compose; each list keeps the lines and the order of the whole --map list.
    void mapFilters_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArrayList>("lines");
        // "pegue" names the entry of PEGAR, and the rows show that entry's first word. PEGAR has
        // three single phrases with a noun and itself alone; the files for PEGAR and PEGAR MALA
        // are there, which leaves two.
        QTest::newRow("a verb's single phrases that are missing, by its synonym in lower case")
            << QStringList{"--verb", "pegue", "--missing", "--single"}
            << QByteArrayList{"001002000.txt  missing  PEGAR PORTA",
                              "001003000.txt  missing  PEGAR <B>CAIXA</B>"};
        // CAIXA is the second noun of 001001003 and the first of 003003000, and either place is
        // enough.
        QTest::newRow("present names with a noun, first or second")
            << QStringList{"--noun", "<b>caixa</b>", "--present"}
            << QByteArrayList{"001001003.txt  exists   PEGAR MALA <B>CAIXA</B>",
                              "003003000.txt  exists   LER <B>CAIXA</B>"};
        // The name has 0 for the first noun and 1 for the second, which is what ABRA-A MALA asks
        // for when there is no earlier noun for the pronoun to stand for.
        QTest::newRow("the hyphen pronoun's name")
            << QStringList{"--verb", "ABRA", "--noun", "MALA", "--present"}
            << QByteArrayList{
                   "002000001.txt  exists   ABRIR-A MALA (as the first phrase, or after one without a noun)"};
        // Without a presence filter both kinds are shown, one row for each of the three verbs that
        // typing reaches. The fourth entry gives no row.
        QTest::newRow("single phrases with a noun")
            << QStringList{"--single", "--noun", "porta"}
            << QByteArrayList{"001002000.txt  missing  PEGAR PORTA", "002002000.txt  exists   ABRIR PORTA",
                              "003002000.txt  missing  LER PORTA"};
        // The single names are 1 for an unknown verb and, for each of 3 verbs, 1 alone and 3 with
        // a noun: 13 in all. Files answer four, 001000000, 001001000, 002002000 and 003003000, so
        // nine are missing.
        QTest::newRow("missing single phrases take in the unknown verb's name")
            << QStringList{"--single", "--missing"}
            << QByteArrayList{"000000000.txt  missing  (any phrase whose first word is not a verb)",
                              "001002000.txt  missing  PEGAR PORTA",
                              "001003000.txt  missing  PEGAR <B>CAIXA</B>",
                              "002000000.txt  missing  ABRIR",
                              "002001000.txt  missing  ABRIR MALA",
                              "002003000.txt  missing  ABRIR <B>CAIXA</B>",
                              "003000000.txt  missing  LER",
                              "003001000.txt  missing  LER MALA",
                              "003002000.txt  missing  LER PORTA"};
    }

    void mapFilters() {
        QFETCH(QStringList, options);
        QFETCH(QByteArrayList, lines);
        const auto run = RunTool(Check, QStringList{"--map", "--vocabulary", Fixture + "/vocabulary.ui"} +
                                            options + QStringList{Fixture});
        QCOMPARE(run.err, QByteArray());
        QByteArrayList listed;
        for (const QByteArray &line : run.out.split('\n')) {
            // A row of the map starts with a name of 13 characters, such as 001002000.txt, and a
            // blank at index 13. The rest of the output, the findings among it, is left out of the
            // comparison.
            if (line.size() > 13 && line[13] == ' ' && !line.contains(": error: "))
                listed << line;
        }
        QCOMPARE(listed, lines);
        // The fixture has unreachable files, and they set the status whatever the filters let
        // through.
        QCOMPARE(run.status, 1);
    }

    // Each filtered list is the whole list's lines that pass the filter, in the same order.
    void filteredIsPartOfWhole() {
        // The options are added after the folder, so this also shows that the tool takes them in
        // that place.
        const QStringList base{"--map", "--vocabulary", Fixture + "/vocabulary.ui", Fixture};
        const QByteArrayList whole = RunTool(Check, base).out.split('\n');
        for (const QStringList &options :
             {QStringList{"--missing"}, QStringList{"--present", "--verb", "LER"},
              QStringList{"--noun", "PORTA"}}) {
            QByteArrayList filtered = RunTool(Check, base + options).out.split('\n');
            QByteArrayList expected;
            // Walking the whole list gives the expected lines in its order. The comparison then
            // fails for a filtered line the whole list lacks as well as for two lines that have
            // changed places.
            for (const QByteArray &line : whole) {
                if (filtered.contains(line))
                    expected << line;
            }
            QCOMPARE(filtered, expected);
            // A filter that dropped nothing would pass the comparison above; it fails here.
            QVERIFY(filtered.size() < whole.size());
        }
    }

    void badFilters_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("a filter without --map")
            << QStringList{"--missing"}
            << QByteArray("kwirp-check: --missing narrows the list of --map; give --map with it.\n");
        QTest::newRow("both presences")
            << QStringList{"--map", "--missing", "--present"}
            << QByteArray("kwirp-check: give --missing or --present, not both.\n");
        QTest::newRow("a verb not in the list")
            << QStringList{"--map", "--verb", "voar"}
            << QByteArray("kwirp-check: no typed phrase reads \"voar\" as a verb of the list.\n");
        // This word is in the list, but in lower case, while a phrase is upper-cased before it is
        // looked up. It gets the same answer as a word the list does not have.
        QTest::newRow("a verb no typed phrase reaches")
            << QStringList{"--map", "--verb", "empurre"}
            << QByteArray("kwirp-check: no typed phrase reads \"empurre\" as a verb of the list.\n");
        // PEGAR is a word of the fixture, but a verb, and --noun looks among the nouns only.
        QTest::newRow("a noun given as a verb")
            << QStringList{"--map", "--noun", "pegar"}
            << QByteArray("kwirp-check: no typed phrase reads \"pegar\" as a noun of the list.\n");
        // Refused before anything is renamed.
        QTest::newRow("--from without --renumber")
            << QStringList{"--from", "velhas"}
            << QByteArray("kwirp-check: --from tells --renumber where the old lists are; give --renumber "
                          "with it.\n");
        QTest::newRow("old lists that are not there")
            << QStringList{"--renumber", "--from", "velhas"}
            << QByteArray(
                   "kwirp-check: \"velhas\" holds neither verbos.txt nor substantivos.txt: give the folder "
                   "that holds the lists as they were.\n");
    }

    void badFilters() {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, err);
        const auto run = RunTool(Check, QStringList{"--vocabulary", Fixture + "/vocabulary.ui"} + options +
                                            QStringList{Fixture});
        QCOMPARE(run.err, err);
        // Nothing may have been written before the refusal, or a script reading the output would
        // take part of a list for the whole.
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.status, 2);
    }

    // The report is written whole or not at all; a folder in its place is named in the error.
    void reportCannotBeWritten() {
        ScratchDirectory dir;
        // A folder of the page's name makes the writing fail for root too, whom file permissions
        // would not stop.
        QVERIFY(QDir().mkdir(QStringLiteral("report.html")));
        const auto run = RunTool(Check, {QStringLiteral("--report"), QStringLiteral("report.html"), Fixture},
                                 {}, dir.path());
        // Only the beginning is compared, since the system's own reason follows it.
        QVERIFY2(run.err.startsWith(BuiltInNote("kwirp-check") +
                                    "kwirp-check: cannot write the page \"report.html\": "),
                 run.err);
        QCOMPARE(run.status, 2);
        // Hidden entries are listed too, so a temporary file left beside the page would show up
        // here.
        QCOMPARE(QDir().entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{QStringLiteral("report.html")});
    }
};

QTEST_GUILESS_MAIN(TestCoverage)
#include "tst_coverage.moc"
