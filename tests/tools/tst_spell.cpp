// kwirp-check --spell: the words of the msg lines against Debian's Brazilian Portuguese dictionary, the
// adventure's word lists and its dicionario.txt, run as an author runs it; and what the author sees when
// the dictionary or dicionario.txt cannot be used.
#include "testfiles.h"
#include "toolprocess.h"

#include <QDir>
#include <QFile>
#include <QTest>

using kwirp::test::Check;
using kwirp::test::DemoDir;
using kwirp::test::ReadAll;
using kwirp::test::RunTool;
using kwirp::test::ScratchDirectory;
using kwirp::test::TestData;
using kwirp::test::ToolRun;

namespace {

// The lists (verbos.txt, substantivos.txt) and dicionario.txt (UTF-8, with a comment and a blank line).
const QString Fixture = TestData + QStringLiteral("/spelling-adventure");
const QString Latin1Dictionary = TestData + QStringLiteral("/spelling-latin1");
// A dictionary in an encoding that Hunspell knows by a name of its own, which the system's conversion lacks.
const QString UnconvertibleDictionary = TestData + QStringLiteral("/spelling-unconvertible");

// The fixture's files copied into the working directory, and `answer` as its one response file.
void MakeAdventure(const QByteArray &answer) {
    for (const QString &name : QDir(Fixture).entryList(QDir::Files))
        QVERIFY(QFile::copy(Fixture + u'/' + name, name));
    ScratchDirectory::write(QStringLiteral("001000000.txt"), answer.toStdString());
}

ToolRun Spell(const QStringList &arguments, const QString &dictionaryFolder = {},
              const QString &language = {}) {
    return RunTool(Check, arguments, {}, {}, [&](QProcess &process) {
        QProcessEnvironment environment = process.processEnvironment();
        if (!dictionaryFolder.isEmpty())
            environment.insert(QStringLiteral("KWIRP_DICTIONARY_DIR"), dictionaryFolder);
        if (!language.isEmpty())
            kwirp::test::SpeakLanguage(environment, language);
        process.setProcessEnvironment(environment);
    });
}

// The findings of a run: every line of its output but the summary.
QByteArrayList Findings(const QByteArray &out) {
    QByteArrayList lines = out.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty() && lines.back().startsWith("Summary: "))
        lines.removeLast();
    return lines;
}

const QByteArray NotKnown = "\" is in neither the dictionary nor the adventure's words";

} // namespace

class TestSpell : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/hunspell/pt_BR.dic")))
            QFAIL("Debian's hunspell-pt-br is missing: dev/install-deps.sh installs it");
    }

    // Each row: a response file (Windows-1252), and the findings --spell gives, in full or, where they end
    // in the dictionary's suggestions, up to them, with one suggestion that must be among them.
    void words_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArrayList>("findings");
        QTest::addColumn<QByteArray>("suggested");
        const QByteArray file = "001000000.txt:";
        QTest::newRow("a misspelt word, with suggestions")
            << QByteArray("// PEGUE\r\nmsg Voc\xEA pegou a malla.\r\n")
            << QByteArrayList{file + "2: warning: \"malla" + NotKnown + "; perhaps "}
            << QByteArray("\"mala\"");
        QTest::newRow("accented words, as the dictionary spells them")
            << QByteArray("msg A\xE7\xE3o, aten\xE7\xE3o: o caf\xE9 est\xE1 na ma\xE7\xE3 do p\xE3o.\r\n")
            << QByteArrayList{} << QByteArray();
        QTest::newRow("an accent missing, suggested with it")
            << QByteArray("msg A \xE7\x61o chegou.\r\n")
            << QByteArrayList{file + "1: warning: \"\xC3\xA7\x61o" + NotKnown + "; perhaps "}
            << QByteArray("\"c\xC3\xA3o\"");
        QTest::newRow("capitals of the dictionary's words, accented ones too")
            << QByteArray("msg N\xC3O PEGUE A MALA: VOC\xCA N\xC3O PODE. A\xC7\xC3O!\r\n") << QByteArrayList{}
            << QByteArray();
        QTest::newRow("words only the lists know, in any case")
            << QByteArray("msg XURUMELE o ZIRCALHO, ou xurumelar o zircalho, ou Xurumelar.\r\n")
            << QByteArrayList{} << QByteArray();
        QTest::newRow("words only dicionario.txt knows")
            << QByteArray("msg Em Kwirp\xF3polis e KWIRP\xD3POLIS, frobnicar, FROBNICAR e Frobnicar.\r\n")
            << QByteArrayList{} << QByteArray();
        // Written with a capital there, it is a name, which keeps its capital.
        QTest::newRow("a name of dicionario.txt in lower case")
            << QByteArray("msg Fui a kwirp\xF3polis.\r\n")
            << QByteArrayList{file + "1: warning: \"kwirp\xC3\xB3polis" + NotKnown + "; perhaps "}
            << QByteArray("\"Kwirp\xC3\xB3polis\"");
        QTest::newRow("joined by a hyphen or an apostrophe")
            << QByteArray("msg PEGUE-A, guarda-chuva, d'\xE1gua e d\x92\xE1gua.\r\n") << QByteArrayList{}
            << QByteArray();
        QTest::newRow("numbers and codes are no words")
            << QByteArray("msg Tem 3 malas, 2x mais, no 001000000 e no A4.\r\n") << QByteArrayList{}
            << QByteArray();
        QTest::newRow("only msg lines, whatever the others hold")
            << QByteArray("// malla\r\n: malla\r\nmostre malla\r\n\tmsg malla\r\nmsg Certo.\r\n")
            << QByteArrayList{file +
                                  "3: warning: the line does nothing: \"mostre\" is not a command (only msg "
                                  "is), and a comment starts with / or :",
                              file +
                                  "4: error: a tab before msg makes it part of the command word \"\\tmsg\", "
                                  "so the line does nothing; indent with blanks only"}
            << QByteArray();
        QTest::newRow("once a line, on each line")
            << QByteArray("msg malla, malla\r\nmsg malla\r\n")
            << QByteArrayList{file + "1: warning: the msg on line 2 replaces this message, and only the last "
                                     "msg shows",
                              file + "1: warning: \"malla" + NotKnown + "; perhaps ",
                              file + "2: warning: \"malla" + NotKnown + "; perhaps "}
            << QByteArray("\"mala\"");
    }
    void words() {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArrayList, findings);
        QFETCH(QByteArray, suggested);
        ScratchDirectory dir;
        MakeAdventure(answer);
        const ToolRun run = Spell({QStringLiteral("--spell")});
        QCOMPARE(run.err, QByteArray());
        // Spelling warnings fail nothing, as no warning does.
        const bool errors = std::any_of(findings.begin(), findings.end(),
                                        [](const QByteArray &line) { return line.contains(": error: "); });
        QCOMPARE(run.status, errors ? 1 : 0);
        const QByteArrayList lines = Findings(run.out);
        QCOMPARE(lines.size(), findings.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (findings[i].endsWith("perhaps ")) {
                QVERIFY2(lines[i].startsWith(findings[i]), lines[i].constData());
                QVERIFY2(lines[i].contains(suggested), lines[i].constData());
            } else {
                QCOMPARE(lines[i], findings[i]);
            }
        }
        // Without --spell, no word is looked up.
        const ToolRun plain = RunTool(Check, {});
        QVERIFY(!plain.out.contains(NotKnown));
    }

    // The spelling warnings count in the summary with the others, and change no exit status.
    void summaryCountsThem() {
        ScratchDirectory dir;
        MakeAdventure("msg Voc\xEA pegou a malla e a xzqwy.\r\n");
        const ToolRun run = Spell({QStringLiteral("--spell")});
        QVERIFY2(run.out.endsWith("2 warnings.\n"), run.out.constData());
        QCOMPARE(run.status, 0);
    }

    // The demo, which a new author copies, passes --spell clean too.
    void demoIsClean() {
        const ToolRun run = RunTool(Check, {QStringLiteral("--spell"), DemoDir});
        QVERIFY2(run.out.endsWith("no problems found.\n"), run.out.constData());
        QCOMPARE(run.status, 0);
    }

    // A dictionary in another encoding than UTF-8 (ISO 8859-1 here) is spoken to in its own: accented words
    // match, its suggestions come back whole, and a word with a character it cannot hold is simply unknown.
    void dictionaryInItsOwnEncoding() {
        ScratchDirectory dir;
        MakeAdventure("msg A\xE7\xE3o ma\xE7\x61 Z\xE9 \x8Cuvre\r\n");
        const ToolRun run = Spell({QStringLiteral("--spell")}, Latin1Dictionary);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(Findings(run.out), (QByteArrayList{"001000000.txt:1: warning: \"ma\xC3\xA7\x61" + NotKnown +
                                                        "; perhaps \"ma\xC3\xA7\xC3\xA3\"",
                                                    "001000000.txt:1: warning: \"\xC5\x92uvre" + NotKnown}));
    }

    // Each failure stops the tool before it changes a file (--fix would rewrite this UTF-8 answer), with
    // one line that says what to do.
    void failures_data() {
        QTest::addColumn<QString>("dictionaryFolder"); // "empty": a folder without the dictionary
        QTest::addColumn<QByteArray>("authorWords");   // dicionario.txt; "folder": a folder of that name
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("no dictionary")
            << QStringLiteral("empty") << QByteArray()
            << QByteArray(
                   "kwirp-check: --spell needs the Brazilian Portuguese dictionary, and EMPTY/pt_BR.aff "
                   "cannot be read; install Debian's package hunspell-pt-br.\n");
        QTest::newRow("a dictionary in an encoding the system cannot convert to")
            << UnconvertibleDictionary << QByteArray()
            << ("kwirp-check: the dictionary " + UnconvertibleDictionary.toUtf8() +
                "/pt_BR.aff is written in microsoft-cp1251, which this system cannot convert Windows-1252 "
                "to.\n");
        QTest::newRow("a character dicionario.txt cannot give a msg line")
            << QString() << QByteArray("# nomes\nKwirp\xE2\x86\x92polis\n")
            << QByteArray(
                   "kwirp-check: dicionario.txt:2: the character \"\xE2\x86\x92\" (U+2192) has no place "
                   "in Windows-1252, so no typed phrase can match it; write the word without it.\n");
        QTest::newRow("dicionario.txt a folder")
            << QString() << QByteArray("folder")
            << QByteArray("kwirp-check: \"dicionario.txt\" is a folder, not a file.\n");
    }
    void failures() {
        QFETCH(QString, dictionaryFolder);
        QFETCH(QByteArray, authorWords);
        QFETCH(QByteArray, err);
        ScratchDirectory dir;
        const QByteArray utf8Answer = "msg Voc\xC3\xAA pegou a mala.\r\n";
        MakeAdventure(utf8Answer);
        if (authorWords == "folder") {
            QVERIFY(QFile::remove(QStringLiteral("dicionario.txt")));
            QVERIFY(QDir().mkdir(QStringLiteral("dicionario.txt")));
        } else if (!authorWords.isEmpty()) {
            ScratchDirectory::write(QStringLiteral("dicionario.txt"), authorWords.toStdString());
        }
        if (dictionaryFolder == QStringLiteral("empty")) {
            QVERIFY(QDir().mkdir(QStringLiteral("empty")));
            dictionaryFolder = dir.path() + QStringLiteral("/empty");
            err.replace("EMPTY", dictionaryFolder.toUtf8());
        }
        const ToolRun run = Spell({QStringLiteral("--spell"), QStringLiteral("--fix")}, dictionaryFolder);
        QCOMPARE(run.err, err);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(run.status, 2);
        QCOMPARE(ReadAll(QStringLiteral("001000000.txt")), utf8Answer);
    }

    // The warning in the author's language.
    void inPortuguese() {
        if (const QString missing = kwirp::test::MissingLocale(QStringLiteral("pt_BR")); !missing.isEmpty())
            QFAIL(qPrintable(missing));
        ScratchDirectory dir;
        MakeAdventure("msg Voc\xEA pegou a malla.\r\n");
        const ToolRun run = Spell({QStringLiteral("--spell")}, {}, QStringLiteral("pt_BR"));
        QVERIFY2(run.out.startsWith(
                     "001000000.txt:1: aviso: \"malla\" n\xC3\xA3o est\xC3\xA1 no dicion\xC3\xA1rio "
                     "nem nas palavras da aventura; talvez "),
                 run.out.constData());
        const ToolRun empty = Spell({QStringLiteral("--spell")}, dir.path(), QStringLiteral("pt_BR"));
        QVERIFY2(empty.err.endsWith("instale o pacote hunspell-pt-br do Debian.\n"), empty.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestSpell)
#include "tst_spell.moc"
