// The manual pages: each says what its program's --help says, in the same language. (man and lexgrog check
// their form in manpagelint.cmake, outside this test, since memcheck runs this one and its children.)
#include "toolprocess.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using kwirp::test::EnglishEnvironment;
using kwirp::test::RunTool;

namespace {

// A roff argument list, with double-quoted arguments kept whole.
QStringList RoffArguments(const QString &text) {
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Tells an empty quoted argument from no argument at all, since current is empty in both
    // cases: "" gives one empty string, while two blanks in a row give nothing.
    bool any = false;
    for (const QChar c : text) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    // The last argument has no blank after it to end it, so it is added here.
    if (any)
        arguments << current;
    return arguments;
}

// The running text of a page: its words without the markup, blanks collapsed, so that a sentence can be
// found whatever its line breaks and fonts.
QString PageText(const QByteArray &roff) {
    QStringList words;
    for (const QString &line : QString::fromUtf8(roff).split(u'\n')) {
        if (line.startsWith(QStringLiteral(".\\\"")) || line.startsWith(QStringLiteral("'\\\"")))
            continue;
        // Text lines are kept whole, with their escapes, which are replaced once all lines are
        // joined.
        if (!line.startsWith(u'.')) {
            words << line;
            continue;
        }
        const QString macro = line.section(u' ', 0, 0);
        const QStringList arguments = RoffArguments(line.section(u' ', 1));
        // These macros set their arguments in alternating fonts with no blank between them, so a
        // wanted blank stands inside quotes: .BI "\-\-vocabulary " FORM.ui becomes \-\-vocabulary
        // FORM.ui. Macros named neither here nor below add no words.
        static const QStringList alternating{QStringLiteral(".BR"), QStringLiteral(".RB"),
                                             QStringLiteral(".BI"), QStringLiteral(".IB"),
                                             QStringLiteral(".IR"), QStringLiteral(".RI")};
        if (alternating.contains(macro))
            words << arguments.join(QString());
        else if (macro == u".B" || macro == u".I" || macro == u".SH" || macro == u".SS")
            words << arguments.join(u' ');
    }
    QString text = words.join(u' ');
    // Replaced in this order, with \e last: the backslash it leaves must not be read as the start
    // of another escape. With \e first, \efB would turn into \fB and then vanish.
    for (const auto &[escape, shown] :
         std::initializer_list<std::pair<const char *, const char *>>{{"\\-", "-"},
                                                                      {"\\(bu", "\u2022"},
                                                                      {"\\(lq", "\""},
                                                                      {"\\(rq", "\""},
                                                                      {"\\fB", ""},
                                                                      {"\\fI", ""},
                                                                      {"\\fR", ""},
                                                                      {"\\fP", ""},
                                                                      {"\\&", ""},
                                                                      {"\\e", "\\"}})
        text.replace(QString::fromUtf8(escape), QString::fromUtf8(shown));
    return text.simplified();
}

// What ReadHelp finds in a program's help, in the form in which pages() looks for it in PageText's
// result.
struct Help {
    QString about;
    QList<std::pair<QString, QString>> options; // "--vocabulary FORM.ui", its description
};

// --help: a usage line, what the program does up to a blank line, then after a heading the options, each
// with its description after a run of blanks.
Help ReadHelp(const QByteArray &output) {
    Help help;
    // value() gives an empty string for a paragraph that isn't there, so short output leaves about
    // or options empty, and the checks in pages() fail.
    const QStringList paragraphs = QString::fromUtf8(output).split(QStringLiteral("\n\n"));
    help.about = paragraphs.value(0).section(u'\n', 1).simplified();
    // An option may have one more word after a single blank; two or more blanks end it. "  -h,
    // --help  Shows this" gives "-h, --help" and "Shows this". The heading doesn't match and is
    // passed over.
    static const QRegularExpression optionLine(QStringLiteral("^  (-\\S*(?: \\S+)?) {2,}(.+)$"));
    for (const QString &line : paragraphs.value(1).split(u'\n')) {
        const QRegularExpressionMatch match = optionLine.match(line);
        if (match.hasMatch())
            help.options.append({match.captured(1), match.captured(2)});
    }
    return help;
}

} // namespace

// Qt Test calls pages_data() first, then pages() once for each row it added.
class TestManPages : public QObject {
    Q_OBJECT

  private slots:
    void pages_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("page");
        // language:name:page:program, for each page.
        const QStringList pages = QStringLiteral(KWIRP_MAN_PAGES).split(u'|');
        QVERIFY(!pages.isEmpty());
        for (const QString &entry : pages) {
            // The program comes last and takes the rest of the entry, so its path may hold colons,
            // but the page's may not. "de:tool:/man/tool.1:/bin/tool" makes the row "tool, de".
            const QString language = entry.section(u':', 0, 0);
            QTest::addRow("%s, %s", qPrintable(entry.section(u':', 1, 1)), qPrintable(language))
                << entry.section(u':', 3) << language << entry.section(u':', 2, 2);
        }
    }

    void pages() {
        QFETCH(QString, program);
        QFETCH(QString, language);
        QFETCH(QString, page);

        QProcessEnvironment environment = EnglishEnvironment();
        // A missing locale fails the row with its own message, before any texts are compared.
        if (language != u"en") {
            const QString missing = kwirp::test::MissingLocale(language);
            QVERIFY2(missing.isEmpty(), qPrintable(missing));
            kwirp::test::SpeakLanguage(environment, language);
        }
        const auto help = RunTool(program, {QStringLiteral("--help")}, {}, {},
                                  [&](QProcess &process) { process.setProcessEnvironment(environment); });
        QCOMPARE(help.status, 0);
        const Help said = ReadHelp(help.out);
        QVERIFY(!said.about.isEmpty());
        // Without this, help that ReadHelp's pattern no longer fits would leave the loop below
        // nothing to check, and the test would pass.
        QVERIFY(said.options.size() >= 2);

        QFile file(page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = PageText(file.readAll());
        QVERIFY2(text.contains(said.about), qPrintable(said.about));
        // The page may say more than the help; option and description are each looked for anywhere
        // in it.
        for (const auto &[option, description] : said.options) {
            QVERIFY2(text.contains(option), qPrintable(option));
            QVERIFY2(text.contains(description), qPrintable(description));
        }
    }
};

// This main makes no application object, so the test can't count on a running event loop.
QTEST_APPLESS_MAIN(TestManPages)
#include "tst_manpages.moc"
