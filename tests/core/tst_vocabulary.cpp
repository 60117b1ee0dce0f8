// Word lookup in a vocabulary list, the way authors' lists with synonyms between colons are read.
#include "phraseparser.h"
#include "text.h"
#include "vocabulary.h"

#include "testfiles.h"

#include <QTest>

#include <string>
#include <string_view>

using kwirp::test::view;

namespace {

// Keeps the order and also the empty entries, because an entry's position is its code: the entry
// at index 0 has code 1.
kwirp::Vocabulary vocabulary(const QByteArrayList &entries) {
    kwirp::Vocabulary result;
    for (const QByteArray &entry : entries)
        result.emplace_back(view(entry));
    return result;
}

} // namespace

// Covers the steps from an author's entry to a player's word: finding a word's code, listing the
// words an entry can match, and telling which of those can be typed. The last two are checked
// against LookupWord and ParsePhrase, so the functions cannot drift apart.
class TestVocabulary : public QObject {
    Q_OBJECT

  private slots:
    void lookupWord_data();
    void lookupWord();
    void codeIsThePositionInALongList();
    void matchableWords_data();
    void matchableWords();
    void typingProblems_data();
    void typingProblems();
};

// code is the position of the matching entry counted from 1, and 0 means not found. All synonyms
// of an entry share its code.
void TestVocabulary::lookupWord_data() {
    QTest::addColumn<QByteArrayList>("entries");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("code");

    const QByteArrayList verbs{":PEGAR:PEGUE:"};

    QTest::newRow("first synonym") << verbs << QByteArray("PEGAR") << 1;
    QTest::newRow("last synonym") << verbs << QByteArray("PEGUE") << 1;
    // The colons in the key stop partial matches: ":PEG:" does not occur in ":PEGAR:PEGUE:",
    // though "PEG" does.
    QTest::newRow("start of a synonym") << verbs << QByteArray("PEG") << 0;
    QTest::newRow("end of a synonym") << verbs << QByteArray("GUE") << 0;
    QTest::newRow("synonym plus more") << verbs << QByteArray("PEGUEM") << 0;
    QTest::newRow("lower case") << verbs << QByteArray("pegue") << 0;
    QTest::newRow("mixed case") << verbs << QByteArray("Pegue") << 0;
    // The lookup does no trimming or change of case. The key here is ":PEGUE :", so callers have
    // to pass a word that is already trimmed and normalised.
    QTest::newRow("word with a trailing blank") << verbs << QByteArray("PEGUE ") << 0;
    QTest::newRow("unknown word") << verbs << QByteArray("LARGUE") << 0;

    // The key is ":" + word + ":", so a word holding colons spans synonyms.
    QTest::newRow("colon inside the word spans two synonyms") << verbs << QByteArray("PEGAR:PEGUE") << 1;
    // With its own colons added the key becomes "::PEGAR:PEGUE::", two characters longer than the
    // entry, so it cannot be found in it.
    QTest::newRow("whole entry as the word") << verbs << QByteArray(":PEGAR:PEGUE:") << 0;
    QTest::newRow("trailing colon in the word") << verbs << QByteArray("PEGAR:") << 0;
    QTest::newRow("half of each synonym across the colon") << verbs << QByteArray("GAR:PEG") << 0;

    // An empty word makes the key "::", which matches only where an entry has two colons in a row,
    // as in ":A::B:" below.
    QTest::newRow("empty word against a well-formed entry") << verbs << QByteArray() << 0;
    QTest::newRow("empty word finds an empty synonym")
        << QByteArrayList{":MALA:", ":A::B:"} << QByteArray() << 2;
    QTest::newRow("empty word finds a bare pair of colons") << QByteArrayList{"::"} << QByteArray() << 1;

    // The key ":PEGAR:" needs a colon on each side. Without the opening one only the first synonym
    // is lost; ":PEGUE:" is still there in full.
    QTest::newRow("no opening colon: first synonym lost")
        << QByteArrayList{"PEGAR:PEGUE:"} << QByteArray("PEGAR") << 0;
    QTest::newRow("no opening colon: last synonym found")
        << QByteArrayList{"PEGAR:PEGUE:"} << QByteArray("PEGUE") << 1;
    // The mirror case: a missing closing colon costs the last synonym and leaves the ones before
    // it.
    QTest::newRow("no closing colon: last synonym lost")
        << QByteArrayList{":PEGAR:PEGUE"} << QByteArray("PEGUE") << 0;
    QTest::newRow("no closing colon: first synonym found")
        << QByteArrayList{":PEGAR:PEGUE"} << QByteArray("PEGAR") << 1;
    QTest::newRow("no colons at all") << QByteArrayList{"MALA"} << QByteArray("MALA") << 0;

    QTest::newRow("empty list") << QByteArrayList{} << QByteArray("MALA") << 0;
    QTest::newRow("empty list, empty word") << QByteArrayList{} << QByteArray() << 0;
    // An empty entry matches nothing but still takes a position, so MALA is 2 and not 1. Dropping
    // empty entries on the way would shift the codes after them.
    QTest::newRow("empty entry is skipped") << QByteArrayList{"", ":MALA:"} << QByteArray("MALA") << 2;

    // PEGAR stands in entries 1 and 2, PEGUE in 2 and 3. The search goes from the front and the
    // first hit decides, so moving an entry can change the code of a shared word.
    const QByteArrayList overlapping{":PEGAR:", ":PEGUE:PEGAR:", ":PEGUE:"};
    QTest::newRow("earlier entry wins") << overlapping << QByteArray("PEGAR") << 1;
    QTest::newRow("earlier entry wins, later position") << overlapping << QByteArray("PEGUE") << 2;

    const QByteArrayList nouns{":PORTA:", ":CAIXA:", ":CHAVE:CHAVES:", ":MALA:MALETA:"};
    QTest::newRow("third entry") << nouns << QByteArray("CHAVES") << 3;
    QTest::newRow("last entry") << nouns << QByteArray("MALETA") << 4;
    // CHAVE is found as a synonym of its own, by ":CHAVE:", and not as the start of CHAVES.
    QTest::newRow("synonym prefix of another") << nouns << QByteArray("CHAVE") << 3;

    // Byte for byte: an accented capital is not its lower-case letter.
    const QByteArrayList accented{":MA\xC7\xC3:"};
    QTest::newRow("accented capitals") << accented << QByteArray("MA\xC7\xC3") << 1;
    QTest::newRow("accented lower case") << accented << QByteArray("MA\xE7\xE3") << 0;
    QTest::newRow("unaccented") << accented << QByteArray("MACA") << 0;
}

void TestVocabulary::lookupWord() {
    QFETCH(QByteArrayList, entries);
    QFETCH(QByteArray, word);
    QFETCH(int, code);
    // The word comes first and the list second; vocabulary() turns the row's byte arrays into the
    // strings LookupWord expects.
    QCOMPARE(kwirp::LookupWord(view(word), vocabulary(entries)), code);
}

void TestVocabulary::codeIsThePositionInALongList() {
    // Codes past 255 and 4095 take more hexadecimal digits in the file name, so they must come out whole.
    kwirp::Vocabulary words;
    // Entry i is ":Wi:", so a word's number is also its expected code. Many names begin with
    // another, such as W1, W10 and W100, and only the closing colon keeps them apart.
    for (int i = 1; i <= 5000; ++i)
        words.push_back(":W" + std::to_string(i) + ":");

    QCOMPARE(kwirp::LookupWord("W1", words), 1);
    // 256 is 0x100 and 4096 is 0x1000, the first codes with three and four hexadecimal digits.
    QCOMPARE(kwirp::LookupWord("W256", words), 256);
    QCOMPARE(kwirp::LookupWord("W4096", words), 4096);
    QCOMPARE(kwirp::LookupWord("W5000", words), 5000);
    // One past the last entry, and then the prefix common to them all: neither may match.
    QCOMPARE(kwirp::LookupWord("W5001", words), 0);
    QCOMPARE(kwirp::LookupWord("W", words), 0);
}

// A word is listed when it is not empty and has a colon on both sides, which is the condition
// under which its lookup key can match.
void TestVocabulary::matchableWords_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QByteArrayList>("words");

    QTest::newRow("synonyms") << QByteArray(":PEGAR:PEGUE:") << QByteArrayList{"PEGAR", "PEGUE"};
    QTest::newRow("no colon at the start") << QByteArray("PEGAR:PEGUE:") << QByteArrayList{"PEGUE"};
    QTest::newRow("no colon at the end") << QByteArray(":PEGAR:PEGUE") << QByteArrayList{"PEGAR"};
    // The empty pieces between neighbouring colons are left out, although an empty word would find
    // this entry through "::".
    QTest::newRow("empty synonyms") << QByteArray("::A:::") << QByteArrayList{"A"};
    QTest::newRow("no colons") << QByteArray("PEGAR") << QByteArrayList{};
    QTest::newRow("empty") << QByteArray() << QByteArrayList{};
    QTest::newRow("blanks inside are part of a word") << QByteArray(":PEGUE A:") << QByteArrayList{"PEGUE A"};
}

void TestVocabulary::matchableWords() {
    QFETCH(QByteArray, entry);
    QFETCH(QByteArrayList, words);
    QByteArrayList found;
    // The words are views into entry, which lives until the end of the function, so they remain
    // valid throughout the loop.
    for (const std::string_view word : kwirp::MatchableWords(view(entry))) {
        // A view into the middle of an entry has no NUL after it, so the size has to be passed;
        // without it the copy would run on through the following colon.
        found << QByteArray(word.data(), static_cast<qsizetype>(word.size()));
        // Each is what its lookup key finds.
        QCOMPARE(kwirp::LookupWord(word, {std::string(view(entry))}), 1);
    }
    // Comparing the whole list also fixes its order, which is that of the synonyms in the entry,
    // and catches a word left out, which the loop alone would not notice.
    QCOMPARE(found, words);
}

// A word without a typing problem is what a player who types it gets; a word with one a player never gets
// by typing it (a control character aside, which no keyboard types).
void TestVocabulary::typingProblems_data() {
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("problem");

    QTest::newRow("capitals") << QByteArray("PEGUE") << int(kwirp::TypingProblem::None);
    QTest::newRow("accented capitals") << QByteArray("ABRA\xC7O") << int(kwirp::TypingProblem::None);
    // These two bytes have no mapping in NormaliseTypedChar, so they arrive as typed and match an
    // entry that holds them.
    QTest::newRow("letters typing leaves alone") << QByteArray("\xE8\xF1") << int(kwirp::TypingProblem::None);
    // Typing turns "Pegue" into "PEGUE", and the lookup compares byte for byte, so an entry with
    // lower-case letters is out of reach.
    QTest::newRow("lower case") << QByteArray("Pegue") << int(kwirp::TypingProblem::LowerCase);
    QTest::newRow("accented lower case") << QByteArray("ABRA\xE7O") << int(kwirp::TypingProblem::LowerCase);
    QTest::newRow("blank") << QByteArray("PEGUE A") << int(kwirp::TypingProblem::BlankInside);
    QTest::newRow("hyphen") << QByteArray("PEGUE-A") << int(kwirp::TypingProblem::HyphenInside);
    // This word has two problems, and the hyphen is the one reported.
    QTest::newRow("hyphen before a lower-case letter")
        << QByteArray("-a") << int(kwirp::TypingProblem::HyphenInside);
    QTest::newRow("tab") << QByteArray("PE\tGUE") << int(kwirp::TypingProblem::ControlCharacter);
}

void TestVocabulary::typingProblems() {
    QFETCH(QByteArray, word);
    QFETCH(int, problem);
    QCOMPARE(int(kwirp::FindTypingProblem(view(word))), problem);
    // The check below would not hold for these: NormaliseTypedChar lets a tab through, so the
    // typed text would equal the word although no player can enter it.
    if (problem == int(kwirp::TypingProblem::ControlCharacter))
        return;
    // Rebuilds what the parser receives when a player types the word character by character. For
    // "Pegue" this is "PEGUE", while the entry below keeps ":Pegue:".
    std::string typed;
    for (const char c : word)
        typed += kwirp::NormaliseTypedChar(c);
    // The word is the only entry, so code 1 can only mean that this very word was recognised. The
    // same list is passed for both vocabularies.
    const kwirp::Vocabulary verbs{":" + word.toStdString() + ":"};
    const kwirp::CommandCodes codes = kwirp::ParsePhrase(typed, verbs, verbs, 0);
    // Compares two truths, so it tests both directions: a word without a problem must be
    // recognised, and one with a problem must not be. Checking only the first would let a needless
    // warning pass.
    QCOMPARE(codes.VerbCode == 1, problem == int(kwirp::TypingProblem::None));
}

// The parser and lookup are plain functions on byte strings, so a main without an application
// object is enough here too.
QTEST_APPLESS_MAIN(TestVocabulary)
#include "tst_vocabulary.moc"
