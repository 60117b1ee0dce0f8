// From a typed phrase to the verb and noun codes that name its response file.
#include "phraseparser.h"

#include "testfiles.h"

#include <QTest>

#include <string>
#include <string_view>

using kwirp::test::view;

namespace {

// The lists the window ships with.
const kwirp::Vocabulary ShippedVerbs{":PEGAR:PEGUE:"};
// With one entry, the only codes the shipped nouns can give are 1 for MALA and 0 for no noun
// found.
const kwirp::Vocabulary ShippedNouns{":MALA:"};

// Bundles both lists so that one data column can pick the whole vocabulary for a row.
struct Lists {
    kwirp::Vocabulary verbs;
    kwirp::Vocabulary nouns;
};

// Objects of one file are initialised in the order they are defined, so the two lists used here
// must stay above this line.
const Lists Shipped{ShippedVerbs, ShippedNouns};
// A code is the position of the entry, counted from 1, and synonyms share it: CHAVE and CHAVES
// both give 3, MALETA gives 4.
const Lists Larger{{":OLHAR:OLHE:VER:", ":PEGAR:PEGUE:", ":ABRIR:ABRA:", ":LARGAR:LARGUE:"},
                   {":PORTA:", ":CAIXA:", ":CHAVE:CHAVES:", ":MALA:MALETA:"}};

} // namespace

// addColumn and QFETCH carry values through Qt's meta-type system, so the type is declared to it
// before either is used.
Q_DECLARE_METATYPE(Lists)

namespace kwirp {
// How QCOMPARE shows codes: "verb 1, nouns 1 and 0".
char *toString(const CommandCodes &codes) {
    // QCOMPARE releases the text with delete[], so it has to be a heap copy from qstrdup. The
    // temporary byte array it is copied from is gone when the statement ends.
    return qstrdup(QStringLiteral("verb %1, nouns %2 and %3")
                       .arg(codes.VerbCode)
                       .arg(codes.Noun1Code)
                       .arg(codes.Noun2Code)
                       .toUtf8()
                       .constData());
}
} // namespace kwirp

// Nearly every case is a row of parsePhrase_data, run through the one comparison in parsePhrase.
// The last test stands apart because it needs a verb list of its own.
class TestPhraseParser : public QObject {
    Q_OBJECT

  private slots:
    void parsePhrase_data();
    void parsePhrase();
    void hyphenAtStartLooksUpEmptyVerb();
};

// A row gives the vocabulary, the phrase and the first noun of the phrase before, then the three
// codes expected. Values must be streamed in the order and with the types of the columns below.
void TestPhraseParser::parsePhrase_data() {
    QTest::addColumn<Lists>("vocabulary");
    QTest::addColumn<QByteArray>("phrase");
    QTest::addColumn<int>("prevNoun1");
    QTest::addColumn<int>("verb");
    QTest::addColumn<int>("noun1");
    QTest::addColumn<int>("noun2");

    // The worked examples every author's response files are named after.
    QTest::newRow("PEGUE") << Shipped << QByteArray("PEGUE") << 1 << 1 << 0 << 0;
    QTest::newRow("PEGAR MALA") << Shipped << QByteArray("PEGAR MALA") << 1 << 1 << 1 << 0;
    QTest::newRow("PEGUE A MALA") << Shipped << QByteArray("PEGUE A MALA") << 1 << 1 << 1 << 0;
    QTest::newRow("PEGUE MALA MALA") << Shipped << QByteArray("PEGUE MALA MALA") << 1 << 1 << 1 << 1;
    QTest::newRow("PEGUE A CAIXA") << Shipped << QByteArray("PEGUE A CAIXA") << 1 << 1 << 0 << 0;
    // The hyphen form takes its first noun from prevNoun1, here 1, and does not look the pronoun
    // up.
    QTest::newRow("PEGUE-A") << Shipped << QByteArray("PEGUE-A") << 1 << 1 << 1 << 0;
    // The pronoun has already filled the first noun, so MALA, the first noun found after it,
    // becomes the second.
    QTest::newRow("PEGUE-A COM A MALA") << Shipped << QByteArray("PEGUE-A COM A MALA") << 1 << 1 << 1 << 1;
    QTest::newRow("LARGUE A MALA") << Shipped << QByteArray("LARGUE A MALA") << 1 << 0 << 0 << 0;
    // The hyphen is looked for before the blanks, so the verb word here is "PEGUE A MALA", which
    // no entry holds. An unknown verb leaves all three codes at 0.
    QTest::newRow("PEGUE A MALA-AZUL") << Shipped << QByteArray("PEGUE A MALA-AZUL") << 1 << 0 << 0 << 0;

    QTest::newRow("empty phrase") << Shipped << QByteArray() << 1 << 0 << 0 << 0;
    QTest::newRow("blanks only") << Shipped << QByteArray("   ") << 1 << 0 << 0 << 0;
    QTest::newRow("control characters only") << Shipped << QByteArray("\t\r\n") << 1 << 0 << 0 << 0;
    QTest::newRow("surrounding blanks and tabs trimmed")
        << Shipped << QByteArray("\t  PEGUE MALA \t") << 1 << 1 << 1 << 0;

    // Blank form: the previous noun plays no part.
    QTest::newRow("blank form ignores the previous noun")
        << Shipped << QByteArray("PEGUE A CAIXA") << 7 << 1 << 0 << 0;
    QTest::newRow("words between the nouns skipped")
        << Shipped << QByteArray("PEGUE A MALA DE DENTRO DA MALA") << 1 << 1 << 1 << 1;
    QTest::newRow("nothing after the second noun is read")
        << Shipped << QByteArray("PEGUE MALA MALA X Y") << 1 << 1 << 1 << 1;
    QTest::newRow("unknown word after the only noun")
        << Shipped << QByteArray("PEGUE MALA AZUL") << 1 << 1 << 1 << 0;
    QTest::newRow("a verb is not a noun") << Shipped << QByteArray("PEGUE PEGAR") << 1 << 1 << 0 << 0;
    // The known noun at the end stays unread because MALA, in the verb's place, gives verb 0.
    QTest::newRow("a noun is not a verb") << Shipped << QByteArray("MALA PEGUE MALA") << 1 << 0 << 0 << 0;

    QTest::newRow("several blanks act as one")
        << Shipped << QByteArray("PEGUE   A    MALA") << 1 << 1 << 1 << 0;
    QTest::newRow("several blanks between the nouns")
        << Shipped << QByteArray("PEGUE  MALA     MALA  ") << 1 << 1 << 1 << 1;
    // Tabs are trimmed at the ends of a phrase but do not split words inside it, so "PEGUE\tMALA"
    // is looked up as one verb.
    QTest::newRow("tab does not separate the verb")
        << Shipped << QByteArray("PEGUE\tMALA") << 1 << 0 << 0 << 0;
    QTest::newRow("tab does not separate nouns")
        << Shipped << QByteArray("PEGUE A\tMALA") << 1 << 1 << 0 << 0;
    QTest::newRow("non-breaking space does not separate") << Shipped
                                                          << QByteArray("PEGUE\xA0"
                                                                        "MALA")
                                                          << 1 << 0 << 0 << 0;

    // Pasted text is not upper-cased, and the entries are.
    QTest::newRow("lower-case phrase") << Shipped << QByteArray("pegue a mala") << 1 << 0 << 0 << 0;
    QTest::newRow("lower-case noun") << Shipped << QByteArray("PEGUE a mala") << 1 << 1 << 0 << 0;
    // The unknown word does not use up a place: MALA becomes the first noun, not the second.
    QTest::newRow("lower-case first noun, upper-case second")
        << Shipped << QByteArray("PEGUE mala MALA") << 1 << 1 << 1 << 0;

    // The hyphen pronoun stands for the first noun of the phrase before.
    QTest::newRow("hyphen, previous noun other than 1")
        << Shipped << QByteArray("PEGUE-A") << 300 << 1 << 300 << 0;
    QTest::newRow("hyphen, no previous noun") << Shipped << QByteArray("PEGUE-A") << 0 << 1 << 0 << 0;
    // The places do not shift when the pronoun has nothing to stand for: the first noun stays 0
    // and MALA is still the second.
    QTest::newRow("hyphen, no previous noun, second noun")
        << Shipped << QByteArray("PEGUE-A COM A MALA") << 0 << 1 << 0 << 1;
    QTest::newRow("hyphen, the pronoun word is never a noun")
        << Shipped << QByteArray("PEGUE-MALA") << 0 << 1 << 0 << 0;
    QTest::newRow("hyphen, only one noun after the pronoun")
        << Shipped << QByteArray("PEGUE-A MALA MALA") << 0 << 1 << 0 << 1;
    QTest::newRow("hyphen, several blanks after the pronoun")
        << Shipped << QByteArray("PEGUE-A   MALA") << 1 << 1 << 1 << 1;
    // The split is at the first hyphen, so the pronoun is "A-MALA" and no word is left to be a
    // second noun.
    QTest::newRow("hyphen, second hyphen stays in the pronoun")
        << Shipped << QByteArray("PEGUE-A-MALA") << 1 << 1 << 1 << 0;
    QTest::newRow("hyphen, hyphenated noun is one word")
        << Shipped << QByteArray("PEGUE-A MALA-X") << 1 << 1 << 1 << 0;
    // The previous noun 5 is dropped too, since the verb is settled before the pronoun is given
    // its code.
    QTest::newRow("hyphen, unknown verb reads no nouns")
        << Shipped << QByteArray("LARGUE-A MALA") << 5 << 0 << 0 << 0;
    QTest::newRow("hyphen, lower-case verb") << Shipped << QByteArray("pegue-a") << 1 << 0 << 0 << 0;
    // Nothing at all follows the verb, so the parse stops before the pronoun is read.
    QTest::newRow("hyphen with nothing after it") << Shipped << QByteArray("PEGUE-") << 1 << 1 << 0 << 0;
    // Trailing blanks are trimmed before the split, which makes this the same phrase as in the row
    // above.
    QTest::newRow("hyphen then trailing blanks") << Shipped << QByteArray("PEGUE-   ") << 1 << 1 << 0 << 0;
    // Blanks straight after the hyphen make the pronoun empty, so the next word may be the second noun.
    QTest::newRow("blank after hyphen, noun becomes second noun")
        << Shipped << QByteArray("PEGUE- MALA") << 0 << 1 << 0 << 1;
    QTest::newRow("blank after hyphen, previous noun kept")
        << Shipped << QByteArray("PEGUE- MALA") << 1 << 1 << 1 << 1;
    QTest::newRow("blanks after hyphen, skipped words")
        << Shipped << QByteArray("PEGUE-  A  MALA") << 1 << 1 << 1 << 1;
    QTest::newRow("blank after hyphen, no noun") << Shipped << QByteArray("PEGUE- A") << 4 << 1 << 4 << 0;
    // The verb word is everything before the hyphen, blank included: "PEGUE " is not the entry
    // PEGUE.
    QTest::newRow("blank before hyphen joins the verb word")
        << Shipped << QByteArray("PEGUE -A") << 1 << 0 << 0 << 0;
    QTest::newRow("hyphen after a noun joins the verb word")
        << Shipped << QByteArray("PEGUE MALA -A") << 1 << 0 << 0 << 0;
    QTest::newRow("hyphen at start") << Shipped << QByteArray("-A MALA") << 1 << 0 << 0 << 0;
    QTest::newRow("hyphen alone") << Shipped << QByteArray("-") << 1 << 0 << 0 << 0;

    // A larger vocabulary, where codes other than 1 show which entry a word was found in.
    QTest::newRow("third verb, first and third nouns")
        << Larger << QByteArray("ABRA A PORTA COM A CHAVE") << 0 << 3 << 1 << 3;
    QTest::newRow("synonym of the third noun")
        << Larger << QByteArray("LARGUE AS CHAVES") << 0 << 4 << 3 << 0;
    QTest::newRow("first verb alone") << Larger << QByteArray("OLHE") << 2 << 1 << 0 << 0;
    // Nouns are reported in the order of the phrase, not of the list: MALETA gives 4 first, then
    // CAIXA gives 2.
    QTest::newRow("second noun before first in the list")
        << Larger << QByteArray("PEGUE A MALETA DA CAIXA") << 0 << 2 << 4 << 2;
    QTest::newRow("hyphen with second noun")
        << Larger << QByteArray("ABRA-A COM A CHAVE") << 4 << 3 << 4 << 3;
    QTest::newRow("only two nouns are read")
        << Larger << QByteArray("PEGUE A CHAVE A PORTA A CAIXA") << 0 << 2 << 3 << 1;
    QTest::newRow("a verb in noun position is skipped")
        << Larger << QByteArray("PEGUE OLHE MALA") << 0 << 2 << 4 << 0;
    QTest::newRow("the same noun twice") << Larger << QByteArray("PEGUE CAIXA CAIXA") << 0 << 2 << 2 << 2;
    QTest::newRow("a verb of another entry's synonym")
        << Larger << QByteArray("VER A PORTA") << 0 << 1 << 1 << 0;

    // A pasted megabyte must parse in one pass over the words, not one pass per word.
    QByteArray unknownWords;
    // Two bytes a word make 200,000 bytes. No time is measured in these rows, so a parse that
    // rescanned the rest for every word would show up as a very slow run.
    for (int i = 0; i < 100000; ++i)
        unknownWords += "X ";
    const QByteArray blanks(1 << 20, ' ');

    QTest::newRow("no noun among many words")
        << Shipped << QByteArray("PEGUE ") + unknownWords << 1 << 1 << 0 << 0;
    QTest::newRow("noun after many words")
        << Shipped << QByteArray("PEGUE ") + unknownWords + "MALA" << 1 << 1 << 1 << 0;
    QTest::newRow("second noun after many words")
        << Shipped << QByteArray("PEGUE MALA ") + unknownWords + "MALA" << 1 << 1 << 1 << 1;
    QTest::newRow("hyphen form, noun after many words")
        << Shipped << QByteArray("PEGUE-A ") + unknownWords + "MALA" << 1 << 1 << 1 << 1;
    QTest::newRow("many blanks between verb and noun")
        << Shipped << QByteArray("PEGUE") + blanks + "MALA" << 1 << 1 << 1 << 0;
    QTest::newRow("one very long word")
        << Shipped << QByteArray("PEGUE ") + QByteArray(1 << 20, 'M') << 1 << 1 << 0 << 0;
    QTest::newRow("unknown verb before many words")
        << Shipped << QByteArray("LARGUE ") + unknownWords << 1 << 0 << 0 << 0;
}

void TestPhraseParser::parsePhrase() {
    QFETCH(Lists, vocabulary);
    QFETCH(QByteArray, phrase);
    QFETCH(int, prevNoun1);
    QFETCH(int, verb);
    QFETCH(int, noun1);
    QFETCH(int, noun2);
    // The outer parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into extra macro arguments.
    QCOMPARE(kwirp::ParsePhrase(view(phrase), vocabulary.verbs, vocabulary.nouns, prevNoun1),
             (kwirp::CommandCodes{verb, noun1, noun2}));
}

void TestPhraseParser::hyphenAtStartLooksUpEmptyVerb() {
    // A leading hyphen leaves an empty verb word, looked up as "::". Only an entry holding an empty synonym
    // shows that it was looked up at all.
    const kwirp::Vocabulary verbs{":PEGAR:PEGUE:", ":A::B:"};
    // The second entry holds an empty synonym, so the empty verb gives 2. The parse then goes on
    // as in the hyphen form: the pronoun takes the previous noun 6 and MALA becomes the second
    // noun, 1.
    const kwirp::CommandCodes codes = kwirp::ParsePhrase("-A MALA", verbs, ShippedNouns, 6);
    QCOMPARE(codes.VerbCode, 2);
    QCOMPARE(codes.Noun1Code, 6);
    QCOMPARE(codes.Noun2Code, 1);

    // The same phrase with the shipped verbs finds no empty synonym, so even the previous noun 6
    // is left out of the result.
    const kwirp::CommandCodes shipped = kwirp::ParsePhrase("-A MALA", ShippedVerbs, ShippedNouns, 6);
    QCOMPARE(shipped, kwirp::CommandCodes{});
}

QTEST_APPLESS_MAIN(TestPhraseParser)
#include "tst_phraseparser.moc"
