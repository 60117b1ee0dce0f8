// kwirp-web: the page it writes carries the adventure's files byte for byte, and bad input stops it with its
// own message, leaving any earlier page as it was.
#include "jsontext.h"
#include "testfiles.h"
#include "toolprocess.h"
#include "webpage.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

using kwirp::test::BuiltInNote;
using kwirp::test::ReadAll;
using kwirp::test::RunTool;
using kwirp::test::ScratchDirectory;

namespace {

// The build defines KWIRP_WEB_TOOL as a string literal with the program to run.
const QString Web = QStringLiteral(KWIRP_WEB_TOOL);
// Stands in page.html before a run, so that a test can tell whether the tool touched it.
const QByteArray OldPage = "<!-- an earlier page -->";

// The adventure as the page carries it, out of its data block.
QJsonObject AdventureOf(const QByteArray &page) {
    // The group takes no '<', so a single raw one inside the data makes the match fail. This is
    // how the tests notice markup leaking into the block.
    const QRegularExpression block(
        QStringLiteral("<script id=\"kwirp-adventure\" type=\"application/json\">([^<]*)</script>"));
    // Latin-1 turns each byte into one character, so nothing is lost or replaced on the way to the
    // JSON parser.
    const auto match = block.match(QString::fromLatin1(page));
    // An empty object makes the lookups that follow come out empty, so the comparisons in the
    // tests fail without a crash.
    if (!match.hasMatch())
        return {};
    return QJsonDocument::fromJson(match.captured(1).toLatin1()).object();
}

// Names, contents and words travel as base64 because they are raw bytes, which a JSON string
// cannot hold as they are. A missing value decodes to an empty array.
QByteArray Decoded(const QJsonValue &value) {
    return QByteArray::fromBase64(value.toString().toLatin1());
}

} // namespace

class TestWeb : public QObject {
    Q_OBJECT

  private slots:
    // The rows cover each remainder of the length by three, which decides the padding: FF gives
    // "/w==" and the bytes 00 3C give "ADw=".
    void base64_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one byte, two pads") << QByteArray("\xFF", 1);
        QTest::newRow("two bytes, one pad") << QByteArray("\0<", 2);
        QTest::newRow("three bytes") << QByteArray("</s");
        QByteArray all;
        for (int byte = 0; byte < 256; ++byte)
            all += static_cast<char>(byte);
        // 256 bytes are 85 groups of three and one byte over, so this row also ends in two pads.
        QTest::newRow("every byte") << all;
    }

    void base64() {
        QFETCH(QByteArray, bytes);
        const std::string encoded =
            kwirp::Base64(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        // Qt's own encoder supplies the expected text, so the rows hold only the input.
        QCOMPARE(QByteArray::fromStdString(encoded), bytes.toBase64());
    }

    // Texts out of an author's files as the scripts get them, whatever their bytes: JSON in UTF-8, each
    // stretch that is no UTF-8 read as U+FFFD, as a browser's TextDecoder reads it.
    void jsonText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("json");
        // U+FFFD written in UTF-8.
        const QByteArray replaced = "\xEF\xBF\xBD";
        QTest::newRow("UTF-8 as it is")
            << QByteArray("j\xC3\xA1 \xE2\x9C\x93") << QByteArray("[\"j\xC3\xA1 \xE2\x9C\x93\"]");
        // E1 announces three bytes, but "g" cannot continue it. Only E1 is replaced and the "g"
        // must survive.
        QTest::newRow("a Windows-1252 letter") << QByteArray("p\xE1gina") << "[\"p" + replaced + "gina\"]";
        QTest::newRow("a lone byte") << QByteArray("a\xFF") << "[\"a" + replaced + "\"]";
        // E2 9C is a good beginning of a character, so the two bytes together give one
        // replacement. In the overlong row below, C0 begins nothing valid and each byte gives its
        // own.
        QTest::newRow("a character cut short before a letter")
            << QByteArray("\xE2\x9C!") << "[\"" + replaced + "!\"]";
        QTest::newRow("a character cut short at the end") << QByteArray("a\xC3") << "[\"a" + replaced + "\"]";
        QTest::newRow("an overlong form") << QByteArray("\xC0\xAF") << "[\"" + replaced + replaced + "\"]";
        QTest::newRow("quotes and controls escaped")
            << QByteArray("\"\\\x01\n") << QByteArray("[\"\\\"\\\\\\u0001\\n\"]");
    }

    void jsonText() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, json);
        // The text is wrapped in an array, hence the brackets around each expected string.
        QCOMPARE(QByteArray::fromStdString(kwirp::JsonText(kwirp::Json::array({text.toStdString()}))), json);
    }

    void pageTitle_data() {
        QTest::addColumn<QByteArray>("caption");
        QTest::addColumn<QByteArray>("title");
        // HTML collapses runs of blanks, so each blank of a double one becomes &nbsp;. A single
        // blank stays plain, as the one at the end of the next row does.
        QTest::newRow("the window's") << QByteArray("KWIRP online  -  kwirp.example")
                                      << QByteArray("KWIRP online&nbsp;&nbsp;-&nbsp;&nbsp;kwirp.example");
        QTest::newRow("blanks at the ends") << QByteArray("  a ") << QByteArray("&nbsp;&nbsp;a ");
        // An ampersand is escaped even where it already begins an entity, so "&amp;" is shown as
        // those five characters. A '>' alone opens no tag and stays.
        QTest::newRow("markup stays text")
            << QByteArray("</title><b>&amp;") << QByteArray("&lt;/title>&lt;b>&amp;amp;");
        // With '@' written as &#64; the caption no longer reads as a place to be filled in when
        // the page is put together.
        QTest::newRow("a place of the template")
            << QByteArray("@KWIRP_ENGINE@") << QByteArray("&#64;KWIRP_ENGINE&#64;");
        // Characters beyond ASCII become decimal references, which keeps the page in ASCII: E2 86
        // 92 is U+2192, or 8594.
        QTest::newRow("characters beyond ASCII")
            << QByteArray("Aventura já  \xE2\x86\x92") << QByteArray("Aventura j&#225;&nbsp;&nbsp;&#8594;");
        QTest::newRow("a byte of no UTF-8 character") << QByteArray("a\xFF") << QByteArray("a&#65533;");
    }

    void pageTitle() {
        QFETCH(QByteArray, caption);
        QFETCH(QByteArray, title);
        QCOMPARE(QByteArray::fromStdString(kwirp::PageTitle(caption.toStdString())), title);
    }

    // Regular files go in byte for byte, also behind a link; a folder, a named pipe and a link to nothing
    // are left out without the tool waiting on the pipe. The data block holds no markup, whatever the bytes.
    void pageCarriesTheFiles() {
        ScratchDirectory dir;
        QVERIFY(QDir().mkdir(QStringLiteral("adv")));
        QByteArray every;
        for (int byte = 0; byte < 256; ++byte)
            every += static_cast<char>(byte);
        // Text that would close the script element or open a comment if it reached the page
        // unencoded, followed by each byte value once.
        const QByteArray hostile = "msg </script><!-- <script>alert(1)</script>\r\n" + every;
        ScratchDirectory::write(QStringLiteral("adv/001001000.txt"), hostile.toStdString());
        // A link's target is resolved from the folder holding the link, so it is named without
        // "adv/".
        QCOMPARE(::symlink("001001000.txt", "adv/001000000.txt"), 0);
        QCOMPARE(::symlink("nothing.txt", "adv/002000000.txt"), 0);
        // Opening a pipe for reading blocks until someone writes to it, and nobody does here. The
        // tool has to look at the kind of file before it opens it.
        QCOMPARE(::mkfifo("adv/001001001.txt", 0600), 0);
        // The name is that of a response file, so only the file's kind can rule it out.
        QVERIFY(QDir().mkdir(QStringLiteral("adv/000000000.txt")));

        const auto run =
            RunTool(Web, {QStringLiteral("adv"), QStringLiteral("-o"), QStringLiteral("page.html")});
        // The folder has no word lists of its own, so the note on the built-in ones comes first.
        // The names left out are in sorted order, not in the order they were made.
        QCOMPARE(run.err,
                 BuiltInNote("kwirp-web") +
                     "kwirp-web: left out of the page, as they are no response files: 000000000.txt, "
                     "001001001.txt, 002000000.txt\n");
        QCOMPARE(run.status, 0);
        const QByteArray page = ReadAll(QStringLiteral("page.html"));
        const QJsonObject adventure = AdventureOf(page);
        const QJsonArray files = adventure.value(QStringLiteral("files")).toArray();
        QCOMPARE(files.size(), 2);
        // Each file is a pair of name and contents, sorted by name. The link therefore comes
        // first, under its own name and with its target's bytes.
        QCOMPARE(Decoded(files[0].toArray()[0]), QByteArray("001000000.txt"));
        QCOMPARE(Decoded(files[0].toArray()[1]), hostile);
        QCOMPARE(Decoded(files[1].toArray()[0]), QByteArray("001001000.txt"));
        QCOMPARE(Decoded(files[1].toArray()[1]), hostile);
        // The window's own lists, as the form holds them.
        QCOMPARE(Decoded(adventure.value(QStringLiteral("verbs")).toArray()[0]), QByteArray(":PEGAR:PEGUE:"));
        QCOMPARE(Decoded(adventure.value(QStringLiteral("nouns")).toArray()[0]), QByteArray(":MALA:"));
        QVERIFY(page.contains("Content-Security-Policy"));
        // A web server often runs as another user, so the page must be readable by more than its
        // owner.
        QCOMPARE(QFileInfo(QStringLiteral("page.html")).permissions() & QFileDevice::ReadOther,
                 QFileDevice::ReadOther);
    }

    // Only what a command can name goes in, and the adventure's own words: the walkthrough and its
    // transcript (the whole solution), the words kwirp-check --spell takes (dicionario.txt), notes and an
    // earlier page stay out, and the tool says so, but for the page it writes.
    void pageCarriesOnlyTheGame() {
        ScratchDirectory dir;
        // A response file's name is nine hexadecimal digits and a lower-case ".txt". 00A00B00C.txt
        // passes, 00100.txt is too short, and 001001000.TXT fails on case alone.
        for (const char *name :
             {"000000000.txt", "001000000.txt", "00A00B00C.txt", "walkthrough.txt", "walkthrough.expected",
              "notas.md", "old.html", "00100.txt", "001001000.TXT", "dicionario.txt"})
            ScratchDirectory::write(QString::fromLatin1(name), "msg x\r\n");
        // With both lists present the tool takes the adventure's own words, so the error output
        // expected below has no note on built-in ones.
        ScratchDirectory::write(QStringLiteral("verbos.txt"), ":OLHAR:OLHE:\n");
        ScratchDirectory::write(QStringLiteral("substantivos.txt"), ":SALA:\n:CHAVE:\n");
        ScratchDirectory::write(QStringLiteral("page.html"), OldPage.toStdString());
        // No folder is among the arguments, so the adventure is read from the one the tool runs
        // in.
        const auto run = RunTool(Web,
                                 {QStringLiteral("-o"), QStringLiteral("page.html"),
                                  QStringLiteral("--title"), QStringLiteral("A chave <perdida> já")},
                                 {}, dir.path());
        // The two word lists are not named as left out, since their words do go into the page, and
        // neither is page.html, which this run writes.
        QCOMPARE(run.err,
                 QByteArray("kwirp-web: left out of the page, as they are no response files: 00100.txt, "
                            "001001000.TXT, dicionario.txt, notas.md, old.html, walkthrough.expected, "
                            "walkthrough.txt\n"));
        QCOMPARE(run.status, 0);
        const QByteArray page = ReadAll(QStringLiteral("page.html"));
        QStringList names;
        for (const QJsonValue &file : AdventureOf(page).value(QStringLiteral("files")).toArray())
            names << QString::fromLatin1(Decoded(file.toArray()[0]));
        QCOMPARE(names, (QStringList{"000000000.txt", "001000000.txt", "00A00B00C.txt"}));
        QCOMPARE(Decoded(AdventureOf(page).value(QStringLiteral("nouns")).toArray()[1]),
                 QByteArray(":CHAVE:"));
        QVERIFY(page.contains("<title>A chave &lt;perdida> j&#225;</title>"));
        // ASCII from end to end, the author's own characters too: a browser decodes such a page faster.
        QVERIFY(std::all_of(page.begin(), page.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
        // Without --title, the window's caption.
        const auto again = RunTool(Web, {QStringLiteral("-o"), QStringLiteral("page.html")}, {}, dir.path());
        QCOMPARE(again.status, 0);
        QVERIFY(ReadAll(QStringLiteral("page.html")).contains("<title>KWIRP online"));
    }

    // Each row gives the arguments and the whole error output expected, to the last character.
    void failures_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("err");
        const QString o = QStringLiteral("-o");
        const QString page = QStringLiteral("page.html");
        QTest::newRow("no page named")
            << QStringList{QStringLiteral("adv")}
            << QByteArray("kwirp-web: give the page to write, such as -o aventura.html.\n");
        // The option is the last argument, so there is nothing after it to take as its value.
        QTest::newRow("-o without a name")
            << QStringList{QStringLiteral("adv"), o}
            << QByteArray("kwirp-web: -o needs a value, such as -o PAGE.html.\n");
        QTest::newRow("no such folder") << QStringList{QStringLiteral("missing"), o, page}
                                        << QByteArray("kwirp-web: there is no folder \"missing\".\n");
        QTest::newRow("a file for a folder")
            << QStringList{QStringLiteral("adv/001001000.txt"), o, page}
            << QByteArray("kwirp-web: \"adv/001001000.txt\" is not a folder; give the folder that holds the "
                          "response files.\n");
        QTest::newRow("no such form")
            << QStringList{QStringLiteral("adv"), o, page, QStringLiteral("--vocabulary"),
                           QStringLiteral("missing.ui")}
            << QByteArray("kwirp-web: there is no file \"missing.ui\".\n");
        QTest::newRow("page in a missing folder")
            << QStringList{QStringLiteral("adv"), o, QStringLiteral("nowhere/page.html")}
            << QByteArray(
                   "kwirp-web: cannot write the page \"nowhere/page.html\": No such file or directory.\n");
        // The folder of the adventure is given as the page too; it has to survive the attempt.
        QTest::newRow("page over a folder")
            << QStringList{QStringLiteral("adv"), o, QStringLiteral("adv")}
            << QByteArray("kwirp-web: cannot write the page \"adv\": Is a directory.\n");
    }

    // Each stops the tool with its message and exit status 2, and the page written before stays whole,
    // with nothing left beside it.
    void failures() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, err);
        ScratchDirectory dir;
        QVERIFY(QDir().mkdir(QStringLiteral("adv")));
        ScratchDirectory::write(QStringLiteral("adv/001001000.txt"), "msg Oi.\r\n");
        // Put there for each row, also those that name another page or none, so one comparison
        // serves them all.
        ScratchDirectory::write(QStringLiteral("page.html"), OldPage.toStdString());
        const auto run = RunTool(Web, arguments);
        // A page that cannot be written comes after the folder was read, and its note.
        QCOMPARE(run.err, err.contains("cannot write the page") ? BuiltInNote("kwirp-web") + err : err);
        QCOMPARE(run.status, 2);
        QCOMPARE(ReadAll(QStringLiteral("page.html")), OldPage);
        // The listing is compared as a whole, so a partly written page left under another visible
        // name fails too.
        QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("adv"), QStringLiteral("page.html")}));
    }

    void unreadableResponseFile() {
        if (::geteuid() == 0)
            QSKIP("no file permission stops root");
        ScratchDirectory dir;
        QVERIFY(QDir().mkdir(QStringLiteral("adv")));
        ScratchDirectory::write(QStringLiteral("adv/001001000.txt"), "msg Oi.\r\n");
        // Without any permission bits even the owner cannot open the file, though its name is
        // still listed in the folder.
        QCOMPARE(::chmod("adv/001001000.txt", 0), 0);
        const auto run =
            RunTool(Web, {QStringLiteral("adv"), QStringLiteral("-o"), QStringLiteral("page.html")});
        // Only the beginning is compared; the rest is printed if the check fails.
        QVERIFY2(run.err.startsWith("kwirp-web: cannot read \"001001000.txt\""), run.err.constData());
        QCOMPARE(run.status, 2);
        // There was no page before this run, so a failed one must not leave a new one, not even
        // with the other files in it.
        QVERIFY(!QFile::exists(QStringLiteral("page.html")));
    }
};

// Sets up a QCoreApplication, which the APPLESS variant does not, and needs no display.
QTEST_GUILESS_MAIN(TestWeb)
#include "tst_web.moc"
