// The tools and the program as authors meet them in English and in Brazilian Portuguese: what they say is
// what the catalogue po/pt_BR.po says, read from the catalogue itself; what they write stays the same.
#include "pocatalogue.h"
#include "testfiles.h"
#include "toolprocess.h"
#include "translation.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <string>
#include <vector>

using kwirp::test::Catalogue;
using kwirp::test::Check;
using kwirp::test::EnglishEnvironment;
using kwirp::test::Play;
using kwirp::test::RunTool;

namespace {

// Takes the string by its length and leaves its UTF-8 as it is, to be compared with the raw output
// of a program.
QByteArray Bytes(const std::string &text) {
    return QByteArray::fromStdString(text);
}

// Prepares a child process and leaves the test's own environment alone. An empty language means
// English, which EnglishEnvironment already gives. It replaces the whole environment of the
// process, so further changes must start from what it has set, as noDisplay does.
void UseLanguage(QProcess &process, const QString &language) {
    QProcessEnvironment environment = EnglishEnvironment();
    // No display: --help and --version of the window program need none.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    if (!language.isEmpty())
        kwirp::test::SpeakLanguage(environment, language);
    process.setProcessEnvironment(environment);
}

// The folder comes before the input here, but after it in RunTool, so the two are swapped on the
// way. The language is set in the callback that RunTool gets for its process.
kwirp::test::ToolRun RunIn(const QString &language, const QString &program, const QStringList &arguments,
                           const QString &folder = {}, const QByteArray &input = {}) {
    return RunTool(program, arguments, input, folder,
                   [&language](QProcess &process) { UseLanguage(process, language); });
}

} // namespace

// Each test starts the built programs as child processes and compares their output, errors and
// exit status. The expected text comes from a Catalogue read from the .po file: the test names a
// message by its English original and gets it back in the language of the row. A message reworded
// in a program must therefore be reworded here too, or the lookup no longer fits it. Apart from
// format, no test relies on the language of the test process itself.
class TestTranslation : public QObject {
    Q_OBJECT

  private slots:
    // Portuguese needs its locale: without it every Portuguese row would fail as if the catalogue spoke
    // English.
    void initTestCase() {
        const QString missing = kwirp::test::MissingLocale(QStringLiteral("pt_BR"));
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    // How a message's places are filled, as translations use them: in order, by number, or reordered.
    void format_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("filled");
        // clang-format off
        QTest::newRow("in order") << "%s and %s" << "um and dois";
        // The number picks the argument, whatever its place in the pattern, so a translation can
        // turn the order of the English sentence around.
        QTest::newRow("by number, reordered") << "%2$s antes de %1$s" << "dois antes de um";
        QTest::newRow("one argument twice") << "%1$s, such as %1$s %2$s" << "um, such as um dois";
        QTest::newRow("a percent sign") << "100%% of %s" << "100% of um";
        // The third place finds no argument and vanishes, while the blank before it stays, hence
        // the blank at the end of the expected text.
        QTest::newRow("a place without an argument stays empty") << "%s %s %s" << "um dois ";
        QTest::newRow("a lone percent sign at the end") << "%s %" << "um %";
        // %d is not a place: it is copied as it stands and uses up no argument, so the %s after it
        // still gets the first one.
        QTest::newRow("a percent sign before another letter") << "%d %s" << "%d um";
        // clang-format on
    }
    void format() {
        QFETCH(QString, pattern);
        QFETCH(QString, filled);
        // The arguments are the same in each row; only the pattern changes.
        QCOMPARE(QString::fromStdString(kwirp::Format(pattern.toStdString(), {"um", "dois"})), filled);
    }

    // Each test runs once in English and once in Brazilian Portuguese, as a Debian system chooses them.
    void messages_data() {
        QTest::addColumn<QString>("language");
        // The empty language stands for English throughout: UseLanguage then adds nothing to the
        // environment, and the tests pass language.isEmpty() to Catalogue as its choice of
        // English.
        QTest::newRow("English") << QString();
        QTest::newRow("Brazilian Portuguese") << QStringLiteral("pt_BR");
    }

    // Qt Test finds rows by the name of the test with _data added, so each test that runs in both
    // languages needs such a slot of its own to pass the call on.
    void failures_data() { messages_data(); }
    // What stops a tool before it can work: no such folder, a form that cannot be read.
    void failures() {
        QFETCH(QString, language);
        const Catalogue says(QStringLiteral(KWIRP_PO_FILE), language.isEmpty());
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // A name inside a new temporary folder where nothing creates it, so it is missing on every
        // machine.
        const std::string missing = scratch.filePath(QStringLiteral("nenhuma")).toStdString();
        const std::string folder = scratch.path().toStdString();
        const std::string notAForm = scratch.filePath(QStringLiteral("vazio.ui")).toStdString();
        QFile form(QString::fromStdString(notAForm));
        QVERIFY(form.open(QIODevice::WriteOnly));
        // A form with no widget at all: it can be opened and read, so the tool gets as far as
        // looking for the verb list.
        form.write("<ui version=\"4.0\"/>\n");
        // Closing writes the buffered text out; the tool must find it in the file when it starts.
        form.close();

        // One failing command and the one line it must print, complete but for the line break.
        struct Case {
            QString program;
            QStringList arguments;
            std::string message;
        };
        // Names are quoted here and not in the messages, so the quotes are part of the argument
        // that fills a place.
        const auto quoted = [](const std::string &name) { return "\"" + name + "\""; };
        const QString missingName = QString::fromStdString(missing);
        // The program's name and the colon stand outside the catalogue and are the same in both
        // languages. The temporary folder serves as a vocabulary folder without lists, since it
        // holds only the form written above.
        const std::vector<Case> cases{
            {Check,
             {missingName},
             "kwirp-check: " + says.format("there is no folder %s.", {quoted(missing)})},
            {Play, {missingName}, "kwirp-play: " + says.format("there is no folder %s.", {quoted(missing)})},
            {Check,
             {QStringLiteral("--vocabulary"), missingName},
             "kwirp-check: " + says.format("there is no file %s.", {quoted(missing)})},
            {Play,
             {QStringLiteral("--vocabulary"), scratch.path()},
             "kwirp-play: " + says.format("the folder %s holds neither %s nor %s, so it gives no vocabulary.",
                                          {quoted(folder), "verbos.txt", "substantivos.txt"})},
            {Check,
             {QStringLiteral("--vocabulary"), QString::fromStdString(notAForm)},
             "kwirp-check: " +
                 says.format("%s has no verb list: no widget in it is named Verbos.", {notAForm})},
            {Check,
             {QStringLiteral("--wrods")},
             "kwirp-check: " + says.format("there is no option %1$s (%2$s --help lists the options).",
                                           {"--wrods", "kwirp-check"})},
        };
        for (const Case &each : cases) {
            const auto run = RunIn(language, each.program, each.arguments);
            // The whole of the error output is compared, so a second line or a warning beside the
            // message would fail too.
            QCOMPARE(run.err, Bytes(each.message + "\n"));
            // 2 says that the tool could not work at all, as opposed to 1, which kwirp-check gives
            // for errors found in an adventure.
            QCOMPARE(run.status, 2);
            // Nothing may reach the standard output, where another program could take it for a
            // result.
            QCOMPARE(run.out, QByteArray());
        }

        // A form that cannot be read: the reason after the colon is the system's own (strerror), in its own
        // words for this language, or in English where the system has no translation of it.
        const QString unreadable = scratch.filePath(QStringLiteral("ilegivel.ui"));
        // Reading a process's memory at address 0 fails even for root, whom no file permission stops.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), unreadable));
        const auto run = RunIn(language, Check, {QStringLiteral("--vocabulary"), unreadable});
        // The byte 1 holds the place of the system's reason, which the test cannot foretell. It
        // occurs in no message, so the text can be cut there.
        const std::string message =
            says.format("cannot read %s: %s.", {quoted(unreadable.toStdString()), "\001"});
        // Cutting at the mark works wherever a translation puts the reason. In English the part
        // before it ends with the colon and a blank, and the part after it is the full stop.
        const std::string before = message.substr(0, message.find('\001'));
        const std::string after = message.substr(message.find('\001') + 1);
        // The two ends are checked apart from each other, and the size below then shows that
        // something stands between them.
        QVERIFY2(run.err.startsWith(Bytes("kwirp-check: " + before)), run.err.constData());
        QVERIFY2(run.err.endsWith(Bytes(after + "\n")), run.err.constData());
        // with the reason between them.
        QVERIFY(run.err.size() > Bytes("kwirp-check: " + before + after + "\n").size());
        QCOMPARE(run.status, 2);
    }

    void findings_data() { messages_data(); }
    // kwirp-check on an adventure full of faults: a finding of each kind of text, and the summary.
    void findings() {
        QFETCH(QString, language);
        const Catalogue says(QStringLiteral(KWIRP_PO_FILE), language.isEmpty());
        // The folder is given relative to the test data, where the tool is started, so its
        // findings begin with "broken-adventure/" and hold no path of this machine.
        const auto run =
            RunIn(language, Check, {QStringLiteral("broken-adventure")}, QStringLiteral(KWIRP_TEST_DATA));
        // The adventure has errors and not warnings alone, which is what makes the status 1.
        QCOMPARE(run.status, 1);
        // Where the vocabulary comes from is told on the error output, apart from the findings on
        // the standard output.
        QCOMPARE(run.err,
                 Bytes("kwirp-check: " + says.text("vocabulary: the window's built-in lists") + "\n"));

        // The colon belongs to the translated word; the blanks around it do not.
        const std::string error = " " + says.text("error:") + " ";
        const std::string warning = " " + says.text("warning:") + " ";
        // The comma is looked up with its context, since on its own it would say nothing to a
        // translator. The length 4203 is then expected as "4,203" in English and with the
        // language's own separator elsewhere.
        const std::string separator = says.withContext("thousands separator", ",");
        // One full line for each kind of finding. Several are built from the inside out: a part is
        // translated and filled first, and then fills a place of a longer message, which is
        // translated in its turn. The 1 passed to text is the number of the plural form, not a
        // count; the counts are filled in afterwards by Format.
        const std::vector<std::string> expected{
            "broken-adventure/004001000.txt:1:" + error +
                says.format("%s is not a command: only msg in lower case is, so the line does nothing",
                            {"\"MSG\""}),
            "broken-adventure/001002001.txt:1:" + warning +
                says.format("the msg on line %s replaces this message, and only the last msg shows", {"2"}),
            "broken-adventure/004002000.txt:1:" + error +
                says.format("%s before msg makes it part of the command word %s, so the line does nothing; "
                            "indent with blanks only",
                            {says.text("a tab"), "\"\\tmsg\""}),
            "broken-adventure/00A002000.txt:1:" + warning +
                says.format("%s; the rest is never seen",
                            {says.format("the line is %s characters long, and only the first %s are read",
                                         {"4" + separator + "203", "4" + separator + "096"})}),
            "broken-adventure/00A002000.txt:2:" + warning +
                says.format("%s is wider than the message line, which cuts it off at its right edge",
                            {"\"" + std::string(40, 'm') + "...\""}),
            "broken-adventure/002000000.txt:1:" + error +
                says.format("%s, so the window takes this name as missing",
                            {says.text("this is a folder, not a file")}),
            "broken-adventure/00a001000.txt:1:" + error +
                says.format("the window never finds this name, since %s",
                            {says.text("it writes the hex digits A to F in capitals")}),
            // 30, 6 and 2 take the plural form in both languages.
            says.format(
                "Summary: %s; %s.",
                {kwirp::Format(says.text("%1$s response file names can be reached, %2$s of them is here", 1),
                               {"5", "2"}),
                 says.format("%s, %s", {kwirp::Format(says.text("%s error", 1), {"30"}),
                                        kwirp::Format(says.text("%s warning", 1), {"6"})})}),
        };
        const QList<QByteArray> lines = run.out.split('\n');
        // Each line must be there exactly as written, but in any order and among others: the
        // adventure has more findings than are listed here. The totals in the summary still catch
        // one that is lost or added.
        for (const std::string &line : expected)
            QVERIFY2(lines.contains(Bytes(line)), line.c_str());
        // The output ends with a line break, so split leaves an empty piece at the end: "a\nb\n"
        // gives "a", "b" and "", and the last line is the last but one. The check above has
        // already left the test if the output was empty.
        QCOMPARE(lines.at(lines.size() - 2), Bytes(expected.back()));
    }

    void noProblems_data() { messages_data(); }
    void noProblems() {
        QFETCH(QString, language);
        const Catalogue says(QStringLiteral(KWIRP_PO_FILE), language.isEmpty());
        const auto run = RunIn(language, Check, {QStringLiteral(KWIRP_DEMO_DIR)});
        // The demo adventure has no errors, and the whole output below is a single line, so any
        // new finding in it fails this test.
        QCOMPARE(run.status, 0);
        // 4 takes the plural form in both languages.
        QCOMPARE(run.out,
                 Bytes(says.format("Summary: %s; %s.",
                                   {kwirp::Format(says.text("%1$s response file names can be reached, "
                                                            "%2$s of them is here",
                                                            1),
                                                  {"5", "4"}),
                                    says.text("no problems found")}) +
                       "\n"));
    }

    void help_data() { messages_data(); }
    // --help of each program: its usage line, what it does, and each option with its description.
    void help() {
        QFETCH(QString, language);
        const Catalogue says(QStringLiteral(KWIRP_PO_FILE), language.isEmpty());
        // What --help of one program must show. The usage is translated already when a case is
        // made, while about and the options are English keys that the loop looks up in the
        // language of the row.
        struct Case {
            QString program;
            std::string usage;
            const char *about;
            std::vector<const char *> options;
        };
        // The order matters: the vocabulary option must stay first, because the loop below leaves
        // out the first entry for the window program, which has no such option.
        const std::vector<const char *> common{"read the verb and noun lists from this folder's verbos.txt "
                                               "and substantivos.txt, or from this Qt "
                                               "Designer form, instead of the adventure folder's",
                                               "show this help", "show the version"};
        // The texts are keys of the catalogue, so their line breaks are part of the key and must
        // stand exactly as in the program. The options listed are a choice, checked for being
        // there; others may appear in the output beside them.
        std::vector<Case> cases{
            {Play,
             says.format("Usage: %s %s",
                         {"kwirp-play", says.text("[--words] [--vocabulary WORDS] [FOLDER] < PHRASES")}),
             "Types each line of standard input into the phrase box, as the KWIRP window would take it from "
             "the\n"
             "keyboard, presses Enter, and prints the phrase, the response file name and the message line. "
             "The\n"
             "response files are those of FOLDER, the working directory by default. With a terminal on "
             "standard\n"
             "input it asks for one phrase after the other; Ctrl-D ends.",
             {"also show how each word was read: verb, noun, skipped or pronoun, with its code",
              "make a new adventure in this folder, which plays at once, instead of playing",
              "tell which response file this phrase needs, and make it if it is not there, instead of "
              "playing"}},
            {Check,
             says.format("Usage: %s %s",
                         {"kwirp-check",
                          says.text("[--map [--missing|--present] [--verb WORD] [--noun WORD] "
                                    "[--single]] [--report FILE.html] [--fix] [--renumber [--from OLD]] "
                                    "[--spell] [--vocabulary WORDS] [FOLDER]")}),
             "Checks the response files in FOLDER (the working directory by default) and the vocabulary "
             "lists, "
             "and\nprints one line per finding: FILE:LINE: error: ... or FILE:LINE: warning: .... Exits with "
             "status 1\nwhen there is an error, 0 otherwise, and 2 when it cannot check at all.",
             {"also list every file name the vocabulary can give, a phrase for it, and whether it exists",
              "list only the names of this verb (any word of its entry)",
              "also write a page that shows which verbs and nouns the files answer; it is replaced whole",
              "first rewrite the response files saved as UTF-8 in Windows-1252, and say which",
              "with --renumber: the folder that holds the lists as they were, so that answers without a "
              "phrase follow their words too",
              "also check the words of the msg lines against the Brazilian Portuguese dictionary, the word "
              "lists and dicionario.txt; each unknown word is a warning"}},
            {QStringLiteral(KWIRP_PROGRAM),
             says.text("Usage: kwirp"),
             "Opens the KWIRP window: type a phrase in Portuguese, press Enter, and the adventure answers\n"
             "from the response files of the working directory, so start it in the adventure's folder.\n"
             "The window reads no other option; kwirp-play and kwirp-check play and check an adventure\n"
             "without it.",
             {}},
        };
#ifdef KWIRP_WEB_TOOL
        // The web tool is checked only in a build that defines its path; elsewhere the loop runs
        // over the other three programs.
        cases.push_back(
            {QStringLiteral(KWIRP_WEB_TOOL),
             says.format(
                 "Usage: %s %s",
                 {"kwirp-web", says.text("[--title TEXT] [--vocabulary WORDS] [FOLDER] -o PAGE.html")}),
             "Writes one web page that plays the adventure of FOLDER (the working directory by default) "
             "in any\nbrowser, as the KWIRP window plays it. The page holds everything: it opens from a "
             "file or from\nany web server, with no network. It carries the response files that a command "
             "can name and the\nvocabulary, nothing else, and says what it left out.",
             {"the page to write (required); it is replaced whole or left as it was",
              "the page's title, which a browser shows on its tab; the window's caption by default"}});
#endif
        // The case is taken by reference and not as const, since its list of options is extended
        // below.
        for (Case &each : cases) {
            const auto run = RunIn(language, each.program, {QStringLiteral("--help")});
            QCOMPARE(run.status, 0);
            QCOMPARE(run.err, QByteArray());
            // The start of the output is fixed to the byte: the usage, the description, an empty
            // line and the heading of the options.
            QVERIFY2(run.out.startsWith(Bytes(each.usage + "\n" + says.text(each.about) + "\n\n" +
                                              says.text("Options:") + "\n")),
                     run.out.constData());
            // Each program but the window takes all three common options; the window takes help
            // and version, from the second entry on.
            if (each.program != QStringLiteral(KWIRP_PROGRAM))
                each.options.insert(each.options.end(), common.begin(), common.end());
            else
                each.options.insert(each.options.end(), common.begin() + 1, common.end());
            // Two blanks before and a line break after mean that a description stands whole on one
            // line and ends it. A wrapped or extended one would not be found.
            for (const char *option : each.options)
                QVERIFY2(run.out.contains("  " + Bytes(says.text(option)) + "\n"), option);
            // Every description starts in the same column, counted in characters, whatever the length of
            // the options as the language spells them.
            const QString options = QString::fromUtf8(run.out).section(QStringLiteral("\n\n"), 1);
            // An option, perhaps one word for its value, then at least two blanks. The blanks are
            // taken greedily, so the match ends where the description starts: "  --help   show"
            // gives 2 + 6 + 3 = 11.
            static const QRegularExpression optionLine(QStringLiteral("^  (-\\S*(?: \\S+)?) {2,}"));
            // A set keeps each column once, however many options share it.
            QSet<qsizetype> columns;
            for (const QString &line : options.split(u'\n')) {
                const QRegularExpressionMatch match = optionLine.match(line);
                // Headings and other lines that are not options do not match and have no say in
                // the column.
                if (match.hasMatch())
                    columns.insert(match.capturedLength());
            }
            // One column, and not none: were no line recognised as an option, the set would be
            // empty and the test would fail as well.
            QVERIFY2(columns.size() == 1, run.out.constData());
        }
    }

    // One version, the project's, in every program, whatever the language.
    void version_data() {
        messages_data(); // its own line: after an #ifdef, clang-format 14 splits it and 19 joins it
    }
    void version() {
        QFETCH(QString, language);
        // The path to start and the name it must give are kept apart, since the path depends on
        // the build and the name does not.
        std::vector<std::pair<QString, QByteArray>> programs{
            {QStringLiteral(KWIRP_PROGRAM), "kwirp"}, {Play, "kwirp-play"}, {Check, "kwirp-check"}};
#ifdef KWIRP_WEB_TOOL
        // Appended only where the build has the web tool, so the list above holds for every build.
        programs.emplace_back(QStringLiteral(KWIRP_WEB_TOOL), "kwirp-web");
#endif
        for (const auto &[program, name] : programs) {
            const auto run = RunIn(language, program, {QStringLiteral("--version")});
            // KWIRP_PROJECT_VERSION is a string literal that the compiler joins to its neighbours.
            // No catalogue is asked, as the line is the same in both languages.
            QCOMPARE(run.out, name + " " KWIRP_PROJECT_VERSION "\n");
            QCOMPARE(run.status, 0);
        }
    }

    // The window program started with no display named, as from a text console: its message in the user's
    // language, and status 1.
    void noDisplay_data() {
        messages_data(); // its own line: after an #ifdef, clang-format 14 splits it and 19 joins it
    }
    void noDisplay() {
        QFETCH(QString, language);
        const Catalogue says(QStringLiteral(KWIRP_PO_FILE), language.isEmpty());
        // RunTool is called directly, since RunIn leaves no room for a second change to the
        // environment.
        const auto run = RunTool(QStringLiteral(KWIRP_PROGRAM), {}, {}, {}, [&](QProcess &process) {
            // This must come first: it replaces the whole environment, so the removal below would
            // be lost if it were done before. It also takes away DISPLAY and WAYLAND_DISPLAY,
            // which makes the case.
            UseLanguage(process, language);
            QProcessEnvironment environment = process.processEnvironment();
            // With this variable set, Qt could be told to use a platform that needs no display,
            // and the program would have no reason to complain.
            environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
            process.setProcessEnvironment(environment);
        });
        // Two messages translated on their own and joined by a blank, with the program's name
        // before them in either language.
        QCOMPARE(
            run.err,
            Bytes("kwirp: " + says.text("no display found: neither DISPLAY nor WAYLAND_DISPLAY is set.") +
                  " " + says.text("KWIRP is a desktop program: start it in a graphical session.") + "\n"));
        QCOMPARE(run.status, 1);
    }

    // The window program's answers when they cannot be written: its message, and status 1.
    void programOutputCannotBeWritten() {
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("--version")}) {
            const auto run = RunTool(QStringLiteral(KWIRP_PROGRAM), {option}, {}, {}, [](QProcess &process) {
                // The system refuses every write to /dev/full as if the disk were full, so the
                // program's answer fails without any disk being filled.
                process.setStandardOutputFile(QStringLiteral("/dev/full"));
            });
            // The expected text is written out here in English and not taken from the catalogue;
            // its reason is the system's own text for a full device.
            QCOMPARE(run.err, QByteArray("kwirp: cannot write the output: No space left on device.\n"));
            QCOMPARE(run.status, 1);
        }
    }

    // Where no catalogue fits, or the locale is "C", the tools speak English.
    void fallsBackToEnglish_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::newRow("a language without a catalogue") << QStringList{QStringLiteral("LANGUAGE=fr_FR")};
        QTest::newRow("a language that does not exist") << QStringList{QStringLiteral("LANGUAGE=xx_YY")};
        // gettext does not look at LANGUAGE in the C locale, so Portuguese is asked for here and
        // still not spoken.
        QTest::newRow("the C locale, which ignores LANGUAGE")
            << QStringList{QStringLiteral("LANGUAGE=pt_BR"), QStringLiteral("LC_ALL=C")};
        QTest::newRow("a locale that is not installed, of a language without a catalogue")
            << QStringList{QStringLiteral("LC_ALL=xx_YY.UTF-8")};
    }
    void fallsBackToEnglish() {
        QFETCH(QStringList, environment);
        // English is fixed for all rows, as each of them must end up there whatever its variables
        // ask for.
        const Catalogue says(QStringLiteral(KWIRP_PO_FILE), true);
        const auto run = RunTool(Check, {QStringLiteral("/nenhuma/pasta")}, {}, {}, [&](QProcess &process) {
            QProcessEnvironment variables = EnglishEnvironment();
            // Each row holds NAME=value. The first section is what stands before the first equals
            // sign and the second all that follows it, so a value with such a sign of its own
            // would stay whole. A variable that is already set is replaced.
            for (const QString &variable : environment)
                variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
            process.setProcessEnvironment(variables);
        });
        QCOMPARE(run.err, Bytes("kwirp-check: " +
                                says.format("there is no folder %s.", {"\"/nenhuma/pasta\""}) + "\n"));
    }

    // A locale that this system has not generated still names the author's language: the catalogue needs
    // no generated locale. LANGUAGE, when set, is the author's own choice and comes first.
    void localeNotGenerated_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("english");
        QTest::newRow("LANG") << QStringList{QStringLiteral("LANG=pt_BR.UTF-8")} << false;
        // LC_ALL outranks LANG, so the English of LANG must not win.
        QTest::newRow("LC_ALL over LANG")
            << QStringList{QStringLiteral("LANG=en_US.UTF-8"), QStringLiteral("LC_ALL=pt_BR.UTF-8")} << false;
        QTest::newRow("LC_MESSAGES") << QStringList{QStringLiteral("LC_MESSAGES=pt_BR")} << false;
        // LANGUAGE is looked at before the locale's own name, so the answer is English although
        // LANG names Portuguese.
        QTest::newRow("LANGUAGE first")
            << QStringList{QStringLiteral("LANG=pt_BR.UTF-8"), QStringLiteral("LANGUAGE=en")} << true;
    }
    void localeNotGenerated() {
        QFETCH(QStringList, environment);
        QFETCH(bool, english);
        const Catalogue says(QStringLiteral(KWIRP_PO_FILE), english);
        const auto run = RunTool(Check, {QStringLiteral("/nenhuma/pasta")}, {}, {}, [&](QProcess &process) {
            QProcessEnvironment variables = EnglishEnvironment();
            // LANG goes first, so that each row starts without it and only the variables it lists
            // can name the language. The row with LC_MESSAGES alone depends on that.
            variables.remove(QStringLiteral("LANG"));
            for (const QString &variable : environment)
                variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
            process.setProcessEnvironment(variables);
        });
        QCOMPARE(run.err, Bytes("kwirp-check: " +
                                says.format("there is no folder %s.", {"\"/nenhuma/pasta\""}) + "\n"));
    }

    // What the tools write for a program to read stays byte for byte the same in every language: the
    // transcript that an author diffs, and the page.
    void outputsDoNotChange() {
        QFile walkthrough(QStringLiteral(KWIRP_TEST_DATA "/demo-walkthrough.txt"));
        QFile expected(QStringLiteral(KWIRP_TEST_DATA "/demo-walkthrough.expected"));
        QVERIFY(walkthrough.open(QIODevice::ReadOnly));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // Read once and kept, since the same phrases are typed again in each of the three runs
        // below.
        const QByteArray phrases = walkthrough.readAll();
        // The run is in Portuguese, while the expected transcript is one file for all languages; a
        // translated word in the transcript would show as a difference.
        const auto played =
            RunIn(QStringLiteral("pt_BR"), Play, {QStringLiteral(KWIRP_DEMO_DIR)}, {}, phrases);
        QCOMPARE(played.out, expected.readAll());
        // There is no expected file for --words, so its output in one language is held against
        // that in the other.
        const auto words = [&](const QString &language) {
            return RunIn(language, Play, {QStringLiteral("--words"), QStringLiteral(KWIRP_DEMO_DIR)}, {},
                         phrases)
                .out;
        };
        QCOMPARE(words(QStringLiteral("pt_BR")), words(QString()));
#ifdef KWIRP_WEB_TOOL
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        // Writes the page in the given language and gives its bytes, or nothing if the tool failed
        // or the file cannot be opened.
        const auto page = [&](const QString &language) {
            // The language is part of the name, giving "page.html" and "pt_BRpage.html", so the
            // second run writes a file of its own and cannot be answered by the first one's.
            const QString file = scratch.filePath(language + QStringLiteral("page.html"));
            const auto run = RunIn(language, QStringLiteral(KWIRP_WEB_TOOL),
                                   {QStringLiteral(KWIRP_DEMO_DIR), QStringLiteral("-o"), file});
            QFile written(file);
            return run.status == 0 && written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        };
        const QByteArray english = page(QString());
        // This must come before the comparison: if both runs failed, both pages would be empty and
        // would compare as equal.
        QVERIFY(!english.isEmpty());
        QCOMPARE(page(QStringLiteral("pt_BR")), english);
#endif
    }
};

QTEST_APPLESS_MAIN(TestTranslation)
#include "tst_translation.moc"
