// An author's text between the studio's editor and the game: how a file's bytes are shown to edit, and how
// edited text is saved as the game reads it, or refused with the line that stops it.
#include "authortext.h"

#include <QTest>

#include <string>

Q_DECLARE_METATYPE(std::string)

class TestAuthorText : public QObject {
    Q_OBJECT

  private slots:
    void textToEdit_data() {
        QTest::addColumn<std::string>("bytes");
        QTest::addColumn<std::string>("shown");
        QTest::newRow("Windows-1252") << std::string("msg N\xE3o.\r\n") << std::string("msg N\xC3\xA3o.\r\n");
        QTest::newRow("UTF-8") << std::string("msg N\xC3\xA3o.\n") << std::string("msg N\xC3\xA3o.\n");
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
        QTest::newRow("already CR LF") << std::string("msg A\r\nmsg B") << std::string("msg A\r\nmsg B");
        QTest::newRow("lone CR") << std::string("msg A\rmsg B") << std::string("msg A\r\nmsg B");
        QTest::newRow("accents") << std::string("msg \xC3\x89 f\xC3\xA1\x63il")
                                 << std::string("msg \xC9 f\xE1\x63il");
        QTest::newRow("euro sign") << std::string("msg \xE2\x82\xAC") << std::string("msg \x80");
        QTest::newRow("empty") << std::string() << std::string();
    }
    void textForGame() {
        QFETCH(std::string, edited);
        QFETCH(std::string, saved);
        const kwirp::GameBytes game = kwirp::TextForGame(edited);
        QCOMPARE(game.problem, std::string());
        QCOMPARE(game.bytes, saved);
    }

    // A character the code page lacks stops the save, naming the character and the line it stands on.
    void characterWithoutAPlace() {
        const kwirp::GameBytes game = kwirp::TextForGame("// ok\nmsg ok\nmsg Seta \xE2\x86\x92 aqui\n");
        QCOMPARE(game.line, 3);
        QVERIFY(game.bytes.empty());
        QVERIFY(game.problem.find("U+2192") != std::string::npos);
        QCOMPARE(kwirp::TextForGame("msg \xFF").line, 1);
    }
};

QTEST_GUILESS_MAIN(TestAuthorText)
#include "tst_authortext.moc"
