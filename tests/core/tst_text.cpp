// The byte rules every other part leans on: trimming, the typed-character table and word splitting.
#include "text.h"

#include "testfiles.h"

#include <QTest>

#include <array>
#include <string>
#include <string_view>

using namespace std::string_view_literals;
using kwirp::test::bytes;
using kwirp::test::view;

namespace {

// Lets the tables name bytes by their code from 0 to 255. Where char is signed, 0xE7 becomes -25
// but keeps the same bits, and casting back to unsigned char gives 0xE7 again.
char byteChar(int code) {
    return static_cast<char>(static_cast<unsigned char>(code));
}

// The accented lower-case letters a Portuguese player types, each with the capital it must become.
constexpr std::array<std::pair<int, int>, 13> AccentedPairs{{
    {0xE7, 0xC7}, // ç
    {0xE1, 0xC1}, // á
    {0xE9, 0xC9}, // é
    {0xED, 0xCD}, // í
    {0xF3, 0xD3}, // ó
    {0xFA, 0xDA}, // ú
    {0xE3, 0xC3}, // ã
    {0xF5, 0xD5}, // õ
    {0xE2, 0xC2}, // â
    {0xEA, 0xCA}, // ê
    {0xF4, 0xD4}, // ô
    {0xFC, 0xDC}, // ü
    {0xE0, 0xC0}, // à
}};

} // namespace

// Tables of named cases show the rules for Trim, NormaliseTypedChar and SplitOffWord; the first
// two are also run over all 256 byte values, so a wrong limit or a stray mapping cannot hide
// between the chosen cases.
class TestText : public QObject {
    Q_OBJECT

  private slots:
    void trim_data();
    void trim();
    void trimEverySingleByte();
    void trimReturnsAViewIntoItsArgument();

    void normaliseTypedChar_data();
    void normaliseTypedChar();
    void normaliseChangesOnlyTheMappedBytes();

    void splitOffWord_data();
    void splitOffWord();
    void splitOffWordWalksAPhrase();
};

// The rule the rows share: bytes with codes 0 to 32 go from both ends, everything else stays, and
// nothing between the first and last kept byte is touched.
void TestText::trim_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("trimmed");

    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("blanks only") << QByteArray("     ") << QByteArray();
    QTest::newRow("nothing to trim") << QByteArray("PEGUE A MALA") << QByteArray("PEGUE A MALA");
    QTest::newRow("blanks both ends, inner blanks kept")
        << QByteArray("  PEGUE  A MALA   ") << QByteArray("PEGUE  A MALA");
    QTest::newRow("tab, CR, LF") << QByteArray("\t\r\nMALA\r\n\t") << QByteArray("MALA");
    // Needs the sv literal: built from a plain C string, the text would end at its leading NUL and
    // the row would test an empty one.
    QTest::newRow("NUL and other control codes at both ends")
        << bytes("\0\x01\x1F MALA \x1F\0"sv) << QByteArray("MALA");
    QTest::newRow("inner tab and NUL kept") << bytes(" A\t\0B "sv) << bytes("A\t\0B"sv);
    // 33 is the first code above the limit and the blank, 32, the last one within it, so this row
    // holds both sides of the boundary.
    QTest::newRow("code 33 is kept") << QByteArray("! ") << QByteArray("!");
    // The literal is split because a hexadecimal escape takes in all the hex digits that follow
    // it: "\x7FA" would be read as one escape, not as DEL and an 'A'.
    QTest::newRow("DEL is kept") << QByteArray("\x7F"
                                               "A\x7F")
                                 << QByteArray("\x7F"
                                               "A\x7F");
    // Read as signed chars these would all be negative, and so "at most 32".
    QTest::newRow("non-breaking space kept") << QByteArray("\xA0"
                                                           "MALA\xA0")
                                             << QByteArray("\xA0"
                                                           "MALA\xA0");
    QTest::newRow("accented letters kept") << QByteArray(" \xE7\xE3 ") << QByteArray("\xE7\xE3");
    // 0x80 and 0xFF are the two ends of the upper half, the lowest and the highest value when read
    // as signed.
    QTest::newRow("high bytes kept") << QByteArray("\x80\xFF") << QByteArray("\x80\xFF");
    QTest::newRow("only high bytes between controls") << QByteArray("\t\xC7\r") << QByteArray("\xC7");
}

void TestText::trim() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, trimmed);
    QCOMPARE(bytes(kwirp::Trim(view(text))), trimmed);
}

// With a single byte the result is either empty or the byte itself. Codes 0 to 32, 33 values in
// all, must vanish and the other 223 must stay.
void TestText::trimEverySingleByte() {
    for (int code = 0; code < 256; ++code) {
        // The string needs a name because result is a view into it and would dangle after a
        // temporary. The parentheses matter too: with braces this would be a string of two
        // characters, the first with code 1.
        const std::string one(1, byteChar(code));
        const std::string_view result = kwirp::Trim(one);
        QVERIFY2(result.empty() == (code <= 32), qPrintable(QStringLiteral("byte 0x%1").arg(code, 2, 16)));
    }
}

void TestText::trimReturnsAViewIntoItsArgument() {
    // The parser trims what is left of the phrase after every word; a copy each time would make a long
    // phrase quadratic.
    const std::string text = "  MALA  ";
    const std::string_view result = kwirp::Trim(text);
    QCOMPARE(bytes(result), QByteArray("MALA"));
    // Two leading blanks are cut, so the view has to start at text.data() + 2. The casts make
    // QCOMPARE compare addresses; given char pointers it would compare the text they point to, and
    // a copy would pass.
    QCOMPARE(static_cast<const void *>(result.data()), static_cast<const void *>(text.data() + 2));
}

// The columns hold int, and QTest insists that each value streamed into a row has exactly its
// column's type, hence int{'a'} rather than plain 'a'.
void TestText::normaliseTypedChar_data() {
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("expected");

    QTest::newRow("a") << int{'a'} << int{'A'};
    QTest::newRow("m") << int{'m'} << int{'M'};
    QTest::newRow("z") << int{'z'} << int{'Z'};
    QTest::newRow("A stays") << int{'A'} << int{'A'};
    QTest::newRow("Z stays") << int{'Z'} << int{'Z'};
    // The neighbours of the a-z range.
    QTest::newRow("backquote") << int{'`'} << int{'`'};
    QTest::newRow("open brace") << int{'{'} << int{'{'};
    // '@' and '[' lie 0x20 below '`' and '{', which is where those two would land if the range
    // were one too wide at either end. As input they must stay as they are.
    QTest::newRow("at sign") << int{'@'} << int{'@'};
    QTest::newRow("open bracket") << int{'['} << int{'['};

    // Each pair gives two rows: 0xE7 must become 0xC7, and 0xC7 must stay 0xC7, so normalising a
    // second time changes nothing.
    for (const auto &[lower, upper] : AccentedPairs) {
        QTest::addRow("accented 0x%X", lower) << lower << upper;
        QTest::addRow("capital 0x%X stays", upper) << upper << upper;
    }

    // Accented letters outside the table pass as typed, although each has a capital 0x20 below.
    for (const int kept : {0xE8 /*è*/, 0xEC /*ì*/, 0xF2 /*ò*/, 0xF9 /*ù*/, 0xE4 /*ä*/, 0xEB /*ë*/, 0xEF /*ï*/,
                           0xF6 /*ö*/, 0xEE /*î*/, 0xFB /*û*/, 0xF1 /*ñ*/, 0xFD /*ý*/, 0xFF /*ÿ*/})
        QTest::addRow("unmapped letter 0x%X", kept) << kept << kept;

    QTest::newRow("digit 0") << int{'0'} << int{'0'};
    QTest::newRow("digit 9") << int{'9'} << int{'9'};
    QTest::newRow("hyphen") << int{'-'} << int{'-'};
    QTest::newRow("colon") << int{':'} << int{':'};
    QTest::newRow("full stop") << int{'.'} << int{'.'};
    QTest::newRow("blank") << int{' '} << int{' '};
    // Control codes go through untouched, so a caller can still recognise Enter or backspace after
    // normalising.
    QTest::newRow("Enter") << int{'\r'} << int{'\r'};
    QTest::newRow("backspace") << 0x08 << 0x08;
    QTest::newRow("tab") << int{'\t'} << int{'\t'};
    QTest::newRow("NUL") << 0 << 0;
    // Not turned into an ordinary blank, which agrees with Trim, where 0xA0 is kept as well.
    QTest::newRow("non-breaking space") << 0xA0 << 0xA0;
}

void TestText::normaliseTypedChar() {
    QFETCH(int, typed);
    QFETCH(int, expected);
    // Without the cast a signed char holding 0xC7 would be compared as -57 instead of 199, and the
    // accented rows would fail.
    QCOMPARE(static_cast<unsigned char>(kwirp::NormaliseTypedChar(byteChar(typed))), expected);
}

void TestText::normaliseChangesOnlyTheMappedBytes() {
    // Starts with every byte mapped to itself and then overwrites the exceptions, so the identity
    // loop has to come first. For 'm' the second loop gives 0x6D - 0x61 + 0x41 = 0x4D, 'M'.
    std::array<int, 256> expected{};
    for (int code = 0; code < 256; ++code)
        expected[static_cast<std::size_t>(code)] = code;
    for (int code = 'a'; code <= 'z'; ++code)
        expected[static_cast<std::size_t>(code)] = code - 'a' + 'A';
    for (const auto &[lower, upper] : AccentedPairs)
        expected[static_cast<std::size_t>(lower)] = upper;

    // Counting the changes also checks the table itself: a lower-case code entered twice in
    // AccentedPairs would leave the total one short of 39. A new pair needs the 13 below raised
    // with it.
    int changed = 0;
    for (int code = 0; code < 256; ++code) {
        const int result = static_cast<unsigned char>(kwirp::NormaliseTypedChar(byteChar(code)));
        QVERIFY2(result == expected[static_cast<std::size_t>(code)],
                 qPrintable(QStringLiteral("byte 0x%1 became 0x%2").arg(code, 2, 16).arg(result, 2, 16)));
        if (result != code)
            ++changed;
    }
    QCOMPARE(changed, 26 + 13);
}

void TestText::splitOffWord_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("rest");

    QTest::newRow("first of several")
        << QByteArray("PEGUE A MALA") << ' ' << QByteArray("PEGUE") << QByteArray("A MALA");
    // One separator is removed per call: of the three blanks in "A   B" two stay at the front of
    // the rest, and it is up to the caller to trim them.
    QTest::newRow("only the separator itself is dropped")
        << QByteArray("A   B") << ' ' << QByteArray("A") << QByteArray("  B");
    QTest::newRow("separator at start gives an empty word")
        << QByteArray(" MALA") << ' ' << QByteArray() << QByteArray("MALA");
    // The rest comes out empty here just as it does when no separator is found, so it cannot tell
    // the two cases apart.
    QTest::newRow("separator at end leaves an empty rest")
        << QByteArray("MALA ") << ' ' << QByteArray("MALA") << QByteArray();
    QTest::newRow("separator alone") << QByteArray(" ") << ' ' << QByteArray() << QByteArray();
    // Only the given separator splits. A tab is part of the word even when splitting at blanks.
    QTest::newRow("not found: the whole rest is the word")
        << QByteArray("PEGUE\tMALA") << ' ' << QByteArray("PEGUE\tMALA") << QByteArray();
    QTest::newRow("empty text") << QByteArray() << ' ' << QByteArray() << QByteArray();
    // Splitting at '-' passes over the blanks, so the word returned may itself hold several words.
    QTest::newRow("hyphen before an earlier blank")
        << QByteArray("PEGUE A MALA-AZUL") << '-' << QByteArray("PEGUE A MALA") << QByteArray("AZUL");
    QTest::newRow("first hyphen of two")
        << QByteArray("PEGUE-A-MALA") << '-' << QByteArray("PEGUE") << QByteArray("A-MALA");
    QTest::newRow("hyphen at start") << QByteArray("-A") << '-' << QByteArray() << QByteArray("A");
    // The literal is split because 'B' is a hex digit and would be taken into the escape. The row
    // shows that a byte above 0x7F works as a separator.
    QTest::newRow("high byte separator") << QByteArray("A\xA0"
                                                       "B")
                                         << '\xA0' << QByteArray("A") << QByteArray("B");
}

void TestText::splitOffWord() {
    QFETCH(QByteArray, text);
    QFETCH(char, separator);
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, rest);

    // SplitOffWord changes the view it is given: it returns the word and leaves remaining at what
    // follows the separator. Both are checked, and text itself is not modified.
    std::string_view remaining = view(text);
    const std::string_view result = kwirp::SplitOffWord(remaining, separator);
    QCOMPARE(bytes(result), word);
    QCOMPARE(bytes(remaining), rest);
}

void TestText::splitOffWordWalksAPhrase() {
    // The two blanks matter: the first call leaves " MALA", the second finds its separator at once
    // and returns an empty word, the third takes "MALA". An empty word therefore does not mean the
    // end of the phrase; an empty rest does.
    std::string_view rest = "PEGUE  MALA";
    QCOMPARE(bytes(kwirp::SplitOffWord(rest, ' ')), QByteArray("PEGUE"));
    QCOMPARE(bytes(kwirp::SplitOffWord(rest, ' ')), QByteArray());
    QCOMPARE(bytes(kwirp::SplitOffWord(rest, ' ')), QByteArray("MALA"));
    QVERIFY(rest.empty());
    // Calling again at the end is harmless: word and rest are both empty and the view does not
    // move.
    QCOMPARE(bytes(kwirp::SplitOffWord(rest, ' ')), QByteArray());
    QVERIFY(rest.empty());
}

QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
