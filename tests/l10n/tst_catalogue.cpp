// The browser's backend of the messages: the compiled catalogue read without libintl. It must say what
// glibc's gettext says from the same kwirp.mo, message for message, and a broken catalogue must leave the
// messages in English rather than crash.
#include "catalogue.h"
#include "pocatalogue.h"
#include "testfiles.h"
#include "toolprocess.h"
#include "translation.h"

#include <QTest>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <libintl.h>

using kwirp::MessageCatalogue;
using kwirp::PluralRule;
using kwirp::test::bytes;
using kwirp::test::ReadRequired;

namespace {

// initTestCase binds this name to the build's catalogue folder and each glibc lookup below passes
// it, so the helpers give Portuguese only once that slot has run.
constexpr const char *Domain = "kwirp";

// glibc's own answers, from the catalogue of the build.
QByteArray Gettext(const std::string &key) {
    // For a message it lacks, dgettext returns the pointer it was given. The QByteArray is built
    // from it while key still lives, so the answer is then the English text itself.
    return dgettext(Domain, key.c_str());
}
// glibc picks the form by the rule in the catalogue's header. Without a translation it gives one
// for a count of 1 and many for the rest.
QByteArray Ngettext(const std::string &one, const std::string &many, std::uint64_t count) {
    return dngettext(Domain, one.c_str(), many.c_str(), count);
}
QByteArray Pgettext(const std::string &context, const std::string &text) {
    // gettext has no separate argument for a context: the key is the context, the byte 4 and the
    // text, as in "menu\004open".
    const std::string key = context + '\004' + text;
    const char *translated = dgettext(Domain, key.c_str());
    // The pointers are compared, not the texts: glibc hands back the key's own pointer when it has
    // no translation. The answer is then the text alone, since the context and the byte 4 are
    // never meant to be shown.
    return translated == key.c_str() ? QByteArray::fromStdString(text) : QByteArray(translated);
}

// One entry of a catalogue to be written. Both strings may hold NULs between singular and plural
// forms, so their length must come from size() and never from a C string function.
struct Message {
    std::string original;
    std::string translation;
};

// Writes the lowest byte first, whatever the machine's own order: 0x10000 at 4 puts 00 00 01 00
// into bytes 4 to 7. It overwrites and does not grow the string, so at + 4 must lie within it.
void PutWord(std::string &bytes, std::size_t at, std::uint32_t word) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((word >> (8 * i)) & 0xff);
}

// A catalogue laid out as msgfmt lays it out, without the hash table: the header, the table of originals,
// the table of translations, then the strings, each with its NUL.
std::string WriteCatalogue(std::vector<Message> messages, bool bigEndian = false, bool sorted = true) {
    // The format wants the originals in ascending byte order, so that a reader can search by
    // halves. The header's original is empty and so comes first, whatever order the caller gave.
    std::sort(messages.begin(), messages.end(),
              [](const Message &a, const Message &b) { return a.original < b.original; });
    // Descending order defeats a search by halves, while every offset and length stays right.
    if (!sorted)
        std::reverse(messages.begin(), messages.end());
    const std::size_t count = messages.size();
    // The header is seven words of 4 bytes, and each message has an entry of 8 bytes in each of
    // two tables. With four messages the strings start at 28 + 64 = 92. The zeros also serve as
    // the word at 20, the size of the absent hash table.
    std::string bytes(28 + 16 * count, '\0');
    const auto put = [&](std::size_t at, std::size_t word) {
        PutWord(bytes, at, static_cast<std::uint32_t>(word));
        // PutWord has just written the word lowest byte first, so turning its four bytes around in
        // place gives the other order. Only words are turned; the strings are the same in both
        // orders.
        if (bigEndian)
            std::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + 4));
    };
    // The magic number goes through put like the other words, so its bytes tell a reader in which
    // order the rest of the file is.
    put(0, 0x950412de);
    put(4, 0);
    put(8, count);
    put(12, 28);
    // The table of translations follows that of the originals: with four messages it starts at 28
    // + 32 = 60.
    put(16, 28 + 8 * count);
    put(24, 28 + 16 * count);
    for (std::size_t i = 0; i < count; ++i) {
        // The strings of one message lie side by side, though their entries are a whole table
        // apart. For the first of four messages the entries are at 28 and 60.
        for (const auto &[table, text] : {std::pair{28 + 8 * i, &messages[i].original},
                                          std::pair{28 + 8 * (count + i), &messages[i].translation}}) {
            put(table, text->size());
            // The offset must be taken before the text is appended, while the end of the file is
            // still the place where the text will start.
            put(table + 4, bytes.size());
            bytes += *text;
            // The closing NUL is in the file but not in the length written above, so a reader can
            // check that it stands right after the text.
            bytes += '\0';
        }
    }
    return bytes;
}

// pluralForms goes last and brings its own line break. An empty one leaves a header that is whole
// but has no plural rule.
std::string Header(const std::string &pluralForms, const std::string &charset = "UTF-8") {
    return "Content-Type: text/plain; charset=" + charset + "\nContent-Transfer-Encoding: 8bit\n" +
           pluralForms;
}

std::vector<Message> SmallCatalogue(const std::string &header) {
    using namespace std::string_literals;
    // One message of each kind: the header under the empty key, a plain one, one with a plural and
    // one in a context. The s suffix keeps what follows the \0; a plain literal would be cut there
    // and lose the plural.
    return {{"", header},
            {"hello", "olá"},
            {"%s file\0%s files"s, "%s arquivo\0%s arquivos"s},
            {"menu\004open", "abrir"}};
}

// Zero and one take the first form, two and more the second. English's rule differs at zero, which
// is how the tests tell the two apart.
const std::string Portuguese = "Plural-Forms: nplurals=2; plural=(n > 1);\n";

std::string Small() {
    return WriteCatalogue(SmallCatalogue(Header(Portuguese)));
}

// What a catalogue says of the small catalogue's messages: "hello", "%s file" for 0, 1 and 2, and "open" in
// its context; "-" where it has nothing.
QByteArray Says(const MessageCatalogue &catalogue) {
    QList<QByteArray> said;
    // A missing answer becomes "-" and not an empty text, so a message translated as nothing would
    // still be told from one that is not found.
    const auto add = [&](std::optional<std::string_view> text) {
        said.append(text ? bytes(*text) : QByteArray("-"));
    };
    add(catalogue.Find("hello"));
    // These three counts tell the rules apart: n > 1 picks forms 0, 0, 1, while English's n != 1
    // picks 1, 0, 1.
    for (const std::uint64_t count : {0U, 1U, 2U})
        add(catalogue.FindPlural("%s file", count));
    add(catalogue.Find("menu\004open"));
    return said.join('|');
}

// For the counts 0, 1 and 2 the rule n > 1 gives singular, singular, plural.
const QByteArray Whole = "olá|%s arquivo|%s arquivo|%s arquivos|abrir";
// Nothing is found in any of the five places, so a caller is left with its own English text.
const QByteArray English = "-|-|-|-|-";

} // namespace

// Two groups of tests share this class. Those that call SetUpTranslation compare the process-wide
// translation with glibc, which initTestCase has set to Portuguese; that language outlasts a test,
// so each of them chooses its own first. The others build a PluralRule or a MessageCatalogue of
// their own from bytes and depend on no such state. Qt Test runs a slot once for each row of the
// _data slot of the same name.
class TestCatalogue : public QObject {
    Q_OBJECT

  private slots:
    // glibc speaks Portuguese from the build's catalogue, as the programs do under LANG=pt_BR.UTF-8; without
    // it the comparisons below would hold of two readers that both answered in English.
    void initTestCase() {
        const QString missing = kwirp::test::MissingLocale(QStringLiteral("pt_BR"));
        // A failure in initTestCase keeps Qt Test from running the other slots, so none of them
        // compares against a glibc without its locale.
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        // gettext looks at these three before LANG, so one left over from the user's shell would
        // decide the language instead.
        for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            qunsetenv(name);
        qputenv("LANG", "pt_BR.UTF-8");
        // setlocale reads LOCPATH and LANG when it is called, so both must be set before it.
        qputenv("LOCPATH", kwirp::test::TestLocales().toLocal8Bit());
        // On failure setlocale returns null and leaves the C locale in place, in which gettext
        // translates nothing.
        QVERIFY(std::setlocale(LC_ALL, "") != nullptr);
        bindtextdomain(Domain, KWIRP_BUILD_LOCALE_DIR);
        // glibc converts its answers to this character set. They must be UTF-8 for a comparison
        // byte by byte with the other reader.
        bind_textdomain_codeset(Domain, "UTF-8");
        // bindtextdomain does not complain of a folder without a catalogue. Only a real lookup
        // shows that the locale, the folder and the domain fit together.
        QVERIFY2(Gettext("show this help") != "show this help", "glibc's gettext does not speak Portuguese");
    }

    // Every message of the real catalogue, alone, in its context, and in each plural form, as glibc gives it;
    // and a message that the catalogue lacks, whose plural falls back to English's rule in both.
    void agreesWithGettext() {
        const kwirp::test::Catalogue po(QStringLiteral(KWIRP_PO_FILE), false);
        auto messages = po.messages();
        messages.append(std::pair<QByteArray, QByteArray>("not in the catalogue", "not in the catalogues"));
        // glibc speaks Portuguese throughout, so in the English pass the expected text is the key
        // or its plural and glibc is not asked.
        for (const bool english : {false, true}) {
            kwirp::SetUpTranslation(english ? "en-US" : "pt-BR");
            for (const auto &[key, plural] : messages) {
                const std::string id = key.toStdString();
                // The byte 4 marks a message with a context: "menu\004open" is split into "menu"
                // and "open", which TrContext takes apart. Such a message ends at the continue;
                // the plural part below is for keys without a context.
                const std::size_t eot = id.find('\004');
                if (eot != std::string::npos) {
                    const std::string context = id.substr(0, eot);
                    const std::string text = id.substr(eot + 1);
                    QCOMPARE(bytes(kwirp::TrContext(context, text)),
                             english ? bytes(text) : Pgettext(context, text));
                    continue;
                }
                QCOMPARE(bytes(kwirp::Tr(id)), english ? key : Gettext(id));
                if (plural.isEmpty())
                    continue;
                const std::string many = plural.toStdString();
                // 0 and 1 are where plural rules tend to differ, and the last count does not fit
                // in 32 bits, so it shows whether the whole 64-bit count reaches the rule.
                for (const std::uint64_t count : {0ULL, 1ULL, 2ULL, 5ULL, 21ULL, 1000000000000ULL}) {
                    QCOMPARE(bytes(kwirp::TrPlural(id, many, count)),
                             english ? (count == 1 ? key : plural) : Ngettext(id, many, count));
                }
            }
        }
    }

    // The browser's languages, as navigator.language and navigator.languages give them. Each row follows
    // the one before, so that a row in English is followed by one that must go back to Portuguese.
    void languages_data() {
        QTest::addColumn<QByteArray>("languages");
        QTest::addColumn<bool>("english");
        QTest::newRow("pt-BR") << QByteArray("pt-BR") << false;
        QTest::newRow("English") << QByteArray("en-US") << true;
        QTest::newRow("another language is Portuguese") << QByteArray("fr-FR") << false;
        QTest::newRow("English alone") << QByteArray("en") << true;
        QTest::newRow("nothing is Portuguese") << QByteArray("") << false;
        QTest::newRow("English of another country") << QByteArray("EN-gb") << true;
        QTest::newRow("Portuguese of Portugal") << QByteArray("pt-PT") << false;
        // German is passed over since there is no catalogue for it, and then en-US comes before
        // pt-BR.
        QTest::newRow("the first we speak decides") << QByteArray("de-DE,en-US,pt-BR") << true;
        QTest::newRow("Portuguese before English") << QByteArray("es,pt,en") << false;
        QTest::newRow("none we speak") << QByteArray("de,fr-CA") << false;
        // The place in the list decides, not the quality: pt without a q would rank above 0.9 in a
        // header, yet the row expects English.
        QTest::newRow("blanks and qualities, as a header writes them")
            << QByteArray(" en-US;q=0.9 , pt") << true;
        QTest::newRow("an underscore, as a locale writes it") << QByteArray("pt_BR") << false;
        // The whole language tag before a separator must match; a comparison of the first two
        // letters would take this one for English.
        QTest::newRow("a language whose name starts with en") << QByteArray("enq") << false;
    }
    void languages() {
        QFETCH(QByteArray, languages);
        QFETCH(bool, english);
        kwirp::SetUpTranslation(languages.toStdString());
        QCOMPARE(bytes(kwirp::Tr("show this help")),
                 english ? QByteArray("show this help") : Gettext("show this help"));
        QCOMPARE(bytes(kwirp::TrContext("thousands separator", ",")),
                 english ? QByteArray(",") : Pgettext("thousands separator", ","));
        // Zero is the count that shows the rule as well as the text: English's rule makes it
        // plural, while n > 1 makes it singular.
        QCOMPARE(bytes(kwirp::TrPlural("%s error", "%s errors", 0)),
                 english ? QByteArray("%s errors") : Ngettext("%s error", "%s errors", 0));
    }

    // The studio's default, before it knows the browser's languages.
    void portugueseByDefault() {
        // English comes first so that the call without an argument has something to change.
        // Otherwise Portuguese left over from an earlier test would pass here.
        kwirp::SetUpTranslation("en");
        kwirp::SetUpTranslation();
        QCOMPARE(bytes(kwirp::Tr("show this help")), Gettext("show this help"));
    }

    // The rules of languages' catalogues, and gettext's grammar: each operator, its precedence and its
    // associativity. Rows give "n:form" for each count, or "refused" for an expression that is not a rule.
    void pluralRules_data() {
        QTest::addColumn<QByteArray>("expression");
        QTest::addColumn<QByteArray>("forms");
        // clang-format off
        QTest::newRow("Brazilian Portuguese, French") << QByteArray("(n > 1)") << QByteArray("0:0 1:0 2:1 5:1");
        QTest::newRow("English, German") << QByteArray("n != 1") << QByteArray("0:1 1:0 2:1 5:1");
        QTest::newRow("Japanese: one form") << QByteArray("0") << QByteArray("0:0 1:0 2:0 1000:0");
        // 12 ends in 2, but 12 % 100 is neither below 10 nor at least 20, so it gets form 2. 22
        // passes that test and gets form 1.
        QTest::newRow("Polish")
            << QByteArray("(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)")
            << QByteArray("0:2 1:0 2:1 4:1 5:2 12:2 14:2 21:2 22:1 25:2 104:1 112:2");
        // 11 ends in 1 but is excluded by n%100!=11 and falls through to form 2, as 111 does; 21
        // and 101 get form 0.
        QTest::newRow("Russian")
            << QByteArray("(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)")
            << QByteArray("0:2 1:0 2:1 5:2 11:2 12:2 21:0 22:1 101:0 111:2 1000001:0");
        // 100 leaves a remainder of 0, which is neither 3 to 10 nor 11 and more, so it reaches the
        // last form, 5; 111 leaves 11 and gets form 4.
        QTest::newRow("Arabic")
            << QByteArray("(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5)")
            << QByteArray("0:0 1:1 2:2 3:3 10:3 11:4 99:4 100:5 102:5 103:3 111:4");
        QTest::newRow("Slovenian")
            << QByteArray("(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3)")
            << QByteArray("1:0 2:1 3:2 4:2 5:3 101:0 102:1 111:3");
        QTest::newRow("blanks and tabs") << QByteArray(" \tn\t>  1 ") << QByteArray("1:0 2:1");
        // The rule stops at the semicolon and what follows is not parsed; the word after it would
        // otherwise have the rule refused.
        QTest::newRow("ends at a semicolon") << QByteArray("n > 1; nonsense") << QByteArray("1:0 2:1");
        QTest::newRow("ends at a line break") << QByteArray("n > 1\nnonsense") << QByteArray("1:0 2:1");
        QTest::newRow("* before +") << QByteArray("n + 2 * 3") << QByteArray("1:7");
        QTest::newRow("parentheses first") << QByteArray("(n + 2) * 3") << QByteArray("1:9");
        // (10 - 2) - 1 is 7; grouped from the right it would be 10 - (2 - 1) = 9.
        QTest::newRow("- from the left") << QByteArray("10 - n - 1") << QByteArray("2:7");
        // (40 / 5) / 2 is 4; grouped from the right, 5 / 2 is 2 and the answer would be 20.
        QTest::newRow("/ from the left") << QByteArray("40 / n / 2") << QByteArray("5:4");
        QTest::newRow("%") << QByteArray("n % 3") << QByteArray("7:1 9:0");
        // A quotient or remainder by zero counts as 0 and does not stop the program: 0 + 0 + 1 is
        // 1.
        QTest::newRow("division by zero") << QByteArray("n / 0 + n % 0 + 1") << QByteArray("5:1");
        // 0 - 1 wraps to the largest 64-bit number, which is above 5, so zero gives 1; with signed
        // numbers it would give 0.
        QTest::newRow("unsigned, wrapping") << QByteArray("n - 1 > 5") << QByteArray("0:1 1:0 7:1");
        QTest::newRow("! before ==") << QByteArray("!n == 0") << QByteArray("0:0 3:1");
        QTest::newRow("!") << QByteArray("!!n") << QByteArray("0:0 9:1");
        // The weights 1, 2, 4 and 8 give each comparison a bit of its own. For 2 only <= and >=
        // hold, so the sum is 2 + 8 = 10.
        QTest::newRow("< <= > >=") << QByteArray("(n < 2) + (n <= 2) * 2 + (n > 2) * 4 + (n >= 2) * 8")
                                   << QByteArray("1:3 2:10 3:12");
        // Read as n == 1 || (n == 2 && 0), a count of 1 gives 1; with || first, the final && 0
        // would make it 0.
        QTest::newRow("== before &&, && before ||") << QByteArray("n == 1 || n == 2 && 0")
                                                    << QByteArray("1:1 2:0");
        // Read as 1 == (n > 2), a count of 3 gives 1; from left to right, (1 == n) > 2 could never
        // hold.
        QTest::newRow("comparison before ==") << QByteArray("1 == n > 2") << QByteArray("1:0 3:1");
        QTest::newRow("?: from the right") << QByteArray("n == 0 ? 5 : n == 1 ? 6 : 7")
                                           << QByteArray("0:5 1:6 2:7");
        // Read as (0 || n) ? 3 : 4. Were ?: the stronger, the answer would be the truth value 1
        // for both counts.
        QTest::newRow("?: below ||") << QByteArray("0 || n ? 3 : 4") << QByteArray("0:4 1:3");
        QTest::newRow("?: in the middle") << QByteArray("n ? n > 5 ? 1 : 2 : 3") << QByteArray("0:3 2:2 6:1");
        // This is 2^64 - 1, the largest number that 64 bits hold, so it must be read without
        // overflow.
        QTest::newRow("a large number") << QByteArray("n == 18446744073709551615") << QByteArray("0:0");
        QTest::newRow("empty") << QByteArray("") << QByteArray("refused");
        QTest::newRow("an operator without its operand") << QByteArray("n +") << QByteArray("refused");
        QTest::newRow("an unclosed parenthesis") << QByteArray("(n > 1") << QByteArray("refused");
        QTest::newRow("a parenthesis too many") << QByteArray("n > 1)") << QByteArray("refused");
        QTest::newRow("another variable") << QByteArray("m > 1") << QByteArray("refused");
        QTest::newRow("an assignment") << QByteArray("n = 1") << QByteArray("refused");
        QTest::newRow("a bitwise and") << QByteArray("n & 1") << QByteArray("refused");
        QTest::newRow("a bitwise or") << QByteArray("n | 1") << QByteArray("refused");
        QTest::newRow("a unary minus") << QByteArray("-1") << QByteArray("refused");
        QTest::newRow("?: without its :") << QByteArray("n ? 1") << QByteArray("refused");
        QTest::newRow("two numbers") << QByteArray("1 2") << QByteArray("refused");
        QTest::newRow("!= as an operand") << QByteArray("!= 1") << QByteArray("refused");
        // The parentheses balance, so it is the depth alone that has this refused.
        QTest::newRow("nested too deep") << QByteArray(200, '(') + "n" + QByteArray(200, ')')
                                         << QByteArray("refused");
        // 2001 characters of correct grammar, refused for their length alone.
        QTest::newRow("too long") << QByteArray("n") + QByteArray("+n").repeated(1000) << QByteArray("refused");
        // clang-format on
    }
    void pluralRules() {
        QFETCH(QByteArray, expression);
        QFETCH(QByteArray, forms);
        const auto rule = PluralRule::Parse(expression.toStdString());
        if (forms == "refused") {
            // An expression that is not a rule gives no rule at all, rather than one that always
            // answers the same form.
            QVERIFY(!rule);
            return;
        }
        // QVERIFY leaves the test on failure, so the rule is never used below when there is none.
        QVERIFY(rule);
        for (const QByteArray &pair : forms.split(' ')) {
            const QList<QByteArray> countAndForm = pair.split(':');
            QCOMPARE((*rule)(countAndForm.at(0).toULongLong()), countAndForm.at(1).toULongLong());
        }
    }

    // A catalogue read whole, in English, or with English's plural rule, as its bytes allow.
    void brokenCatalogues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("says");
        const std::string small = Small();
        // Each row damages its own copy of the small catalogue, so no row sees the change of
        // another.
        const auto changed = [&](const std::function<void(std::string &)> &change) {
            std::string bytes = small;
            change(bytes);
            return QByteArray::fromStdString(bytes);
        };
        // Here the file is laid out anew around another header, so its lengths and offsets are
        // right and only the header's text is put to the test.
        const auto of = [](const std::string &header) {
            return QByteArray::fromStdString(WriteCatalogue(SmallCatalogue(header)));
        };
        // The first offset past the last byte: the smallest one that is out of range.
        const std::uint32_t end = static_cast<std::uint32_t>(small.size());
        // The small catalogue has four messages: the tables are at 28 and at 60.
        // clang-format off
        QTest::newRow("whole") << QByteArray::fromStdString(small) << Whole;
        QTest::newRow("the other byte order")
            << QByteArray::fromStdString(WriteCatalogue(SmallCatalogue(Header(Portuguese)), true)) << Whole;
        QTest::newRow("originals out of order")
            << QByteArray::fromStdString(WriteCatalogue(SmallCatalogue(Header(Portuguese)), false, false))
            << Whole;
        // The high 16 bits are the major revision. 0 and 1 are read, 2 is not.
        QTest::newRow("revision 1") << changed([](std::string &b) { PutWord(b, 4, 0x10000); }) << Whole;
        QTest::newRow("revision 2") << changed([](std::string &b) { PutWord(b, 4, 0x20000); }) << English;
        QTest::newRow("another file") << QByteArray("<!DOCTYPE html><html lang=\"pt-BR\"></html>") << English;
        QTest::newRow("empty") << QByteArray() << English;
        QTest::newRow("a magic number alone") << QByteArray::fromStdString(small.substr(0, 4)) << English;
        QTest::newRow("a bad magic number") << changed([](std::string &b) { b[0] = 'X'; }) << English;
        // Eight bytes for each of so many messages no longer fit in 32 bits, so a table's size
        // computed in 32 bits would wrap.
        QTest::newRow("more messages than the file holds")
            << changed([](std::string &b) { PutWord(b, 8, 0x7fffffff); }) << English;
        QTest::newRow("originals beyond the end") << changed([&](std::string &b) { PutWord(b, 12, end); })
                                                  << English;
        // 0xfffffffc plus the table's 32 bytes wraps to 28 in 32 bits, which would look like a
        // place inside the file.
        QTest::newRow("originals wrapping around")
            << changed([](std::string &b) { PutWord(b, 12, 0xfffffffc); }) << English;
        // Eight bytes are left before the end, room for one of the four entries, so checking the
        // start of the table alone is not enough.
        QTest::newRow("translations partly beyond the end")
            << changed([&](std::string &b) { PutWord(b, 16, end - 8); }) << English;
        // The first entry of the translations is at 60: its length there and its offset at 64. It
        // belongs to the header.
        QTest::newRow("a string beyond the end") << changed([&](std::string &b) { PutWord(b, 64, end); })
                                                 << English;
        QTest::newRow("a string longer than the file")
            << changed([](std::string &b) { PutWord(b, 60, 0xffffffff); }) << English;
        // The last byte is the NUL after "abrir". The length of that text still fits the file, yet
        // without its NUL it would not be a C string.
        QTest::newRow("a string without its NUL") << changed([](std::string &b) { b.back() = 'x'; }) << English;
        QTest::newRow("another character set") << of(Header(Portuguese, "ISO-8859-1")) << English;
        QTest::newRow("no Plural-Forms: English's rule") << of(Header("")) << QByteArray("olá|%s arquivos|%s arquivo|%s arquivos|abrir");
        // The second > has no operand before it, so the expression is refused. The texts stay
        // usable, and only the choice of forms goes over to English's rule.
        QTest::newRow("Plural-Forms that are not a rule: English's")
            << of(Header("Plural-Forms: nplurals=2; plural=n >> 1;\n")) << QByteArray("olá|%s arquivos|%s arquivo|%s arquivos|abrir");
        QTest::newRow("Plural-Forms without nplurals: English's")
            << of(Header("Plural-Forms: plural=(n > 1);\n")) << QByteArray("olá|%s arquivos|%s arquivo|%s arquivos|abrir");
        // The counts 1 and 2 name forms 1 and 2, but nplurals allows form 0 alone, so the first
        // form answers for both.
        QTest::newRow("a rule that names a form beyond nplurals")
            << of(Header("Plural-Forms: nplurals=1; plural=n;\n")) << QByteArray("olá|%s arquivo|%s arquivo|%s arquivo|abrir");
        // Zero names form 2, which nplurals=3 allows but the message, with its two forms, does not
        // have; the first form answers.
        QTest::newRow("a rule that names a form the message lacks")
            << of(Header("Plural-Forms: nplurals=3; plural=n==0 ? 2 : n>1;\n"))
            << QByteArray("olá|%s arquivo|%s arquivo|%s arquivos|abrir");
        QTest::newRow("a character set in small letters")
            << of(Header(Portuguese, "utf-8")) << Whole;
        // clang-format on
    }
    void brokenCatalogues() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, says);
        // The string passed here is a temporary that ends with this line, while the catalogue is
        // asked on the next ones, so it must own its bytes.
        const MessageCatalogue catalogue(file.toStdString());
        QCOMPARE(Says(catalogue), says);
        // A catalogue counts as empty exactly where nothing at all is found in it; a row that only
        // loses its plural rule is not empty.
        QCOMPARE(catalogue.empty(), says == English);
    }

    // A file cut short anywhere is no catalogue: the small one at every length, the real one at many.
    void truncated() {
        const std::string small = Small();
        // The whole length is left out, so the last try lacks just the final NUL, and even that
        // must be refused.
        for (std::size_t length = 0; length < small.size(); ++length)
            QVERIFY2(MessageCatalogue(small.substr(0, length)).empty(), qPrintable(QString::number(length)));
        const std::string real = ReadRequired(QStringLiteral(KWIRP_CATALOGUE_FILE)).toStdString();
        // Without this check a reader that refused the real file outright would pass the loop
        // below.
        QVERIFY(!MessageCatalogue(real).empty());
        // Steps of 61 keep the loop short, and near the end each length is tried. For a file of
        // 1000 bytes it goes from 915 to 976 and then by ones to 999.
        for (std::size_t length = 0; length < real.size(); length += length + 64 < real.size() ? 61U : 1U)
            QVERIFY2(MessageCatalogue(real.substr(0, length)).empty(), qPrintable(QString::number(length)));
    }

    // Every byte of the small catalogue changed in turn: whatever the catalogue then says, it says it
    // without reading beyond the file, and its answers are C strings.
    void everyByteChanged() {
        const std::string small = Small();
        for (std::size_t at = 0; at < small.size(); ++at) {
            const unsigned char was = static_cast<unsigned char>(small[at]);
            // A NUL, all bits set, the top bit flipped and the next value: 0x41 becomes 0x00,
            // 0xff, 0xc1 and 0x42. The mask wraps 0xff to 0.
            for (const unsigned value : {0x00U, 0xffU, was ^ 0x80U, (was + 1U) & 0xffU}) {
                std::string bytes = small;
                bytes[at] = static_cast<char>(value);
                const QByteArray says = Says(MessageCatalogue(bytes));
                // The text itself may differ, since many bytes belong to it. What must hold is
                // that no answer runs over a NUL, which a damaged length could cause.
                QVERIFY2(!says.contains('\0'), qPrintable(QString::number(at)));
            }
        }
    }

    // The catalogue's key is a C string, as gettext's is: it ends at a NUL.
    void keyEndsAtNul() {
        const MessageCatalogue catalogue(Small());
        // The length of 11 puts the NUL and "there" inside the view. Made from the literal alone,
        // the view would end at "hello" and test nothing.
        QCOMPARE(bytes(catalogue.Find(std::string_view("hello\0there", 11)).value_or("-")),
                 QByteArray("olá"));
    }
};

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
