/*
 * Checks the conversion between Windows-1252 bytes and QString in both directions. One test sends
 * every byte value through FromCp1252 and back through ToCp1252. The other two are table-driven:
 * Qt Test calls a slot ending in _data first, then runs the slot of the same name once for each
 * row. One table holds pairs that must convert both ways, the other holds text that ToCp1252 can
 * only answer with question marks.
 */
#include "cp1252.h"

#include "testfiles.h"

using kwirp::FromCp1252;
using kwirp::ToCp1252;
using kwirp::test::bytes;

class TestCp1252 : public QObject {
    Q_OBJECT

  private slots:
    void everyByteRoundTrips() {
        std::string all;
        // The counter is an int because an eight-bit one could never reach 256 and end the loop.
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        const QString text = FromCp1252(all);
        // One UTF-16 unit per byte: nothing is dropped, merged or split.
        QCOMPARE(text.size(), 256);
        QCOMPARE(bytes(ToCp1252(text)), bytes(all));
    }

    void knownCharacters_data() {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("character");
        QTest::newRow("ASCII letter") << QByteArray("A") << QStringLiteral("A");
        QTest::newRow("c cedilla") << QByteArray("\xE7") << QStringLiteral("ç");
        QTest::newRow("capital A tilde") << QByteArray("\xC3") << QStringLiteral("Ã");
        QTest::newRow("no-break space") << QByteArray("\xA0") << QString(QChar(0x00A0));
        QTest::newRow("euro sign") << QByteArray("\x80") << QStringLiteral("€");
        QTest::newRow("left double quote") << QByteArray("\x93") << QStringLiteral("“");
        QTest::newRow("em dash") << QByteArray("\x97") << QStringLiteral("—");
        QTest::newRow("capital Y diaeresis") << QByteArray("\x9F") << QStringLiteral("Ÿ");
        QTest::newRow("undefined 0x81 keeps its C1 code") << QByteArray("\x81") << QString(QChar(0x0081));
        QTest::newRow("undefined 0x9D keeps its C1 code") << QByteArray("\x9D") << QString(QChar(0x009D));
    }
    void knownCharacters() {
        QFETCH(QByteArray, byte);
        QFETCH(QString, character);
        QCOMPARE(FromCp1252(byte.toStdString()), character);
        QCOMPARE(bytes(ToCp1252(character)), byte);
    }

    void charactersOutsideBecomeQuestionMarks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("Cyrillic") << QStringLiteral("жук") << QByteArray("???");
        QTest::newRow("emoji is one character, two UTF-16 units")
            << QStringLiteral("a😀b") << QByteArray("a?b");
        // Byte 0x80 decodes to the euro sign, U+20AC, so U+0080 has no byte left to stand for it.
        QTest::newRow("C1 code that Windows-1252 uses for a letter")
            << QString(QChar(0x0080)) << QByteArray("?");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    }
    void charactersOutsideBecomeQuestionMarks() {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(bytes(ToCp1252(text)), expected);
    }
};

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
