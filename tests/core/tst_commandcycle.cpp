// The cycle of one Enter, on a console that records what the cycle did to it, in order.
#include "commandcycle.h"
#include "headlessconsole.h"

#include "testfiles.h"

#include <functional>
#include <new>
#include <stdexcept>

using namespace kwirp;
using kwirp::test::bytes;
using kwirp::test::ScratchDirectory;

namespace {

// The console without a window, with every call the cycle makes written down in order.
class RecordingConsole final : public HeadlessConsole {
  public:
    // One verb entry with two forms and one noun entry, so PEGAR and PEGUE both have code 1 and
    // MALA has code 1. That is why PEGUE A MALA asks for 001001000.txt throughout these tests.
    RecordingConsole() : HeadlessConsole({":PEGAR:PEGUE:"}, {":MALA:"}) {}

    // One entry a call, oldest first. Setters add the text they were given, so a test can compare
    // a whole command's sequence. Enter empties it, but Type does not.
    QStringList log;

    void setPhraseText(std::string_view text) override {
        HeadlessConsole::setPhraseText(text);
        // Latin-1 turns each byte into the one character of the same number, so \xEA in a phrase
        // or message compares equal to the expected strings, which are made the same way.
        log << QStringLiteral("phrase=") + QString::fromLatin1(bytes(text));
    }
    // Nothing is passed on to the base here, nor in the other repaint and the focus call: the log
    // entry is their only trace.
    void repaintPhrase() override { log << QStringLiteral("repaint phrase"); }
    void focusPhrase() override { log << QStringLiteral("focus"); }
    void setMessage(std::string_view text) override {
        HeadlessConsole::setMessage(text);
        log << QStringLiteral("message=") + QString::fromLatin1(bytes(text));
    }
    void repaintMessage() override { log << QStringLiteral("repaint message"); }
    void setFileLabel(std::string_view text) override {
        HeadlessConsole::setFileLabel(text);
        log << QStringLiteral("label=") + QString::fromLatin1(bytes(text));
    }
    void showScript(const std::vector<std::string> &lines) override {
        HeadlessConsole::showScript(lines);
        // Only the fact of the call is logged. Tests that care about the lines compare the script
        // member as well.
        log << QStringLiteral("script");
    }
    void reportError(std::string_view text) override {
        HeadlessConsole::reportError(text);
        log << QStringLiteral("error=") + QString::fromLatin1(bytes(text));
    }
};

using Fault = std::function<void()>;

// The working directory's files, with a fault thrown from the load while `fault` is set.
class FaultyFiles final : public ResponseFiles {
  public:
    // An empty function means no fault, so assigning nullptr puts the files back in order while
    // the cycle goes on using them.
    Fault fault;

    // The fault is not consulted here, so it can strike only once the cycle loads the file.
    bool exists(const std::string &name) override { return WorkingDirectoryFiles().exists(name); }
    LoadedScript load(const std::string &name) override {
        // The fault need not throw. One that returns may have changed the file on disk, and the
        // load below then reads it in its changed state.
        if (fault)
            fault();
        return WorkingDirectoryFiles().load(name);
    }
};

// Plays the part of the phrase box: what the cycle returns for a character is appended, which may
// differ from what was typed. A returned carriage return is left out, because by then the command
// has run and the box must stay as the command left it.
void Type(CommandCycle &cycle, RecordingConsole &console, std::string_view keys) {
    for (const char typed : keys) {
        const char key = cycle.TypeCharacterOrRunCommand(typed);
        if (key != '\r')
            console.phrase += key;
    }
}

// Puts the phrase in place without the cycle's normalising of typed characters, as pasted text
// would arrive, and starts a fresh log. The phrase is assigned directly, so the log holds no entry
// for it, only the calls of this one command.
void Enter(CommandCycle &cycle, RecordingConsole &console, std::string_view phrase) {
    console.phrase = phrase;
    console.log.clear();
    cycle.RunCommand();
}

} // namespace

// A test data table can hold a column of this type, and QFETCH can take it out again, only when
// the type is declared to Qt's meta-type system.
Q_DECLARE_METATYPE(Fault)

class TestCommandCycle : public QObject {
    Q_OBJECT

  private slots:
    void typedCharactersAreNormalisedAndEnterRunsACommand() {
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg ok\r\n");
        RecordingConsole console;
        CommandCycle cycle(console);
        Type(cycle, console, "pegue a mala \xE7\xE8");
        // \xE7 becomes its capital \xC7, while \xE8 comes through unchanged: capitals are not made
        // of every accented letter.
        QCOMPARE(bytes(console.phrase), QByteArray("PEGUE A MALA \xC7\xE8"));
        Type(cycle, console, "\r");
        QCOMPARE(bytes(console.message), QByteArray("ok"));
        QCOMPARE(bytes(console.phrase), QByteArray());
    }

    // The trimmed phrase goes back into the box only when trimming changed it: text written back unchanged
    // shows nothing new, and a screen reader would read it out again.
    void oneCommandRunsItsStepsInOrder_data() {
        QTest::addColumn<QByteArray>("phrase");
        // The log entries expected between the clearing of the message and the clearing of the
        // phrase, none when the box already held the trimmed text.
        QTest::addColumn<QStringList>("writtenBack");
        QTest::newRow("blanks around")
            << QByteArray("  PEGUE A MALA \t") << QStringList{"phrase=PEGUE A MALA"};
        // Trimming takes off control characters as well as blanks, so \x01 goes too.
        QTest::newRow("control character at the end")
            << QByteArray("PEGUE A MALA\x01") << QStringList{"phrase=PEGUE A MALA"};
        QTest::newRow("already trimmed") << QByteArray("PEGUE A MALA") << QStringList{};
        // Blanks between words are no reason to write the phrase back, and they do not keep the
        // words from being found: this row too expects 001001000.txt.
        QTest::newRow("blanks inside only") << QByteArray("PEGUE  A   MALA") << QStringList{};
    }
    void oneCommandRunsItsStepsInOrder() {
        QFETCH(QByteArray, phrase);
        QFETCH(QStringList, writtenBack);
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "// answer\r\nmsg Voc\xEA pegou a mala.\r\n");
        RecordingConsole console;
        console.message = "old answer";
        CommandCycle cycle(console);
        Enter(cycle, console, phrase.toStdString());
        // The old answer is cleared and repainted before anything else, and the phrase box is
        // emptied before the file's name appears. The new message comes after the script is shown,
        // and focus comes last. For the first row the phrase is therefore set twice, first to the
        // trimmed text and then to nothing.
        const QStringList expected = QStringList{"message=", "repaint message"} + writtenBack +
                                     QStringList{"phrase=",
                                                 "repaint phrase",
                                                 "label=001001000.txt",
                                                 "script",
                                                 QString::fromLatin1("message=Voc\xEA pegou a mala."),
                                                 "focus"};
        QCOMPARE(console.log, expected);
        // The view gets each line of the file without its line break, comments and the msg word
        // included.
        QCOMPARE(console.script, (std::vector<std::string>{"// answer", "msg Voc\xEA pegou a mala."}));
        QCOMPARE(bytes(cycle.state().ResponseFileName), QByteArray("001001000.txt"));
    }

    void emptyPhraseLeavesEverythingAsItWas_data() {
        QTest::addColumn<QByteArray>("phrase");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blanks") << QByteArray("    ");
        QTest::newRow("tabs and line breaks") << QByteArray("\t\r\n ");
    }
    void emptyPhraseLeavesEverythingAsItWas() {
        QFETCH(QByteArray, phrase);
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg first\n");
        RecordingConsole console;
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE A MALA");
        // A copy, so that a change the next command made to the cycle's own state would show in
        // the comparison.
        const CommandState before = cycle.state();
        const auto scriptBefore = console.script;

        Enter(cycle, console, phrase.toStdString());
        // The message line is the exception to the rule: it tells the player that the phrase was
        // empty.
        QCOMPARE(bytes(console.message), bytes(EmptyPhraseMessage));
        QCOMPARE(bytes(console.phrase), QByteArray());
        QCOMPARE(bytes(console.fileLabel), QByteArray("001001000.txt"));
        QCOMPARE(console.script, scriptBefore);
        QVERIFY(cycle.state() == before);
        QVERIFY(console.log.contains("focus"));
        // Enter cleared the log, so this speaks of the empty command alone and not of the first
        // one, which did show a script.
        QVERIFY(!console.log.contains("script"));
    }

    // Each row is one phrase after the phrases before it, in a folder that holds every response file
    // named here except 001000000.txt.
    void phrasesNameTheirResponseFiles_data() {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        // The first noun's code as the last command leaves it, the one a pronoun in the next
        // phrase would take.
        QTest::addColumn<int>("prevNoun1Code");
        // The name is three codes in a row, verb, first noun and second noun, with 000 for one
        // that is absent or unknown: 001, 001 and 000 here.
        QTest::newRow("verb and noun") << QStringList{"PEGUE A MALA"} << "001001000.txt"
                                       << "a mala" << 1;
        QTest::newRow("two nouns") << QStringList{"PEGUE MALA MALA"} << "001001001.txt"
                                   << "duas" << 1;
        QTest::newRow("verb alone has no file") << QStringList{"PEGUE"} << "001000000.txt"
                                                << QString::fromLatin1(UnknownCommandMessage.data()) << 0;
        // MALA is in the noun list, yet its code is 000 too: with an unknown verb the nouns do not
        // count, and the previous noun becomes 0.
        QTest::newRow("unknown verb") << QStringList{"LARGUE A MALA"} << "000000000.txt"
                                      << "nada" << 0;
        // The lists hold capitals and the comparison minds case, so an unnormalised phrase has no
        // known verb.
        QTest::newRow("lower case, as pasted") << QStringList{"pegue a mala"} << "000000000.txt"
                                               << "nada" << 0;
        QTest::newRow("pronoun refers to the previous noun")
            << QStringList{"PEGUE A MALA", "PEGUE-A"} << "001001000.txt"
            << "a mala" << 1;
        // LARGUE leaves 0 as the previous noun, so PEGUE-A gives 001, 000 and 000, although the
        // phrase before LARGUE had named MALA.
        QTest::newRow("previous noun is taken even from a phrase without a file")
            << QStringList{"PEGAR A MALA AZUL", "LARGUE", "PEGUE-A"} << "001000000.txt"
            << QString::fromLatin1(UnknownCommandMessage.data()) << 0;
        // The pronoun still takes the first noun's place, with code 0, so MALA becomes the second
        // noun: 001, 000, 001.
        QTest::newRow("pronoun with no phrase before") << QStringList{"PEGUE-A COM A MALA"} << "001000001.txt"
                                                       << "com" << 0;
        QTest::newRow("empty phrase does not forget the previous noun")
            << QStringList{"PEGUE A MALA", "  ", "PEGUE-A"} << "001001000.txt"
            << "a mala" << 1;
    }
    void phrasesNameTheirResponseFiles() {
        QFETCH(QStringList, phrases);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        QFETCH(int, prevNoun1Code);
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg a mala");
        ScratchDirectory::write("001001001.txt", "msg duas");
        ScratchDirectory::write("001000001.txt", "msg com");
        ScratchDirectory::write("000000000.txt", "msg nada");
        RecordingConsole console;
        CommandCycle cycle(console);
        // All phrases go through one cycle, since the previous noun lives in its state. The checks
        // below see only the outcome of the last one.
        for (const QString &phrase : phrases)
            Enter(cycle, console, phrase.toStdString());
        QCOMPARE(QString::fromStdString(console.fileLabel), fileName);
        QCOMPARE(QString::fromStdString(cycle.state().ResponseFileName), fileName);
        QCOMPARE(QString::fromLatin1(bytes(console.message)), message);
        QCOMPARE(cycle.state().PrevNoun1Code, prevNoun1Code);
        QCOMPARE(console.log.last(), QStringLiteral("focus"));
    }

    void missingFileKeepsThePreviousScript() {
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg a mala");
        RecordingConsole console;
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE A MALA");
        Enter(cycle, console, "PEGUE");
        // The view still shows the first command's file, while the label and the message already
        // belong to the second.
        QCOMPARE(console.script, std::vector<std::string>{"msg a mala"});
        QCOMPARE(bytes(console.fileLabel), QByteArray("001000000.txt"));
        QCOMPARE(bytes(console.message), bytes(UnknownCommandMessage));
    }

    void scriptThatSetsNoMessageLeavesTheLineEmpty() {
        ScratchDirectory dir;
        ScratchDirectory::write("001000000.txt", "// nothing to say\n");
        RecordingConsole console;
        // Set beforehand so that an empty line at the end can only come from the command.
        console.message = "Mensag";
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE");
        QCOMPARE(bytes(console.message), QByteArray());
        QCOMPARE(console.script, std::vector<std::string>{"// nothing to say"});
    }

    void largeCodesWidenTheName() {
        ScratchDirectory dir;
        RecordingConsole console;
        console.verbList.assign(4096, ":X:");
        // PEGUE is the 4096th entry, and codes count from 1 and are written in hexadecimal: 4096
        // is 1000, one digit more than the usual three. With 001 for MALA and 000 for no second
        // noun the name is 1000001000.txt.
        console.verbList.back() = ":PEGUE:";
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(bytes(console.fileLabel), QByteArray("1000001000.txt"));
    }

    // A command that fails ends at the error dialog, with the message line and phrase box already empty and
    // the label showing the name; the script view keeps its text, the focus stays where the dialog puts it,
    // and the next command runs as usual. An exception is shown in its own words when it has any.
    void failureEndsTheCommandAtTheErrorDialog_data() {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QByteArray>("shown");
        // This fault does not throw. It replaces the file with one a single byte over the capacity
        // and returns, so the error comes from the load itself.
        QTest::newRow("text larger than the script view") << Fault([] {
            std::string text = "msg grande\n";
            text.resize(ScriptViewCapacity + 1, 'x');
            ScratchDirectory::write("001001000.txt", text);
        }) << QByteArray("Text exceeds memo capacity.");
        QTest::newRow("standard exception")
            << Fault([] { throw std::runtime_error("disk fault"); }) << QByteArray("disk fault.");
        // The words are those of the standard library's own what(), which the C++ standard leaves
        // to the implementation, so this row holds only where the library answers with this text.
        QTest::newRow("out of memory")
            << Fault([] { throw std::bad_alloc(); }) << QByteArray("std::bad_alloc.");
        // An int carries no words of its own, so the dialog falls back on a fixed text.
        QTest::newRow("anything else") << Fault([] { throw 42; }) << QByteArray("Unexpected error.");
    }
    void failureEndsTheCommandAtTheErrorDialog() {
        QFETCH(Fault, fault);
        QFETCH(QByteArray, shown);
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg a mala");
        RecordingConsole console;
        console.script = {"previous script"};
        FaultyFiles files;
        files.fault = fault;
        CommandCycle cycle(console, files);
        // Typed up to the Enter key, so the exception has to be caught inside the cycle, and the
        // log covers the typing as well as the command.
        Type(cycle, console, "PEGUE A MALA\r");
        QCOMPARE(console.errors, std::vector<std::string>{shown.toStdString()});
        QCOMPARE(console.log.last(), "error=" + QString::fromLatin1(shown));
        QVERIFY(!console.log.contains("focus"));
        QCOMPARE(console.script, std::vector<std::string>{"previous script"});
        QCOMPARE(bytes(console.message), QByteArray());
        QCOMPARE(bytes(console.phrase), QByteArray());
        QCOMPARE(bytes(console.fileLabel), QByteArray("001001000.txt"));

        files.fault = nullptr;
        // The oversized row left its large file behind, and without this the second command would
        // fail again.
        ScratchDirectory::write("001001000.txt", "msg a mala");
        Type(cycle, console, "PEGUE A MALA\r");
        QCOMPARE(console.errors.size(), std::size_t{1});
        QCOMPARE(bytes(console.message), QByteArray("a mala"));
    }

    // The page's files, held in memory, and an authors' page that changes them between commands: each
    // command reads them as they are at its Enter, with the window's answers and dialog.
    void filesInMemoryAnswerAsTheyAreAtEachCommand() {
        ScratchDirectory dir; // and nothing in it
        RecordingConsole console;
        FilesInMemory files;
        files.set("001001000.txt", "msg a mala");
        // The cycle works on this very object rather than a copy, so later changes to it reach the
        // next command. It must outlive the cycle, which the order of declaration sees to.
        CommandCycle cycle(console, files);
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(bytes(console.message), QByteArray("a mala"));
        files.set("001001000.txt", "msg outra\r\n");
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(bytes(console.message), QByteArray("outra"));
        QCOMPARE(console.script, std::vector<std::string>{"msg outra"});

        files.set("001001000.txt", std::string(ScriptViewCapacity + 1, 'x'));
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(console.errors, std::vector<std::string>{"Text exceeds memo capacity."});
        QCOMPARE(console.script, std::vector<std::string>{"msg outra"});

        QVERIFY(files.remove("001001000.txt"));
        Enter(cycle, console, "PEGUE A MALA");
        // A file removed between two commands is an unknown command, not an error, so no second
        // dialog is added to the one counted below.
        QCOMPARE(bytes(console.message), bytes(UnknownCommandMessage));
        files.set("001000000.txt", "msg pegou");
        Enter(cycle, console, "PEGUE");
        QCOMPARE(bytes(console.message), QByteArray("pegou"));
        QCOMPARE(console.errors.size(), std::size_t{1});
    }

    void errorDialogTextEndsWithAFullStop_data() {
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("without") << QByteArray("Cannot open file a.txt")
                                 << QByteArray("Cannot open file a.txt.");
        QTest::newRow("with") << QByteArray("Done.") << QByteArray("Done.");
        // Even an error without any text gets its full stop, so the dialog is not blank.
        QTest::newRow("empty") << QByteArray() << QByteArray(".");
    }
    void errorDialogTextEndsWithAFullStop() {
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, shown);
        QCOMPARE(bytes(ErrorDialogText(error.toStdString())), shown);
    }
};

// No application object is made, so nothing in these tests may depend on an event loop.
QTEST_APPLESS_MAIN(TestCommandCycle)
#include "tst_commandcycle.moc"
