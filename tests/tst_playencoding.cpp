// UTF-8 from a terminal or an author's files into the game's Windows-1252, and back for the transcript.
#include "cp1252table.h"
#include "utf8.h"

#include "testfiles.h"

#include <QTest>

using kwirp::test::bytes;

class TestPlayEncoding : public QObject {
    Q_OBJECT

  private slots:
    void toWindows1252_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("cp1252");
        QTest::addColumn<bool>("valid");

        QTest::newRow("ASCII") << QByteArray("pegue a mala") << QByteArray("pegue a mala") << true;
        QTest::newRow("Portuguese letters")
            << QByteArray("ação é você") << QByteArray("a\xE7\xE3o \xE9 voc\xEA") << true;
        // These characters lie above U+00FF, so they need a table and not a plain narrowing:
        // U+20AC becomes 0x80.
        QTest::newRow("euro sign, from the 0x80 block")
            << QByteArray("€ “x” …") << QByteArray("\x80 \x93x\x94 \x85") << true;
        // C2 81 decodes to 2 * 64 + 1 = U+0081. Windows-1252 gives byte 0x81 no character, so the
        // number passes unchanged and the input still counts as valid.
        QTest::newRow("undefined byte kept as its C1 code point")
            << QByteArray("\xC2\x81") << QByteArray("\x81") << true;
        // The length is given because the constructor would otherwise stop at the NUL.
        QTest::newRow("NUL passes") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3) << true;
        // One '?' per character, never per byte: a four-byte emoji is one character.
        QTest::newRow("outside Windows-1252") << QByteArray("漢字 😀 Ж") << QByteArray("?? ? ?") << true;
        // EA announces three bytes, but a blank cannot continue it. Only EA turns into '?', and
        // the blank is read afresh.
        QTest::newRow("Windows-1252 bytes are not UTF-8")
            << QByteArray("voc\xEA p\xE9") << QByteArray("voc? p?") << false;
        // The literal is split because "\x80b" would be read as one longer hexadecimal escape.
        QTest::newRow("lone continuation byte") << QByteArray("a\x80"
                                                              "b")
                                                << QByteArray("a?b") << false;
        QTest::newRow("truncated sequence is one '?'") << QByteArray("\xE2\x82"
                                                                     "x")
                                                       << QByteArray("?x") << false;
        QTest::newRow("truncated at the end") << QByteArray("x\xF0\x9F\x98") << QByteArray("x?") << false;
        // C0 can start no valid sequence, so it is not joined with the byte after it: each of the
        // two gives its own '?'.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("??") << false;
        // After ED only 80 to 9F may follow. A0 breaks the sequence at once, and the two
        // continuation bytes left over are each an error of their own.
        QTest::newRow("UTF-16 surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("???") << false;
        // F4 allows 80 to 8F as its second byte, so 90 is refused and all four bytes fail one by
        // one.
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("????") << false;
    }

    void toWindows1252() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, cp1252);
        QFETCH(bool, valid);
        // Starts as the opposite of what is expected, so a conversion that never sets the flag
        // fails the test.
        bool wellFormed = !valid;
        QCOMPARE(bytes(kwirp::Utf8ToCp1252({utf8.constData(), static_cast<std::size_t>(utf8.size())},
                                           &wellFormed)),
                 cp1252);
        QCOMPARE(wellFormed, valid);
    }

    // Every byte the game can hold reaches the transcript as the character the window shows, and back.
    void everyByteRoundTrips() {
        for (int value = 0; value < 256; ++value) {
            const std::string byte(1, static_cast<char>(value));
            const std::string utf8 = kwirp::Cp1252ToUtf8(byte);
            QCOMPARE(QString::fromUtf8(bytes(utf8)), QString(QChar(kwirp::cp1252::ToUnicode(byte.front()))));
            bool valid = false;
            QCOMPARE(bytes(kwirp::Utf8ToCp1252(utf8, &valid)), bytes(byte));
            QVERIFY(valid);
        }
    }

    void sequenceLength_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        QTest::newRow("ASCII is no multi-byte character") << QByteArray("a") << 0;
        QTest::newRow("é") << QByteArray("\xC3\xA9x") << 2;
        QTest::newRow("€") << QByteArray("\xE2\x82\xAC") << 3;
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80") << 4;
        // EA opens a three-byte sequence, which the blank cannot continue, so the answer is 0 and
        // not 3.
        QTest::newRow("Windows-1252 ê before a blank") << QByteArray("\xEA ") << 0;
        // The bytes alone cannot tell the two readings apart; a well-formed sequence counts as
        // UTF-8.
        QTest::newRow("Windows-1252 Ã before ©, which UTF-8 reads as é") << QByteArray("\xC3\xA9") << 2;
    }

    void sequenceLength() {
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        QCOMPARE(kwirp::Utf8SequenceLength({text.constData(), static_cast<std::size_t>(text.size())}),
                 static_cast<std::size_t>(length));
    }
};

QTEST_APPLESS_MAIN(TestPlayEncoding)
#include "tst_playencoding.moc"
