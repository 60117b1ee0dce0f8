// An author's text between the studio's editor and the game: how a file's bytes are shown to edit, and how
// edited text is saved as the game reads it, or refused with the line that stops it.
#include "authortext.h"

#include <QTest>

#include <string>

// Runs text through three functions: TextToEdit turns a file's bytes into UTF-8, TextForGame makes
// Windows-1252 with CR LF, and TextToSave chooses encoding and line ends from the file's name and
// the bytes it held before. Both saving functions return a GameBytes, whose problem is empty on
// success and otherwise comes with the number of the line at fault. The table columns are
// std::string, and this declaration makes that type known to Qt's metatype system, through which
// addColumn and QFETCH pass values.
Q_DECLARE_METATYPE(std::string)

class TestAuthorText : public QObject {
    Q_OBJECT

  private slots:
    void textToEdit_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("shown");
        // E3 followed by an o cannot be UTF-8, so the bytes are taken as Windows-1252 and ã
        // becomes C3 A3. The CR LF reaches the editor unchanged.
        QTest::newRow("Windows-1252") << std::string("msg N\xE3o.\r\n") << std::string("msg N\xC3\xA3o.\r\n");
        // Text that is already UTF-8 must pass untouched; converting it again would turn the two
        // bytes of ã into two characters.
        QTest::newRow("UTF-8") << std::string("msg N\xC3\xA3o.\n") << std::string("msg N\xC3\xA3o.\n");
        // The mark is lost to the editor here, so TextToSave has to restore it from the bytes the
        // file held.
        QTest::newRow("byte order mark dropped")
            << std::string("\xEF\xBB\xBFmsg N\xC3\xA3o.") << std::string("msg N\xC3\xA3o.");
        QTest::newRow("ASCII") << std::string("msg x") << std::string("msg x");
        QTest::newRow("empty") << std::string() << std::string();
    }
    void textToEdit() {
        QFETCH(std::string, bytes);
        QFETCH(std::string, shown);
        QCOMPARE(kwirp::TextToEdit(bytes), shown);
    }

    void textForGame_data() {
        QTest::addColumn<std::string>("edited");
        QTest::addColumn<std::string>("saved");
        QTest::newRow("line feeds") << std::string("// X\nmsg A\n") << std::string("// X\r\nmsg A\r\n");
        // An existing CR LF must not grow into CR CR LF, and a last line without a line end does
        // not gain one.
        QTest::newRow("already CR LF") << std::string("msg A\r\nmsg B") << std::string("msg A\r\nmsg B");
        QTest::newRow("lone CR") << std::string("msg A\rmsg B") << std::string("msg A\r\nmsg B");
        // The c is written as \x63 because a plain c after \xA1 would be read as another digit of
        // that escape.
        QTest::newRow("accents") << std::string("msg \xC3\x89 f\xC3\xA1\x63il")
                                 << std::string("msg \xC9 f\xE1\x63il");
        QTest::newRow("euro sign") << std::string("msg \xE2\x82\xAC") << std::string("msg \x80");
        QTest::newRow("empty") << std::string() << std::string();
    }
    void textForGame() {
        QFETCH(std::string, edited);
        QFETCH(std::string, saved);
        const kwirp::GameBytes game = kwirp::TextForGame(edited);
        // Checked before the bytes, so that a refused text fails with its reason in the output
        // instead of a bare mismatch.
        QCOMPARE(game.problem, std::string());
        QCOMPARE(game.bytes, saved);
    }

    // Each file saved as what reads it: the game's files as the game reads them, whatever they held; the
    // walkthrough and its transcript in UTF-8, which kwirp-play reads; any other file as it was found. Line
    // ends are the file's own but for the game's files.
    void textToSave_data() {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<std::string>("edited");
        // What the file held before the save, empty for a new file. It has no say over the game's
        // files, and over a walkthrough it decides the line ends and the byte order mark but not
        // the encoding.
        QTest::addColumn<std::string>("found");
        QTest::addColumn<std::string>("saved");
        const std::string bau = "OLHE O BA\xC3\x9A\n";
        QTest::newRow("response file from UTF-8 with LF")
            << std::string("001000000.txt") << bau << std::string("msg \xC3\xA9\n")
            << std::string("OLHE O BA\xDA\r\n");
        // The name alone makes this a game file, letter among its digits included. With nothing
        // found, notes would be saved in UTF-8 with LF instead.
        QTest::newRow("new response file")
            << std::string("0A1000000.txt") << bau << std::string() << std::string("OLHE O BA\xDA\r\n");
        // The upper-case ending does not demote the file to notes: it is still saved in
        // Windows-1252 with CR LF, so its bytes need no change once it is renamed.
        QTest::newRow("misnamed response file")
            << std::string("001000000.TXT") << bau << std::string("x\n") << std::string("OLHE O BA\xDA\r\n");
        QTest::newRow("verb list") << std::string("verbos.txt") << std::string(":olhe:\n:p\xC3\xA1:\n")
                                   << std::string(":olhe:\n") << std::string(":olhe:\r\n:p\xE1:\r\n");
        QTest::newRow("noun list") << std::string("substantivos.txt") << std::string(":ba\xC3\xBA:")
                                   << std::string() << std::string(":ba\xFA:");
        QTest::newRow("walkthrough with LF")
            << std::string("walkthrough.txt") << std::string("olhe\nOLHE O BA\xC3\x9A\n")
            << std::string("olhe\n") << std::string("olhe\nOLHE O BA\xC3\x9A\n");
        QTest::newRow("walkthrough with CR LF")
            << std::string("walkthrough.txt") << std::string("olhe\nOLHE O BA\xC3\x9A\n")
            << std::string("olhe\r\n") << std::string("olhe\r\nOLHE O BA\xC3\x9A\r\n");
        // The two properties part here: the CR LF of the old file is kept, while its Windows-1252
        // is replaced by UTF-8.
        QTest::newRow("walkthrough the studio once saved in Windows-1252")
            << std::string("walkthrough.txt") << bau << std::string("OLHE O BA\xDA\r\n")
            << std::string("OLHE O BA\xC3\x9A\r\n");
        // The edited text has no mark, so the one in the saved bytes can come only from the found
        // ones.
        QTest::newRow("walkthrough with a byte order mark")
            << std::string("walkthrough.txt") << bau << std::string("\xEF\xBB\xBFolhe\n")
            << std::string("\xEF\xBB\xBFOLHE O BA\xC3\x9A\n");
        // With no earlier line ends to follow, CR LF and a lone CR both become LF.
        QTest::newRow("new walkthrough") << std::string("walkthrough.txt") << std::string("a\r\nb\rc")
                                         << std::string() << std::string("a\nb\nc");
        QTest::newRow("transcript with CR LF")
            << std::string("walkthrough.expected") << std::string("> olhe\n\xE2\x86\x92 ba\xC3\xBA\n")
            << std::string("> x\r\n") << std::string("> olhe\r\n\xE2\x86\x92 ba\xC3\xBA\r\n");
        // E9 before a CR is not valid UTF-8, which marks the old file as Windows-1252. The last
        // line, fim, stays without a line end.
        QTest::newRow("notes in Windows-1252 with CR LF")
            << std::string("notas.txt") << std::string("ba\xC3\xBA\nfim") << std::string("a\xE9\r\n")
            << std::string("ba\xFA\r\nfim");
        QTest::newRow("notes in Windows-1252 with LF")
            << std::string("notas.md") << std::string("ba\xC3\xBA\n") << std::string("\xE9\n")
            << std::string("ba\xFA\n");
        QTest::newRow("notes in UTF-8 with CR LF")
            << std::string("notas.md") << std::string("\xE2\x86\x92\n") << std::string("\xC3\xA9\r\n")
            << std::string("\xE2\x86\x92\r\n");
        QTest::newRow("notes with a byte order mark")
            << std::string("notas.md") << std::string("x\n") << std::string("\xEF\xBB\xBFy\r\n")
            << std::string("\xEF\xBB\xBFx\r\n");
        // Plain ASCII fits both encodings, and UTF-8 is the one chosen; compare the rows above,
        // where a lone E9 selects Windows-1252.
        QTest::newRow("notes in ASCII") << std::string("notas.md") << std::string("\xC3\xA9\n")
                                        << std::string("x\r\n") << std::string("\xC3\xA9\r\n");
        // A lone CR counts as the file's own line end and is applied to each edited line, whereas
        // a game file would turn it into CR LF.
        QTest::newRow("notes with a lone CR") << std::string("notas.md") << std::string("a\nb\n")
                                              << std::string("x\ry") << std::string("a\rb\r");
        // The edited CR LF is not kept: a new file that the game does not read gets LF and UTF-8.
        QTest::newRow("new notes") << std::string("notas.md") << std::string("\xC3\xA9\r\n") << std::string()
                                   << std::string("\xC3\xA9\n");
    }
    void textToSave() {
        QFETCH(std::string, name);
        QFETCH(std::string, edited);
        QFETCH(std::string, found);
        QFETCH(std::string, saved);
        const kwirp::GameBytes game = kwirp::TextToSave(name, edited, found);
        QCOMPARE(game.problem, std::string());
        QCOMPARE(game.bytes, saved);
    }

    // Where a file is saved in Windows-1252, a character the code page lacks stops the save at its line;
    // where it is saved in UTF-8, any character goes.
    void textToSaveRefuses_data() {
        QTest::addColumn<std::string>("name");
        QTest::addColumn<std::string>("found");
        QTest::addColumn<bool>("refused");
        // The old bytes are UTF-8, which could hold the arrow, but the name makes this a game file
        // and so the save is refused.
        QTest::newRow("response file") << std::string("001000000.txt") << std::string("\xC3\xA9") << true;
        QTest::newRow("word list") << std::string("verbos.txt") << std::string() << true;
        QTest::newRow("notes in Windows-1252") << std::string("notas.md") << std::string("\xE9") << true;
        // The same found byte as in the row above gives the opposite answer, since a walkthrough
        // is written in UTF-8 whatever it held.
        QTest::newRow("walkthrough in Windows-1252")
            << std::string("walkthrough.txt") << std::string("\xE9") << false;
        QTest::newRow("notes in UTF-8") << std::string("notas.md") << std::string("\xC3\xA9") << false;
        QTest::newRow("new notes") << std::string("notas.md") << std::string() << false;
    }
    void textToSaveRefuses() {
        QFETCH(std::string, name);
        QFETCH(std::string, found);
        QFETCH(bool, refused);
        const kwirp::GameBytes game = kwirp::TextToSave(name, "ok\nSeta \xE2\x86\x92 aqui\n", found);
        QCOMPARE(!game.problem.empty(), refused);
        // Lines count from 1, so 0 is free to mean that nothing was refused; the arrow stands on
        // the second line.
        QCOMPARE(game.line, refused ? 2 : 0);
        // In the accepted rows the arrow must start at byte 8, right after "ok\nSeta ". A CR added
        // before the line feed would move it to 9.
        if (refused)
            QVERIFY(game.problem.find("U+2192") != std::string::npos);
        else
            QCOMPARE(game.bytes.find("\xE2\x86\x92"), std::string("ok\nSeta ").size());
    }

    // A character the code page lacks stops the save, naming the character and the line it stands on.
    void characterWithoutAPlace() {
        const kwirp::GameBytes game = kwirp::TextForGame("// ok\nmsg ok\nmsg Seta \xE2\x86\x92 aqui\n");
        QCOMPARE(game.line, 3);
        // A refusal returns no bytes at all, not the part converted before the arrow, so a caller
        // has no half text to write.
        QVERIFY(game.bytes.empty());
        QVERIFY(game.problem.find("U+2192") != std::string::npos);
        // FF cannot occur in UTF-8, so malformed input is refused in the same way as a character
        // without a place.
        QCOMPARE(kwirp::TextForGame("msg \xFF").line, 1);
    }
};

// A QCoreApplication is enough here, as no test opens a window.
QTEST_GUILESS_MAIN(TestAuthorText)
#include "tst_authortext.moc"
