// An adventure's own words, verbos.txt and substantivos.txt in its folder: how a list file is read, and
// that the window and every tool play them, or stop with the file, the line and the reason.
#include "adventurevocabulary.h"
#include "toolerror.h"

#include "Unit1.h"
#include "phrasebox.h"

#include "testfiles.h"
#include "toolprocess.h"

#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using kwirp::test::bytes;
using kwirp::test::Check;
using kwirp::test::DemoDir;
using kwirp::test::Play;
using kwirp::test::RunTool;
using kwirp::test::ScratchDirectory;

namespace {

// Flattens each entry to its text, an @ and its line number, so that one comparison covers text,
// line and order. Order matters because LookupWord makes a word's code from its position in the
// list, not from its line in the file.
QByteArrayList Texts(const std::vector<kwirp::ListEntry> &entries) {
    QByteArrayList texts;
    for (const kwirp::ListEntry &entry : entries)
        texts << bytes(entry.text) + "@" + QByteArray::number(entry.line);
    return texts;
}

// The words of an adventure whose verb is LARGAR, in the folder the test stands in.
void WriteWords() {
    ScratchDirectory::write(QStringLiteral("verbos.txt"), "# os verbos\n:LARGAR:LARGUE:\n");
    // PÃO is written in UTF-8 and is noun 2, so LARGUE O PÃO has the codes 1, 2 and 0 and asks for
    // 001002000.txt.
    ScratchDirectory::write(QStringLiteral("substantivos.txt"), ":MALA:\r\n:P\xC3\x83O:\r\n");
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot once per row of its
// table. The first tests call the list reader directly, the next ones run the tools as separate
// processes, and the last ones drive a TForm1 in this process. Tests that need files make a
// ScratchDirectory first, because the files are written and read by relative names.
class TestAdventureVocabulary : public QObject {
    Q_OBJECT

  private slots:
    // Each entry as "text@line", the text in Windows-1252 as the window holds it.
    void listText_data() {
        // The column names and types must match the QFETCH lines of the test itself, since they
        // are looked up by name while the test runs.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArrayList>("entries");
        QTest::newRow("entries in order, the first line is code 1")
            << QByteArray(":PEGAR:PEGUE:\n:ABRIR:\n") << QByteArrayList{":PEGAR:PEGUE:@1", ":ABRIR:@2"};
        QTest::newRow("blank lines and comments take no code")
            << QByteArray("# verbos\n\n   \n:PEGAR:\n\t\n#:ABRIR:\n:LER:")
            << QByteArrayList{":PEGAR:@4", ":LER:@7"};
        // One blank before the # is enough to make the line an entry: a comment has its # in the
        // first column.
        QTest::newRow("a # later in the line is part of the entry")
            << QByteArray(" #:X:\n") << QByteArrayList{" #:X:@1"};
        QTest::newRow("CR LF") << QByteArray(":A:\r\n:B:\r\n") << QByteArrayList{":A:@1", ":B:@2"};
        // The euro sign tells Windows-1252 from Latin-1: it must become the byte 80, a place where
        // Latin-1 has no printable character.
        QTest::newRow("UTF-8") << QByteArray(":FÓSFORO:\n:BAÚ:MAÇÃ:€:\n")
                               << QByteArrayList{":F\xD3SFORO:@1", ":BA\xDA:MA\xC7\xC3:\x80:@2"};
        // The mark must not stay in the text, or the first entry would begin with three stray
        // bytes.
        QTest::newRow("UTF-8 with a byte order mark")
            << QByteArray("\xEF\xBB\xBF:CAFÉ:\n") << QByteArrayList{":CAF\xC9:@1"};
        QTest::newRow("a byte order mark and ASCII only")
            << QByteArray("\xEF\xBB\xBF:A:\n") << QByteArrayList{":A:@1"};
        // A byte C9 followed by a colon is not valid UTF-8, so without a mark the file is taken as
        // Windows-1252 and its bytes stay as they are.
        QTest::newRow("Windows-1252")
            << QByteArray(":CAF\xC9:\n:MA\xC7\xC3:\n") << QByteArrayList{":CAF\xC9:@1", ":MA\xC7\xC3:@2"};
        // LookupWord searches for the word between two colons, so a blank after the last colon
        // does not stop a match.
        QTest::newRow("blanks inside and after an entry are kept")
            << QByteArray(":A B: \n") << QByteArrayList{":A B: @1"};
        QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    }
    void listText() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArrayList, entries);
        // The length is passed with the pointer, so the reader gets the whole array whatever bytes
        // it holds. The name "v.txt" is what the error messages of the next test begin with.
        QCOMPARE(
            Texts(kwirp::ReadListText({file.constData(), static_cast<std::size_t>(file.size())}, "v.txt")),
            entries);
    }

    void unusableListText_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("a character Windows-1252 lacks")
            << QByteArray(":A:\n\n:SETA\xE2\x86\x92:\n")
            << QByteArray("v.txt:3: the character \"\xE2\x86\x92\" (U+2192) has no place in Windows-1252, so "
                          "no typed phrase can match it; write the word without it.");
        // The mark settles the encoding for the whole file. The same C9 byte is accepted in the
        // Windows-1252 row above, but after a mark it is an error on its own line.
        QTest::newRow("a byte order mark before bytes that are not UTF-8")
            << QByteArray("\xEF\xBB\xBF:A:\n:CAF\xC9:\n")
            << QByteArray(
                   "v.txt:2: the file begins with a UTF-8 byte order mark, but this line is not UTF-8; "
                   "save the file as UTF-8 or as Windows-1252.");
        // The length is given because a QByteArray made from the pointer alone would end at the
        // NUL and the row would test nothing.
        QTest::newRow("a NUL byte") << QByteArray(":A:\n:B\0:\n", 8)
                                    << QByteArray("v.txt:2: a NUL byte, which no list entry can hold.");
    }
    void unusableListText() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, error);
        try {
            kwirp::ReadListText({file.constData(), static_cast<std::size_t>(file.size())}, "v.txt");
            // Reached only when nothing was thrown; without it, a reader that accepted the bad
            // file would pass.
            QFAIL("read without an error");
        } catch (const kwirp::ToolError &e) {
            // The whole message is compared, so a change to its wording has to be made in the
            // table as well.
            QCOMPARE(QByteArray(e.what()), error);
        }
    }

    // Both files or neither; what the folder holds under a list's name is never passed over in silence.
    void folder_data() {
        // A name that ends in a slash stands for a folder to be made under that name; any other
        // name becomes a small file with one entry.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("error"); // empty: read; "-": no lists
        QTest::newRow("neither") << QStringList{} << QByteArray("-");
        QTest::newRow("both") << QStringList{"verbos.txt", "substantivos.txt"} << QByteArray();
        QTest::newRow("verbs alone")
            << QStringList{"verbos.txt"}
            << QByteArray(
                   "adv/verbos.txt is here without adv/substantivos.txt: an adventure's own words need "
                   "both files, the verbs and the nouns.");
        QTest::newRow("nouns alone")
            << QStringList{"substantivos.txt"}
            << QByteArray(
                   "adv/substantivos.txt is here without adv/verbos.txt: an adventure's own words need "
                   "both files, the verbs and the nouns.");
        // The noun file is present here, so the folder standing in for the verb file is the one
        // thing wrong.
        QTest::newRow("a folder under the name") << QStringList{"verbos.txt/", "substantivos.txt"}
                                                 << QByteArray("\"adv/verbos.txt\" is a folder, not a file.");
    }
    void folder() {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, error);
        ScratchDirectory dir;
        QVERIFY(QDir().mkdir(QStringLiteral("adv")));
        for (const QString &file : files) {
            if (file.endsWith(u'/'))
                QVERIFY(QDir().mkdir("adv/" + file));
            else
                ScratchDirectory::write("adv/" + file, ":A:\n");
        }
        try {
            const std::optional<kwirp::VocabularyLists> lists = kwirp::ReadFolderVocabulary("adv");
            // In the rows that expect a message, the call should throw before this line. If it
            // returned lists instead, this comparison would still hold, and the next check is the
            // one that fails, because `error` is then neither empty nor "-".
            QCOMPARE(lists.has_value(), error != "-");
            QVERIFY(error.isEmpty() || error == "-");
            if (lists) {
                QCOMPARE(lists->source, std::string("adv/verbos.txt"));
                QCOMPARE(lists->nounFile(), std::string("adv/substantivos.txt"));
            }
        } catch (const kwirp::ToolError &e) {
            QCOMPARE(QByteArray(e.what()), error);
        }
    }

    // The tools read the folder's words by default, and say once when there are none.
    void toolsPlayTheFoldersWords() {
        ScratchDirectory dir;
        WriteWords();
        // The response file is in Windows-1252, while the tool's output below is expected in
        // UTF-8.
        ScratchDirectory::write(QStringLiteral("001002000.txt"), "msg Voc\xEA largou o p\xE3o.\r\n");
        // No folder is named, so the tool takes the one it runs in. PEGUE is no verb in these
        // words, so ParsePhrase stops with all codes 0 before it looks at MALA, and 000000000.txt
        // does not exist.
        const auto play = RunTool(Play, {}, "largue o pão\npegue a mala\n", dir.path());
        // Nothing on the error stream also means no notice about built-in lists.
        QCOMPARE(play.err, QByteArray());
        QCOMPARE(play.out,
                 QByteArray("> LARGUE O PÃO\n  file: 001002000.txt\n  message: Você largou o pão.\n"
                            "> PEGUE A MALA\n  file: 000000000.txt\n  message: Comando desconhecido.\n"));
        // Findings point at the file and line of the entry.
        ScratchDirectory::write(QStringLiteral("substantivos.txt"), ":MALA:\n\n:mala:\n");
        const auto check = RunTool(Check, {dir.path()}, {}, dir.path());
        QCOMPARE(check.err, QByteArray());
        QVERIFY2(check.out.startsWith(QDir(dir.path()).filePath("substantivos.txt").toUtf8() +
                                      ":3: warning: noun entry 2 holds \"mala\", with lower-case letters"),
                 check.out.constData());
        // --vocabulary takes a folder of words too.
        QVERIFY(QDir().mkdir(QStringLiteral("words")));
        // The files are moved, not copied, so the words can come only from the folder named by the
        // option, and the last run finds none in ".".
        QVERIFY(QFile::rename(QStringLiteral("verbos.txt"), QStringLiteral("words/verbos.txt")));
        QVERIFY(QFile::rename(QStringLiteral("substantivos.txt"), QStringLiteral("words/substantivos.txt")));
        const auto other =
            RunTool(Play, {QStringLiteral("--vocabulary"), QStringLiteral("words")}, "largue\n", dir.path());
        QCOMPARE(other.err, QByteArray());
        QCOMPARE(other.out,
                 QByteArray("> LARGUE\n  file: 001000000.txt\n  message: Comando desconhecido.\n"));
        // A folder named by the option must hold the lists, so here their absence is an error with
        // status 2. A folder that is merely played falls back on the built-in lists, as the next
        // test shows.
        const auto empty =
            RunTool(Play, {QStringLiteral("--vocabulary"), QStringLiteral(".")}, "x\n", dir.path());
        QCOMPARE(empty.err, QByteArray("kwirp-play: the folder \".\" holds neither verbos.txt nor "
                                       "substantivos.txt, so it gives no vocabulary.\n"));
        QCOMPARE(empty.status, 2);
    }

    void builtInListsAreSaidOnce() {
        for (const QString &tool : {Play, Check}) {
            const auto run = RunTool(tool, {DemoDir}, "pegue a mala\n");
            const QByteArray name = QFileInfo(tool).fileName().toUtf8();
            // The whole error stream is compared, so a second notice would fail the test.
            QCOMPARE(run.err, name + ": vocabulary: the window's built-in lists\n");
            QCOMPARE(run.status, 0);
        }
    }

    // A list file that cannot be used stops every tool before it plays a phrase.
    void unusableWordsStopTheTools() {
        ScratchDirectory dir;
        WriteWords();
        // Overwrites only the verbs. The nouns from WriteWords stay, so the error cannot be about
        // a missing file.
        ScratchDirectory::write(QStringLiteral("verbos.txt"), ":PEGAR:\n:SETA\xE2\x86\x92:\n");
        for (const QString &tool : {Play, Check}) {
            const auto run = RunTool(tool, {}, "pegue\n", dir.path());
            const QByteArray name = QFileInfo(tool).fileName().toUtf8();
            QCOMPARE(run.err, name +
                                  ": verbos.txt:2: the character \"\xE2\x86\x92\" (U+2192) has no place in "
                                  "Windows-1252, so no typed phrase can match it; write the word without "
                                  "it.\n");
            QCOMPARE(run.out, QByteArray());
            QCOMPARE(run.status, 2);
        }
    }

    // The window started in the folder shows its words, and plays them.
    void windowPlaysTheFoldersWords() {
        ScratchDirectory dir;
        WriteWords();
        ScratchDirectory::write(QStringLiteral("001002000.txt"), "msg Largou.\r\n");
        TForm1 window;
        QStringList errors;
        // Set before the words are read, so that a report from the reading lands in `errors`,
        // where the test can compare it.
        window.setErrorReporter([&](const QString &text) { errors << text; });
        // Kept from before the change, to show that filling the list with other words does not
        // move or resize it.
        const QRect verbsGeometry = window.Verbos->geometry();
        QVERIFY(window.UseAdventureWords());
        QCOMPARE(errors, QStringList());
        QCOMPARE(window.Verbos->count(), 1);
        QCOMPARE(window.Verbos->item(0)->text(), QStringLiteral(":LARGAR:LARGUE:"));
        QCOMPARE(window.Palavs->count(), 2);
        QCOMPARE(window.Palavs->item(1)->text(), QStringLiteral(":PÃO:"));
        QCOMPARE(window.Verbos->geometry(), verbsGeometry);
        // The phrase is given in Windows-1252, where C3 is Ã, while the list rows above are
        // compared as Unicode text.
        window.setPhraseText("LARGUE O P\xC3O");
        QChar enter(u'\r');
        // The carriage return goes straight to the key handler, so the phrase plays without the
        // window being shown or having the focus.
        window.FraseKeyPress(window.Frase, enter);
        QCOMPARE(window.Label2->text(), QStringLiteral("001002000.txt"));
        QCOMPARE(window.Mensag->text(), QStringLiteral("Largou."));
    }

    // An accented capital is drawn whole in the lists' rows: its accent stands in rows of pixels above the
    // top of the plain capital, and below the row's own top edge, where the row would cut it.
    void accentedCapitalsWhole_data() {
        // The two entries of a row differ only in the accent, so any difference in where their ink
        // begins comes from it.
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("accented");
        QTest::newRow("Ó") << QStringLiteral(":FOSFORO:") << QStringLiteral(":FÓSFORO:");
        QTest::newRow("Ú") << QStringLiteral(":BAU:") << QStringLiteral(":BAÚ:");
        QTest::newRow("Â") << QStringLiteral(":A:") << QStringLiteral(":Â:");
        QTest::newRow("Ã") << QStringLiteral(":A:") << QStringLiteral(":Ã:");
        QTest::newRow("É") << QStringLiteral(":E:") << QStringLiteral(":É:");
    }
    void accentedCapitalsWhole() {
        QFETCH(QString, plain);
        QFETCH(QString, accented);
        TForm1 window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first row of pixels with ink in the list's first row, counted from the row's top.
        const auto firstInk = [&](const QString &entry) {
            window.Palavs->clear();
            window.Palavs->addItem(entry);
            QCoreApplication::processEvents();
            const QRect row = window.Palavs->visualItemRect(window.Palavs->item(0));
            const QImage image = window.Palavs->viewport()->grab().toImage();
            const qreal scale = image.devicePixelRatio();
            // Row rectangles are in logical pixels and the image is in device pixels, hence the
            // scale. QRect's bottom is the last row inside, hence the 1: a row from 0 to 15 at
            // scale 2 is searched from 0 to 31.
            for (int y = qRound(row.top() * scale); y < qRound((row.bottom() + 1) * scale); ++y) {
                for (int x = qRound(row.left() * scale); x < qRound((row.right() + 1) * scale); ++x) {
                    // Only pixels darker than middle grey count as ink, so the faint edges of
                    // smoothed letters do not shift the result.
                    if (qGray(image.pixel(x, y)) < 128)
                        return y - qRound(row.top() * scale);
                }
            }
            return -1;
        };
        // How far the accent stands above the capital, drawn with the list's font where nothing cuts it.
        const auto freeInk = [&](const QString &entry) {
            const qreal scale = window.Palavs->devicePixelRatioF();
            QImage image(QSize(300, 60) * scale, QImage::Format_RGB32);
            // With the ratio set, the painter works in logical pixels while the search below
            // counts device pixels, the same unit as `firstInk`.
            image.setDevicePixelRatio(scale);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(window.Palavs->font());
            painter.setPen(Qt::black);
            // The point is the left end of the baseline, not the top of the text. Both entries
            // share it, with 40 logical pixels free above, so the difference of their tops is the
            // height of the accent.
            painter.drawText(QPoint(4, 40), entry);
            painter.end();
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (qGray(image.pixel(x, y)) < 128)
                        return y;
                }
            }
            return -1;
        };
        const int accentHeight = freeInk(plain) - freeInk(accented);
        // Were the accent not to rise above the capital, or no ink found in either drawing, the
        // comparison below would prove nothing.
        QVERIFY(accentHeight > 0);
        const int capitalTop = firstInk(plain);
        const int accentTop = firstInk(accented);
        // With an accent 6 pixels high and the capital at 8, the accent must begin at 2. If the
        // row cut it, with the capital at 3 and the accent at 0, the difference would be 3 and the
        // test would fail.
        QVERIFY2(accentTop >= 0 && capitalTop - accentTop == accentHeight,
                 qPrintable(QStringLiteral("accent at %1, capital at %2, the accent stands %3 above it")
                                .arg(accentTop)
                                .arg(capitalTop)
                                .arg(accentHeight)));
    }

    // Without list files, the window keeps the lists it was built with.
    void windowWithoutWordsKeepsItsOwn() {
        ScratchDirectory dir;
        TForm1 window;
        // An empty folder is no failure: the result is true although no words were read.
        QVERIFY(window.UseAdventureWords());
        QCOMPARE(window.Verbos->count(), 1);
        QCOMPARE(window.Verbos->item(0)->text(), QStringLiteral(":PEGAR:PEGUE:"));
    }

    // Words that cannot be used: the dialog names the file, the line and the reason, and no phrase plays.
    void windowRefusesUnusableWords_data() {
        // `nounsToo` says whether a usable noun file is written beside the verbs, so each row has
        // a single cause of failure.
        QTest::addColumn<QByteArray>("verbs");
        QTest::addColumn<bool>("nounsToo");
        QTest::addColumn<QString>("error");
        QTest::newRow("a character Windows-1252 lacks")
            << QByteArray("# v\n:SETA\xE2\x86\x92:\n") << true
            << QStringLiteral(
                   "verbos.txt:2: the character \"\u2192\" (U+2192) has no place in Windows-1252, so "
                   "no typed phrase can match it; write the word without it.");
        QTest::newRow("one file alone")
            << QByteArray(":LARGAR:\n") << false
            << QStringLiteral(
                   "verbos.txt is here without substantivos.txt: an adventure's own words need both "
                   "files, the verbs and the nouns.");
    }
    void windowRefusesUnusableWords() {
        QFETCH(QByteArray, verbs);
        QFETCH(bool, nounsToo);
        QFETCH(QString, error);
        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("verbos.txt"), verbs.toStdString());
        if (nounsToo)
            ScratchDirectory::write(QStringLiteral("substantivos.txt"), ":MALA:\n");
        TForm1 window;
        QStringList errors;
        window.setErrorReporter([&](const QString &text) { errors << text; });
        QVERIFY(!window.UseAdventureWords());
        // Exactly one report is expected, with the arrow decoded to a character.
        QCOMPARE(errors, QStringList{error});
        // Both lists must end up empty, the built-in entries included, or phrases could be played
        // with words that are not the adventure's.
        QCOMPARE(window.Verbos->count(), 0);
        QCOMPARE(window.Palavs->count(), 0);
        QVERIFY(!window.Frase->isEnabled());
    }
};

// Supplies a main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestAdventureVocabulary)
#include "tst_adventurevocabulary.moc"
