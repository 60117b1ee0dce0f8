// Word lookup in a vocabulary list, the way authors' lists with synonyms between colons are read.
#include "../language/vocabulary.h"

#include "testfiles.h"

#include <QTest>

#include <string>
#include <string_view>

namespace {

// Borrows the bytes without copying them, so the array has to outlive the view.
std::string_view view(const QByteArray &text) {
    return {text.constData(), static_cast<std::size_t>(text.size())};
}

// Keeps the order of the entries, since a word's code is the position of its entry, counted from
// 1.
kwirp::Vocabulary vocabulary(const QByteArrayList &entries) {
    kwirp::Vocabulary result;
    for (const QByteArray &entry : entries)
        result.emplace_back(view(entry));
    return result;
}

} // namespace

class TestVocabulary : public QObject
{
    Q_OBJECT

private slots:
    void lookupWord_data();
    void lookupWord();
    void codeIsThePositionInALongList();
};

// Each row holds a list, a word and the code expected: the position of the first entry that
// contains the key, or 0 when none does.
void TestVocabulary::lookupWord_data() {
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("code");

    const QByteArrayList verbs{":PEGAR:PEGUE:"};

    QTest::newRow("first synonym") << verbs << QByteArray("PEGAR") << 1;
    QTest::newRow("last synonym") << verbs << QByteArray("PEGUE") << 1;
    // The key ":PEG:" is not in the entry, where PEG is followed by A or U and never by a colon.
    QTest::newRow("start of a synonym") << verbs << QByteArray("PEG") << 0;
    QTest::newRow("end of a synonym") << verbs << QByteArray("GUE") << 0;
    QTest::newRow("synonym plus more") << verbs << QByteArray("PEGUEM") << 0;
    QTest::newRow("lower case") << verbs << QByteArray("pegue") << 0;
    QTest::newRow("mixed case") << verbs << QByteArray("Pegue") << 0;
    QTest::newRow("word with a trailing blank") << verbs << QByteArray("PEGUE ") << 0;
    QTest::newRow("unknown word") << verbs << QByteArray("LARGUE") << 0;

    // The key is ":" + word + ":", so a word holding colons spans synonyms.
    QTest::newRow("colon inside the word spans two synonyms") << verbs << QByteArray("PEGAR:PEGUE") << 1;
    // The key becomes "::PEGAR:PEGUE::", which is longer than the entry itself.
    QTest::newRow("whole entry as the word") << verbs << QByteArray(":PEGAR:PEGUE:") << 0;
    QTest::newRow("trailing colon in the word") << verbs << QByteArray("PEGAR:") << 0;
    // The key ":GAR:PEG:" needs a colon before GAR, where the entry has an E.
    QTest::newRow("half of each synonym across the colon") << verbs << QByteArray("GAR:PEG") << 0;

    // An empty word gives the key "::", which is found only where two colons touch.
    QTest::newRow("empty word against a well-formed entry") << verbs << QByteArray() << 0;
    QTest::newRow("empty word finds an empty synonym") << QByteArrayList{":MALA:", ":A::B:"} << QByteArray() << 2;
    QTest::newRow("empty word finds a bare pair of colons") << QByteArrayList{"::"} << QByteArray() << 1;

    // The entry starts without a colon, so ":PEGAR:" is not in it, while ":PEGUE:" in the next row
    // still is. The two rows after that mirror this at the closing end.
    QTest::newRow("no opening colon: first synonym lost")
        << QByteArrayList{"PEGAR:PEGUE:"} << QByteArray("PEGAR") << 0;
    QTest::newRow("no opening colon: last synonym found")
        << QByteArrayList{"PEGAR:PEGUE:"} << QByteArray("PEGUE") << 1;
    QTest::newRow("no closing colon: last synonym lost")
        << QByteArrayList{":PEGAR:PEGUE"} << QByteArray("PEGUE") << 0;
    QTest::newRow("no closing colon: first synonym found")
        << QByteArrayList{":PEGAR:PEGUE"} << QByteArray("PEGAR") << 1;
    QTest::newRow("no colons at all") << QByteArrayList{"MALA"} << QByteArray("MALA") << 0;

    QTest::newRow("empty list") << QByteArrayList{} << QByteArray("MALA") << 0;
    QTest::newRow("empty list, empty word") << QByteArrayList{} << QByteArray() << 0;
    // A skipped entry still takes up its position: MALA is 2 here, not 1. Dropping empty entries
    // while reading a list would shift the codes of all the words after them.
    QTest::newRow("empty entry is skipped") << QByteArrayList{"", ":MALA:"} << QByteArray("MALA") << 2;

    // PEGAR stands in entries 1 and 2, PEGUE in 2 and 3. The lowest entry decides, even when the
    // word is only the second synonym in another.
    const QByteArrayList overlapping{":PEGAR:", ":PEGUE:PEGAR:", ":PEGUE:"};
    QTest::newRow("earlier entry wins") << overlapping << QByteArray("PEGAR") << 1;
    QTest::newRow("earlier entry wins, later position") << overlapping << QByteArray("PEGUE") << 2;

    const QByteArrayList nouns{":PORTA:", ":CAIXA:", ":CHAVE:CHAVES:", ":MALA:MALETA:"};
    QTest::newRow("third entry") << nouns << QByteArray("CHAVES") << 3;
    QTest::newRow("last entry") << nouns << QByteArray("MALETA") << 4;
    // The closing colon of the key keeps CHAVE from matching inside CHAVES; it matches the first
    // synonym of the same entry.
    QTest::newRow("synonym prefix of another") << nouns << QByteArray("CHAVE") << 3;

    // Byte for byte: an accented capital is not its lower-case letter.
    const QByteArrayList accented{":MA\xC7\xC3:"};
    QTest::newRow("accented capitals") << accented << QByteArray("MA\xC7\xC3") << 1;
    // C7 and E7 are the capital and small letter in Windows-1252. Lookup folds neither case nor
    // accents, so the word must already be in capitals.
    QTest::newRow("accented lower case") << accented << QByteArray("MA\xE7\xE3") << 0;
    QTest::newRow("unaccented") << accented << QByteArray("MACA") << 0;
}

void TestVocabulary::lookupWord() {
    QFETCH(QByteArrayList, entries);
    QFETCH(QByteArray, word);
    QFETCH(int, code);
    QCOMPARE(kwirp::LookupWord(view(word), vocabulary(entries)), code);
}

void TestVocabulary::codeIsThePositionInALongList() {
    // Codes past 255 and 4095 take more hexadecimal digits in the file name, so they must come out whole.
    kwirp::Vocabulary words;
    // Counting from 1 makes each number equal its code. The entries also share prefixes: W1 begins
    // W10 and W100, yet ":W1:" occurs in the first entry alone.
    for (int i = 1; i <= 5000; ++i)
        words.push_back(":W" + std::to_string(i) + ":");

    QCOMPARE(kwirp::LookupWord("W1", words), 1);
    QCOMPARE(kwirp::LookupWord("W256", words), 256);
    QCOMPARE(kwirp::LookupWord("W4096", words), 4096);
    QCOMPARE(kwirp::LookupWord("W5000", words), 5000);
    QCOMPARE(kwirp::LookupWord("W5001", words), 0);
    // W begins every entry but is a whole synonym in none, so the long list gives no match.
    QCOMPARE(kwirp::LookupWord("W", words), 0);
}

QTEST_APPLESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
