// kwirp-play: phrases typed into the command cycle without a window, and the transcript an author diffs.
#include "formvocabulary.h"
#include "playsession.h"

#include "testfiles.h"
#include "toolprocess.h"

#include <QFile>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

using kwirp::test::BuiltInNote;
using kwirp::test::bytes;
using kwirp::test::Check;
using kwirp::test::DemoDir;
using kwirp::test::Play;
using kwirp::test::ReadRequired;
using kwirp::test::RunTool;
using kwirp::test::ScratchDirectory;
using kwirp::test::TestData;

// POSIX has the program declare this itself. interactiveAtATerminal hands it to posix_spawn so
// that the tool gets the environment of the test.
extern char **environ;

namespace {

// The three kinds of answer: a message, no message, and the error dialog.
void WriteSmallAdventure() {
    // Response files are in Windows-1252, where EA is ê, and the transcript gives the letter back
    // in UTF-8. The blank after the escape also ends it.
    ScratchDirectory::write(QStringLiteral("001001000.txt"), "msg Voc\xEA pegou a mala.\r\n");
    // The file exists but has no msg line, so its phrase gets an empty message and not the text
    // for an unknown command.
    ScratchDirectory::write(QStringLiteral("001000000.txt"), "// nada a dizer\r\n");
    // One byte more than the capacity is the smallest file that brings up the error dialog.
    ScratchDirectory::write(QStringLiteral("001001001.txt"), std::string(kwirp::ScriptViewCapacity + 1, 'x'));
}

// Records what ParsePhrase reports, in the order of the phrase. The words themselves are dropped,
// as the test compares codes only.
class Readings final : public kwirp::PhraseObserver {
  public:
    std::vector<std::pair<kwirp::WordReading, kwirp::WordCode>> seen;
    void wordRead(kwirp::WordReading reading, std::string_view, kwirp::WordCode code) override {
        seen.emplace_back(reading, code);
    }
};

} // namespace

class TestPlay : public QObject {
    Q_OBJECT

  private slots:
    void transcript_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("words");
        QTest::addColumn<QByteArray>("transcript");

        // A is no noun and is skipped, so the codes are 1, 1 and 0, and they ask for
        // 001001000.txt.
        QTest::newRow("typed as on the keyboard")
            << QByteArray("pegue a mala") << false
            << QByteArray("> PEGUE A MALA\n  file: 001001000.txt\n  message: Você pegou a mala.\n");
        // ç and ã are raised, è is not. The first word is no verb, so the code 0 asks for
        // 000000000.txt. The small adventure has no such file, and the built-in text appears.
        QTest::newRow("only the thirteen Portuguese letters are upper-cased")
            << QByteArray("çã è x") << false
            << QByteArray("> ÇÃ è X\n  file: 000000000.txt\n  message: Comando desconhecido.\n");
        // With ? in it the word is no noun any more, so the phrase counts as the verb alone. That
        // file is there without a msg line, hence the empty message.
        QTest::newRow("a character Windows-1252 lacks becomes ?")
            << QByteArray("pegue a mal漢") << false
            << QByteArray("> PEGUE A MAL?\n  file: 001000000.txt\n  message:\n");
        // Splitting an empty input gives one empty line, so playLine does run once. No name has
        // been worked out yet, and the label still holds its first text.
        QTest::newRow("an empty first phrase shows the label's first text")
            << QByteArray("") << false
            << QByteArray(">\n  file: Label2\n  message: Especifique o comando desejado.\n");
        // The second line has only blanks and a tab. It is answered with the request for a
        // command, while the name from PEGUE stays as it was.
        QTest::newRow("a blank phrase keeps the last file name")
            << QByteArray("pegue\n \t ") << false
            << QByteArray("> PEGUE\n  file: 001000000.txt\n  message:\n"
                          ">\n  file: 001000000.txt\n  message: Especifique o comando desejado.\n");
        QTest::newRow("error dialog instead of a message")
            << QByteArray("pegue mala mala") << false
            << QByteArray("> PEGUE MALA MALA\n  file: 001001001.txt\n  error: Text exceeds memo capacity.\n");
        QTest::newRow("a CR inside a line is Enter, as typed")
            << QByteArray("pegue\rpegue a mala") << false
            << QByteArray("> PEGUE\n  file: 001000000.txt\n  message:\n"
                          "> PEGUE A MALA\n  file: 001001000.txt\n  message: Você pegou a mala.\n");
        // The first phrase leaves noun 1 behind. A after the hyphen takes that code instead of
        // being skipped, so both phrases ask for the same file.
        QTest::newRow("the hyphen pronoun carries the last noun over")
            << QByteArray("pegue a mala\npegue-a") << true
            << QByteArray("> PEGUE A MALA\n  verb 1 \"PEGUE\"\n  skipped \"A\"\n  noun 1 \"MALA\"\n"
                          "  file: 001001000.txt\n  message: Você pegou a mala.\n"
                          "> PEGUE-A\n  verb 1 \"PEGUE\"\n  pronoun 1 \"A\"\n"
                          "  file: 001001000.txt\n  message: Você pegou a mala.\n");
        // The pronoun has no noun to stand for and gets 0, but it still fills the place of the
        // first noun. MALA moves to the second, and the name is 001000001.txt.
        QTest::newRow("a pronoun with no noun before it")
            << QByteArray("pegue-a com a mala") << true
            << QByteArray("> PEGUE-A COM A MALA\n  verb 1 \"PEGUE\"\n  pronoun 0 \"A\"\n  skipped \"COM\"\n"
                          "  skipped \"A\"\n  noun 1 \"MALA\"\n  file: 001000001.txt\n  message: Comando "
                          "desconhecido.\n");
        // Two nouns fill the name, so the parse stops. What is left is reported as unread, in one
        // piece, and not word by word as skipped.
        QTest::newRow("nothing after the second noun is read")
            << QByteArray("pegue mala mala e mais") << true
            << QByteArray(
                   "> PEGUE MALA MALA E MAIS\n  verb 1 \"PEGUE\"\n  noun 1 \"MALA\"\n  noun 1 \"MALA\"\n"
                   "  unread \"E MAIS\"\n  file: 001001001.txt\n  error: Text exceeds memo capacity.\n");
        // MALA is a known noun, but without a verb it is not looked up, and both nouns stay 0 in
        // the name.
        QTest::newRow("after an unknown verb nothing is read")
            << QByteArray("largue a mala") << true
            << QByteArray("> LARGUE A MALA\n  verb 0 \"LARGUE\"\n  unread \"A MALA\"\n"
                          "  file: 000000000.txt\n  message: Comando desconhecido.\n");
        // The verb runs up to the hyphen with its blank, and "PEGUE " matches no entry. The same
        // words without the blank are understood, as the row above with PEGUE-A shows.
        QTest::newRow("a blank before the hyphen belongs to the verb")
            << QByteArray("pegue -a") << true
            << QByteArray("> PEGUE -A\n  verb 0 \"PEGUE \"\n  unread \"A\"\n"
                          "  file: 000000000.txt\n  message: Comando desconhecido.\n");
        // The empty pronoun also takes the first noun's place with 0, so MALA becomes the second
        // noun, as after a pronoun that stands for nothing.
        QTest::newRow("blanks straight after the hyphen make an empty pronoun")
            << QByteArray("pegue-  mala") << true
            << QByteArray("> PEGUE-  MALA\n  verb 1 \"PEGUE\"\n  pronoun 0 \"\"\n  noun 1 \"MALA\"\n"
                          "  file: 001000001.txt\n  message: Comando desconhecido.\n");
    }

    void transcript() {
        QFETCH(QByteArray, input);
        QFETCH(bool, words);
        QFETCH(QByteArray, transcript);
        ScratchDirectory dir;
        WriteSmallAdventure();
        // One session plays all lines of a row, since the last noun and the last file name pass
        // from phrase to phrase. Each row gets a new one, so nothing carries over between rows.
        // The words are the built-in ones, the files those of the scratch folder.
        kwirp::PlaySession session(kwirp::BuiltInVocabulary(), kwirp::PlayOptions{words, true});
        QByteArray played;
        // Only LF splits the input here. A CR stays inside its line, so it is playLine that has to
        // treat it as Enter.
        for (const QByteArray &line : input.split('\n'))
            played += bytes(session.playLine({line.constData(), static_cast<std::size_t>(line.size())}));
        QCOMPARE(played, transcript);
    }

    // The word report comes from the parse itself: its codes are those of the parse the window runs.
    void readingsAgreeWithTheParse_data() {
        QTest::addColumn<QByteArray>("phrase");
        // The code of the noun that the phrase before left behind, 0 for none and 1 for MALA. Each
        // phrase runs with both, as a pronoun after the hyphen depends on it.
        QTest::addColumn<int>("prevNoun1");
        // The phrases go straight to ParsePhrase and not through playLine, so they are written in
        // upper case. Among them are the edges: no word at all, nothing before the hyphen, blanks
        // around the words, and PEGAR:PEGUE, which holds the colon the lists use between words.
        for (const char *phrase :
             {"PEGUE", "PEGUE A MALA", "PEGUE MALA MALA", "PEGUE A CAIXA", "PEGUE-A", "PEGUE-A COM A MALA",
              "LARGUE A MALA", "PEGUE A MALA-AZUL", "-A", "PEGUE -A", "PEGUE-  MALA",
              "  PEGUE   MALA  X  MALA  ", "PEGAR:PEGUE", ""}) {
            QTest::addRow("%s, after no noun", phrase) << QByteArray(phrase) << 0;
            QTest::addRow("%s, after MALA", phrase) << QByteArray(phrase) << 1;
        }
    }

    void readingsAgreeWithTheParse() {
        QFETCH(QByteArray, phrase);
        QFETCH(int, prevNoun1);
        const kwirp::VocabularyLists lists = kwirp::BuiltInVocabulary();
        const std::string_view text(phrase.constData(), static_cast<std::size_t>(phrase.size()));
        // Parsed twice from the same input, without an observer and with one: watching the parse
        // must not change its result.
        const kwirp::CommandCodes plain =
            kwirp::ParsePhrase(text, lists.verbEntries(), lists.nounEntries(), prevNoun1);
        Readings readings;
        const kwirp::CommandCodes traced =
            kwirp::ParsePhrase(text, lists.verbEntries(), lists.nounEntries(), prevNoun1, readings);
        QCOMPARE(traced, plain);

        // Builds the codes again from the report alone. Pronoun and noun readings fill the two
        // noun places in the order they come: PEGUE-A COM A MALA after no noun reports verb 1,
        // pronoun 0 and noun 1, which gives 1, 0, 1. Other readings are passed over.
        kwirp::CommandCodes fromReadings;
        std::vector<kwirp::WordCode> nouns;
        for (const auto &[reading, code] : readings.seen) {
            if (reading == kwirp::WordReading::Verb)
                fromReadings.VerbCode = code;
            else if (reading == kwirp::WordReading::Pronoun || reading == kwirp::WordReading::Noun)
                nouns.push_back(code);
        }
        // A place that no reading fills counts as 0, the code for no noun.
        fromReadings.Noun1Code = nouns.size() > 0 ? nouns[0] : 0;
        fromReadings.Noun2Code = nouns.size() > 1 ? nouns[1] : 0;
        QCOMPARE(fromReadings, plain);
    }

    // What the README shows an author: a walkthrough played in the demo folder, diffed with its transcript.
    void demoWalkthrough() {
        const QByteArray walkthrough = ReadRequired(TestData + QStringLiteral("/demo-walkthrough.txt"));
        const QByteArray expected = ReadRequired(TestData + QStringLiteral("/demo-walkthrough.expected"));
        const auto inDemo = RunTool(Play, {}, walkthrough, DemoDir);
        // The note on the built-in lists goes to standard error, so the transcript on standard
        // output can be compared with the file byte for byte.
        QCOMPARE(inDemo.err, BuiltInNote("kwirp-play"));
        QCOMPARE(inDemo.status, 0);
        QCOMPARE(inDemo.out, expected);
        // The same folder, now given as an argument while the tool runs elsewhere, must give the
        // same transcript as running inside it.
        const auto named = RunTool(Play, {DemoDir}, walkthrough, QStringLiteral(KWIRP_TEST_DATA));
        QCOMPARE(named.out, expected);
    }

    void inputLines_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");

        const QByteArray pegue =
            "> PEGUE\n  file: 001000000.txt\n  message: Pegar o quê? Diga o que você quer pegar, "
            "por exemplo: PEGUE A MALA.\n";
        // The CR before LF is part of the line end and gives no phrase of its own, unlike a CR
        // inside a line. The last line is played without a line end.
        QTest::newRow("CR LF line ends, no final line end")
            << QByteArray("pegue\r\npegue") << pegue + pegue << QByteArray();
        // Were the three bytes of the mark left in the text, they would belong to the first word,
        // and PEGUE would be an unknown verb.
        QTest::newRow("byte order mark of a Windows editor")
            << QByteArray("\xEF\xBB\xBFpegue\n") << pegue << QByteArray();
        // No line at all is not the same as an empty line, which would be answered with a request
        // for a command.
        QTest::newRow("empty input plays nothing") << QByteArray() << QByteArray() << QByteArray();
        // C1 is Á in Windows-1252 but can stand nowhere in UTF-8. It is read as ?, so MAL? is no
        // noun and the verb's own file answers. The play goes on and ends with status 0; only the
        // message on standard error tells of it.
        QTest::newRow("Windows-1252 input is not UTF-8")
            << QByteArray("pegue\npegue a mal\xC1\n")
            << pegue + "> PEGUE A MAL?\n  file: 001000000.txt\n  message: Pegar o quê? Diga o que você quer "
                       "pegar, "
                       "por exemplo: PEGUE A MALA.\n"
            << QByteArray(
                   "kwirp-play: line 2 is not UTF-8; each byte that does not belong to a UTF-8 character "
                   "was read as '?'.\n");
    }

    void inputLines() {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const auto run = RunTool(Play, {}, input, DemoDir);
        QCOMPARE(run.err, BuiltInNote("kwirp-play") + err);
        QCOMPARE(run.out, out);
        QCOMPARE(run.status, 0);
    }

    // An author who changed the lists in Qt Designer plays them before building the window again.
    void vocabularyForm() {
        ScratchDirectory dir;
        ScratchDirectory::write(
            QStringLiteral("form.ui"),
            "<ui><widget class=\"QListWidget\" name=\"Verbos\"><item><property name=\"text\">"
            "<string>:LARGAR:LARGUE:</string></property></item></widget>"
            "<widget name=\"Palavs\"><item><property name=\"text\"><string>:MALA:</string>"
            "</property></item></widget></ui>");
        // LARGAR is entry 1 of this form, so "largue a mala" asks for 001001000.txt, the file that
        // answers PEGUE A MALA with the built-in lists. PEGUE is in no entry now and gets code 0.
        const auto run = RunTool(Play, {QStringLiteral("--vocabulary"), dir.path() + "/form.ui", DemoDir},
                                 "largue a mala\npegue a mala\n");
        // No note on the built-in lists, since the form takes their place.
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out,
                 QByteArray("> LARGUE A MALA\n  file: 001001000.txt\n  message: Você pegou a mala. Ela é "
                            "pesada, de couro, e está trancada.\n"
                            "> PEGUE A MALA\n  file: 000000000.txt\n  message: Comando desconhecido.\n"));
    }

    // A new adventure plays at once: its walkthrough gives its transcript, and kwirp-check finds nothing.
    void newAdventure() {
        ScratchDirectory dir;
        const auto made =
            RunTool(Play, {QStringLiteral("--new"), QStringLiteral("minha-aventura")}, {}, dir.path());
        QCOMPARE(made.err, QByteArray());
        QCOMPARE(made.out,
                 QByteArray("made the adventure minha-aventura:\n  verbos.txt\n  substantivos.txt\n"
                            "  000000000.txt\n  001000000.txt\n  walkthrough.txt\n  walkthrough.expected\n"));
        QCOMPARE(made.status, 0);
        const QString folder = dir.path() + "/minha-aventura";
        QFile walkthrough(folder + "/walkthrough.txt");
        QVERIFY(walkthrough.open(QIODevice::ReadOnly));
        QFile expected(folder + "/walkthrough.expected");
        QVERIFY(expected.open(QIODevice::ReadOnly));
        // Neither --vocabulary nor a folder is given: the tool has to take the lists from the
        // folder it runs in. The empty standard error below, without the note on the built-in
        // lists, shows that it did.
        const auto played = RunTool(Play, {}, walkthrough.readAll(), folder);
        QCOMPARE(played.err, QByteArray());
        QCOMPARE(played.out, expected.readAll());
        // Two empty texts would pass the comparison above, so one known message is looked for as
        // well.
        QVERIFY(played.out.contains("message: Você está numa sala vazia."));
        const auto checked = RunTool(Check, {}, {}, folder);
        QCOMPARE(checked.err, QByteArray());
        QCOMPARE(checked.status, 0);
        QVERIFY2(checked.out.endsWith("no problems found.\n"), checked.out.constData());
        // Never over anything: a folder that is there, empty or not, or a file.
        const auto again =
            RunTool(Play, {QStringLiteral("--new"), QStringLiteral("minha-aventura")}, {}, dir.path());
        QCOMPARE(again.err,
                 QByteArray("kwirp-play: \"minha-aventura\" is already there; give the name of a new "
                            "folder for the adventure.\n"));
        QCOMPARE(again.status, 2);
        // The refused second run must not have left anything beside the first folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("minha-aventura")});
    }

    // The file a phrase asks for, made empty but for a comment in Windows-1252; one that is there is kept.
    void answerFile() {
        ScratchDirectory dir;
        RunTool(Play, {QStringLiteral("--new"), QStringLiteral("a")}, {}, dir.path());
        const QString folder = dir.path() + "/a";
        // In the lists that --new writes, PEGUE and CHAVE both belong to entry 2, so the name is
        // 002002000.txt. The blanks around the phrase reach neither the name nor the comment.
        const auto made =
            RunTool(Play, {QStringLiteral("--answer"), QStringLiteral("  pegue a chave  "), folder});
        QCOMPARE(made.out, QByteArray("002002000.txt: made for PEGUE A CHAVE; write its msg line\n"));
        QCOMPARE(made.status, 0);
        QFile file(folder + "/002002000.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("// PEGUE A CHAVE\r\n"));
        file.close();
        // --new has already made this file. It gets a text of the author's here, so that the check
        // below can tell a kept file from one written anew.
        ScratchDirectory::write(folder + "/000000000.txt", "msg j\xE1 escrito\r\n");
        // JÁ is no verb of the lists, so the phrase asks for the unknown verb's file.
        const auto kept = RunTool(Play, {QStringLiteral("--answer"), QStringLiteral("já")}, {}, folder);
        QCOMPARE(kept.out, QByteArray("000000000.txt: already there for JÁ, and left as it was\n"));
        QFile unknown(folder + "/000000000.txt");
        QVERIFY(unknown.open(QIODevice::ReadOnly));
        QCOMPARE(unknown.readAll(), QByteArray("msg j\xE1 escrito\r\n"));
        // PÃO is no noun of these lists, so the phrase asks for the file of the verb alone, while
        // the comment keeps the phrase whole, with Ã as the single byte C3.
        const auto accented =
            RunTool(Play, {QStringLiteral("--answer"), QStringLiteral("pegue o pão")}, {}, folder);
        QCOMPARE(accented.out, QByteArray("002000000.txt: made for PEGUE O PÃO; write its msg line\n"));
        QFile comment(folder + "/002000000.txt");
        QVERIFY(comment.open(QIODevice::ReadOnly));
        QCOMPARE(comment.readAll(), QByteArray("// PEGUE O P\xC3O\r\n"));
    }

    // At a terminal: a prompt, and no echo of the phrase, which the player's own typing already shows.
    void interactiveAtATerminal() {
        // The test holds the master side of a pseudo-terminal and the tool gets the other end.
        // O_NOCTTY keeps it from becoming the controlling terminal of the test.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // The other end can be opened only after both calls, so they come before its name is asked
        // for and handed on.
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const char *terminal = ::ptsname(master);
        QVERIFY(terminal != nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child carries out these actions in the order they were added: standard input has to
        // be open before the other two are made as copies of it.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal, O_RDWR, 0);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDERR_FILENO);
        // Both arrays are named because arguments points into them. A temporary would be gone
        // before posix_spawn reads it.
        const QByteArray program = Play.toLocal8Bit();
        const QByteArray folder = DemoDir.toLocal8Bit();
        // posix_spawn wants pointers to non-const char, though it does not change the strings. The
        // null at the end closes the list.
        char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(folder.constData()),
                             nullptr};
        pid_t child = 0;
        // The result is an error number itself, with 0 for success, and errno is not used. It is
        // checked only after the actions are released, as a failed check returns at once.
        const int spawned = ::posix_spawn(&child, program.constData(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        QCOMPARE(spawned, 0);

        QByteArray seen;
        // Collects output in seen across all calls and looks there before it waits, so a text that
        // came along with an earlier chunk is found. Returns false when 20 seconds pass without
        // output or the terminal closes. The wait starts anew with each chunk.
        const auto readUntil = [&](const QByteArray &wanted) {
            while (!seen.contains(wanted)) {
                pollfd ready{master, POLLIN, 0};
                if (::poll(&ready, 1, 20000) <= 0)
                    return false;
                char chunk[4096];
                const ssize_t got = ::read(master, chunk, sizeof chunk);
                if (got <= 0)
                    return false; // the terminal closes when the tool ends
                seen.append(chunk, static_cast<qsizetype>(got));
            }
            return true;
        };
        // The two results are kept and checked after waitpid, so that a missing prompt or answer
        // does not end the test while the tool still runs.
        const bool prompted = readUntil("> ");
        QVERIFY(::write(master, "pegue a mala\n", 13) == 13);
        const bool answered = readUntil("trancada.");
        // The terminal takes Ctrl-D as end of input only at the start of a line, which is where
        // the line break sent before leaves it.
        QVERIFY(::write(master, "\x04", 1) == 1); // Ctrl-D: end of input
        // This text does not come: the call reads on until the terminal closes, so the tool cannot
        // hang on output nobody takes, and the last lines get into seen.
        readUntil("never there");
        // -1 does not count as a normal exit, so a waitpid that failed could not pass for status 0
        // below.
        int status = -1;
        ::waitpid(child, &status, 0);
        ::close(master);

        QVERIFY2(prompted && answered, seen.constData());
        QVERIFY2(seen.contains("Type a phrase and press Enter; Ctrl-D ends."), seen.constData());
        QVERIFY2(seen.contains("  file: 001001000.txt"), seen.constData());
        // The terminal shows the typing itself, in lower case as it was sent. The upper-case line
        // could come only from the tool.
        QVERIFY2(!seen.contains("> PEGUE A MALA"), seen.constData());
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    // What an author sees when a tool cannot do its work: one line in plain words, and exit status 2.
    void commandLineErrors_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stdinFile");
        QTest::addColumn<QString>("stdoutFile");
        QTest::addColumn<QByteArray>("err");

        // An empty name leaves the stream as RunTool sets it up; commandLineErrors redirects only
        // where a name is given.
        const QString none;
        QTest::newRow("unknown option")
            << Play << QStringList{"--wrods"} << none << none
            << QByteArray("kwirp-play: there is no option --wrods (kwirp-play --help lists the options).\n");
        QTest::newRow("the other tool's option")
            << Check << QStringList{"--words"} << none << none
            << QByteArray(
                   "kwirp-check: there is no option --words (kwirp-check --help lists the options).\n");
        QTest::newRow("--vocabulary without its form")
            << Check << QStringList{"--vocabulary"} << none << none
            << QByteArray(
                   "kwirp-check: --vocabulary needs a folder that holds verbos.txt and substantivos.txt, "
                   "or a form, such as --vocabulary Unit1.ui.\n");
        QTest::newRow("two folders")
            << Play << QStringList{"a", "b"} << none << none
            << QByteArray("kwirp-play: give one adventure folder, not both \"a\" and \"b\".\n");
        // The folder and file names in these rows are those that commandLineErrors puts into its
        // scratch folder, or leaves out of it.
        QTest::newRow("no such folder") << Check << QStringList{"nowhere"} << none << none
                                        << QByteArray("kwirp-check: there is no folder \"nowhere\".\n");
        QTest::newRow("a file for a folder")
            << Play << QStringList{"001001000.txt"} << none << none
            << QByteArray(
                   "kwirp-play: \"001001000.txt\" is not a folder; give the folder that holds the response "
                   "files.\n");
        QTest::newRow("no such form") << Check << QStringList{"--vocabulary", "missing.ui"} << none << none
                                      << QByteArray("kwirp-check: there is no file \"missing.ui\".\n");
        QTest::newRow("a folder without list files")
            << Play << QStringList{"--vocabulary", "forms"} << none << none
            << QByteArray(
                   "kwirp-play: the folder \"forms\" holds neither verbos.txt nor substantivos.txt, so "
                   "it gives no vocabulary.\n");
        QTest::newRow("a form that cannot be read")
            << Check << QStringList{"--vocabulary", "unreadable.ui"} << none << none
            << QByteArray("kwirp-check: cannot read \"unreadable.ui\": Input/output error.\n");
        QTest::newRow("a form that is not well-formed")
            << Check << QStringList{"--vocabulary", "broken.ui"} << none << none
            << QByteArray(
                   "kwirp-check: broken.ui:3: this is not a form that can be read: opening and ending tag "
                   "mismatch in <widget>.\n");
        // Bytes from outside reach the terminal spelled out, and the message ends whole, a NUL or not.
        QTest::newRow("a program for a form")
            << Check << QStringList{"--vocabulary", "program.ui"} << none << none
            << QByteArray(
                   "kwirp-check: program.ui:1: this is not a form that can be read: start tag expected.\n");
        // The escape byte comes out as the four characters \x1B. Sent as it is, it would make the
        // terminal turn the rest of the line red.
        QTest::newRow("a form name with a terminal's escape")
            << Check << QStringList{"--vocabulary", "\x1B[31mred.ui"} << none << none
            << QByteArray("kwirp-check: there is no file \"\\x1B[31mred.ui\".\n");
        QTest::newRow("an option with a control character")
            << Play << QStringList{"--\x07"} << none << none
            << QByteArray("kwirp-play: there is no option --\\x07 (kwirp-play --help lists the options).\n");
        QTest::newRow("a form without the lists")
            << Play << QStringList{"--vocabulary", "other.ui"} << none << none
            << QByteArray("kwirp-play: other.ui has no verb list: no widget in it is named Verbos.\n");
        // A folder as standard input can be opened but not read, so the error comes only with the
        // first read. The vocabulary has been chosen by then, which is why the note on it stands
        // before the error, here and in the rows below.
        QTest::newRow("standard input that cannot be read")
            << Play << QStringList{} << QStringLiteral("forms") << none
            << BuiltInNote("kwirp-play") +
                   "kwirp-play: cannot read the phrases from standard input: Is a directory.\n";
        // On Linux this device can be opened, but each write to it fails as on a full disk. The
        // tool must notice that its output was lost and not end with status 0.
        QTest::newRow("a full disk under the transcript")
            << Play << QStringList{} << none << QStringLiteral("/dev/full")
            << BuiltInNote("kwirp-play") + "kwirp-play: cannot write the output: No space left on device.\n";
        QTest::newRow("a full disk under the findings")
            << Check << QStringList{} << none << QStringLiteral("/dev/full")
            << BuiltInNote("kwirp-check") +
                   "kwirp-check: cannot write the output: No space left on device.\n";
    }

    void commandLineErrors() {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        QFETCH(QString, stdinFile);
        QFETCH(QString, stdoutFile);
        QFETCH(QByteArray, err);

        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("001001000.txt"), "msg ok\r\n");
        ScratchDirectory::write(QStringLiteral("broken.ui"),
                                "<ui>\n <widget name=\"Verbos\">\n </item>\n</ui>\n");
        ScratchDirectory::write(QStringLiteral("other.ui"), "<ui><widget name=\"Frase\"/></ui>\n");
        using namespace std::string_view_literals;
        // The literal is split after 7F because E is a hexadecimal digit and would be taken into
        // the escape. The sv suffix keeps the length, so the NULs inside do not end the text.
        ScratchDirectory::write(QStringLiteral("program.ui"), "\x7F"
                                                              "ELF\x02\x01\x01\0\0\0<a \0\x1B[2J=\"x\">"sv);
        QVERIFY(QDir().mkdir(QStringLiteral("forms")));
        // Reading a process's memory at address 0 fails even for root, whom no file permission stops.
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), QStringLiteral("unreadable.ui")));

        // A row with its own standard input gets no phrase; the others get one, so that kwirp-play
        // has something to write.
        const QByteArray input = stdinFile.isEmpty() ? QByteArray("pegue\n") : QByteArray();
        // The streams are redirected through this function because a QProcess takes such settings
        // only before it starts.
        const auto run = RunTool(tool, arguments, input, dir.path(), [&](QProcess &process) {
            if (!stdinFile.isEmpty())
                process.setStandardInputFile(stdinFile);
            if (!stdoutFile.isEmpty())
                process.setStandardOutputFile(stdoutFile);
        });
        QCOMPARE(run.err, err);
        // 2 is the status for work that could not be done, apart from the 1 that kwirp-check gives
        // for findings in a folder.
        QCOMPARE(run.status, 2);
    }

    void helpAndVersion() {
        for (const QString &tool : {Play, Check}) {
            // The tools name themselves without their folder, so the expected name is cut from the
            // path.
            const QByteArray name = QFileInfo(tool).fileName().toUtf8();
            const auto help = RunTool(tool, {QStringLiteral("--help")});
            QCOMPARE(help.status, 0);
            QVERIFY(help.out.startsWith("Usage: " + name + " "));
            QVERIFY(help.out.contains("--vocabulary WORDS"));
            const auto version = RunTool(tool, {QStringLiteral("--version")});
            QCOMPARE(version.status, 0);
            QVERIFY(version.out.startsWith(name + " "));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlay)
#include "tst_play.moc"
