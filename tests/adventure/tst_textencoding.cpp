// UTF-8 from a terminal or an author's files into the game's Windows-1252, and back for the transcript; and
// bytes from outside as the tools' messages show them.
#include "cp1252table.h"
#include "shownbytes.h"
#include "textencoding.h"

#include "testfiles.h"

#include <QTest>

using kwirp::test::bytes;

// Feeds fixed byte strings to the kwirp conversion functions and compares the results byte for
// byte. Qt Test runs each slot whose name ends in _data first, to build a table, then runs its
// partner once per row, where QFETCH reads the columns by name and type. The column declarations
// and the fetches must therefore agree. The lenient conversion replaces what it cannot place and
// reports validity, while the whole conversion stops and leaves an offset that DescribeCharacter
// turns into words. The class holds no state, so the tests do not depend on their order.
class TestTextEncoding : public QObject {
    Q_OBJECT

  private slots:
    // The valid column tells whether the input is well-formed UTF-8, not whether every character
    // survived: a character outside the code page becomes '?' and valid stays true.
    void toWindows1252_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("cp1252");
        QTest::addColumn<bool>("valid");

        QTest::newRow("ASCII") << QByteArray("pegue a mala") << QByteArray("pegue a mala") << true;
        QTest::newRow("Portuguese letters")
            << QByteArray("ação é você") << QByteArray("a\xE7\xE3o \xE9 voc\xEA") << true;
        QTest::newRow("euro sign, from the 0x80 block")
            << QByteArray("€ “x” …") << QByteArray("\x80 \x93x\x94 \x85") << true;
        QTest::newRow("undefined byte kept as its C1 code point")
            << QByteArray("\xC2\x81") << QByteArray("\x81") << true;
        // The length of 3 keeps the NUL and the b after it, since a QByteArray made from a bare
        // literal ends at the first NUL.
        QTest::newRow("NUL passes") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3) << true;
        // One '?' per character, never per byte: a four-byte emoji is one character.
        QTest::newRow("outside Windows-1252") << QByteArray("漢字 😀 Ж") << QByteArray("?? ? ?") << true;
        QTest::newRow("Windows-1252 bytes are not UTF-8")
            << QByteArray("voc\xEA p\xE9") << QByteArray("voc? p?") << false;
        // The literal is split because a hex escape takes every hex digit that follows: "\x80b"
        // would be read as one escape.
        QTest::newRow("lone continuation byte") << QByteArray("a\x80"
                                                              "b")
                                                << QByteArray("a?b") << false;
        // As kwirp-play's warning says: each byte that belongs to no UTF-8 character is read as '?'.
        QTest::newRow("truncated sequence, a '?' a byte") << QByteArray("\xE2\x82"
                                                                        "x")
                                                          << QByteArray("??x") << false;
        QTest::newRow("truncated at the end") << QByteArray("x\xF0\x9F\x98") << QByteArray("x???") << false;
        // EF BB BF is the well-formed encoding of U+FEFF, so it gives one '?' rather than three,
        // and valid stays true.
        QTest::newRow("byte order mark, a character Windows-1252 lacks") << QByteArray("\xEF\xBB\xBF"
                                                                                       "a")
                                                                         << QByteArray("?a") << true;
        // Decoded loosely, C0 AF would give 0x2F, a slash. UTF-8 forbids such longer forms, so
        // neither byte belongs to a character and each gives its own '?'.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QByteArray("??") << false;
        QTest::newRow("UTF-16 surrogate") << QByteArray("\xED\xA0\x80") << QByteArray("???") << false;
        // F4 90 80 80 would decode to U+110000, one past the last code point.
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QByteArray("????") << false;
    }

    void toWindows1252() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, cp1252);
        QFETCH(bool, valid);
        // Starting from the opposite of the expected answer makes the check below fail if the
        // conversion leaves the flag unwritten.
        bool wellFormed = !valid;
        QCOMPARE(bytes(kwirp::Utf8ToCp1252({utf8.constData(), static_cast<std::size_t>(utf8.size())},
                                           &wellFormed)),
                 cp1252);
        QCOMPARE(wellFormed, valid);
    }

    // A file saved in the game's encoding only when every character has a place in it: otherwise where it
    // stops, and that character as the message names it.
    void wholeToWindows1252_data() {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("cp1252"); // when whole
        // A byte offset into the UTF-8 text, not a count of characters; -1 marks a row that
        // converts whole.
        QTest::addColumn<int>("stop");          // otherwise
        QTest::addColumn<QByteArray>("named");

        QTest::newRow("every character has a place")
            << QByteArray("ação € …") << QByteArray("a\xE7\xE3o \x80 \x85") << -1 << QByteArray();
        QTest::newRow("an arrow") << QByteArray("ab\xE2\x86\x92") << QByteArray() << 2
                                  << QByteArray("\"\xE2\x86\x92\" (U+2192)");
        // The letter takes bytes 0 and 1, so the emoji starts at offset 2, though it is the second
        // character.
        QTest::newRow("a four-byte emoji after a two-byte letter")
            << QByteArray("\xC3\xA9\xF0\x9F\x98\x80x") << QByteArray() << 2
            << QByteArray("\"\xF0\x9F\x98\x80\" (U+1F600)");
        QTest::newRow("a Windows-1252 byte")
            << QByteArray("voc\xEA") << QByteArray() << 3 << QByteArray("\\xEA");
        // Where no character can be decoded, only the byte at the stop is named, as \xC0, without
        // quotes or a code point.
        QTest::newRow("overlong slash")
            << QByteArray("a\xC0\xAF") << QByteArray() << 1 << QByteArray("\\xC0");
        QTest::newRow("truncated at the end")
            << QByteArray("x\xF0\x9F\x98") << QByteArray() << 1 << QByteArray("\\xF0");
        QTest::newRow("valid, then a bad byte within four")
            << QByteArray("\xC3\xA9\x80") << QByteArray() << 2 << QByteArray("\\x80");
    }

    void wholeToWindows1252() {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, cp1252);
        QFETCH(int, stop);
        QFETCH(QByteArray, named);
        const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
        // No row expects a stop at 0, so a conversion that fails without setting the offset is
        // caught.
        std::size_t stopped = 0;
        const auto whole = kwirp::Utf8ToCp1252Whole(text, stopped);
        if (stop < 0) {
            QVERIFY(whole);
            QCOMPARE(bytes(*whole), cp1252);
            return;
        }
        QVERIFY(!whole);
        QCOMPARE(stopped, static_cast<std::size_t>(stop));
        // The offset comes from the conversion itself, so this also checks that both functions
        // agree on where a character starts.
        QCOMPARE(bytes(kwirp::DescribeCharacter(text, stopped)), named);
    }

    // Every byte the game can hold reaches the transcript as the character the window shows, and back.
    void everyByteRoundTrips() {
        for (int value = 0; value < 256; ++value) {
            const std::string byte(1, static_cast<char>(value));
            const std::string utf8 = kwirp::Cp1252ToUtf8(byte);
            // Decoding with Qt and comparing with the table checks the UTF-8 on its own. The round
            // trip below would miss an error that both directions make alike.
            QCOMPARE(QString::fromUtf8(bytes(utf8)), QString(QChar(kwirp::cp1252::ToUnicode(byte.front()))));
            bool valid = false;
            QCOMPARE(bytes(kwirp::Utf8ToCp1252(utf8, &valid)), bytes(byte));
            QVERIFY(valid);
        }
    }

    // What kwirp-check takes for a response file saved as UTF-8.
    void holdsUtf8Characters_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("utf8");
        // Valid UTF-8 is not enough for a true answer: at least one character of more than one
        // byte is needed.
        QTest::newRow("ASCII is no multi-byte character") << QByteArray("a") << false;
        QTest::newRow("é") << QByteArray("\xC3\xA9x") << true;
        QTest::newRow("€") << QByteArray("\xE2\x82\xAC") << true;
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80") << true;
        // EA opens a three-byte UTF-8 sequence, but the blank, 0x20, is no continuation byte.
        QTest::newRow("Windows-1252 ê before a blank") << QByteArray("\xEA ") << false;
        QTest::newRow("Windows-1252 Ã before ©, which UTF-8 reads as é") << QByteArray("\xC3\xA9") << true;
        // One stray byte makes the answer false for the whole text, even after a good character.
        QTest::newRow("UTF-8, then a Windows-1252 byte") << QByteArray("\xC3\xA9 \xEA") << false;
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("UTF-16 surrogate") << QByteArray("\xED\xA0\x80") << false;
    }

    void holdsUtf8Characters() {
        QFETCH(QByteArray, text);
        QFETCH(bool, utf8);
        QCOMPARE(kwirp::HoldsUtf8Characters({text.constData(), static_cast<std::size_t>(text.size())}), utf8);
    }

    // Names and other bytes from outside, as the tools' messages show them.
    void shownBytes_data() {
        QTest::addColumn<QByteArray>("outside");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("plain") << QByteArray("my-adventure/Unit1.ui") << QByteArray("my-adventure/Unit1.ui");
        QTest::newRow("UTF-8 kept") << QByteArray("aventura/ma\xC3\xA7\xC3\xA3.ui")
                                    << QByteArray("aventura/ma\xC3\xA7\xC3\xA3.ui");
        QTest::newRow("terminal escape") << QByteArray("\x1B[2Jx") << QByteArray("\\x1B[2Jx");
        // The length of 4 carries the NUL and what follows it into the test; the expected text has
        // printable escapes in their place.
        QTest::newRow("NUL and DEL") << QByteArray("a\0b\x7F", 4) << QByteArray("a\\x00b\\x7F");
        // C2 9B is valid UTF-8 for U+009B, a control character that some terminals obey like ESC
        // [, so being well-formed does not spare it from escaping.
        QTest::newRow("C1 control in UTF-8") << QByteArray("a\xC2\x9B"
                                                           "b")
                                             << QByteArray("a\\xC2\\x9Bb");
        // The é here is well-formed, yet it is escaped too: one bad byte changes how every
        // non-ASCII byte of the text is shown, unlike in the row that keeps UTF-8.
        QTest::newRow("not UTF-8") << QByteArray("voc\xEA \xC3\xA9") << QByteArray("voc\\xEA \\xC3\\xA9");
    }

    void shownBytes() {
        QFETCH(QByteArray, outside);
        QFETCH(QByteArray, shown);
        QCOMPARE(bytes(kwirp::ShownBytes({outside.constData(), static_cast<std::size_t>(outside.size())})),
                 shown);
    }
};

// No application object is created, as the tests use only strings and byte arrays. The moc output
// is included below because the Q_OBJECT class is defined in this source.
QTEST_APPLESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
