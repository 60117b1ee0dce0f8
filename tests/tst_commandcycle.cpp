// The cycle of one Enter, on a console that records what the cycle did to it, in order.
#include "commandcycle.h"
#include "console.h"

#include "testfiles.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace kwirp;
using kwirp::test::bytes;
using kwirp::test::ScratchDirectory;

namespace {

// Stands in for the window: each setter keeps the last value and adds a log entry, so a test can
// check both the end state and the order of the steps. The fields are public because tests also
// set them directly, which leaves no log entry and so sets a starting point without passing for
// something the cycle did.
class RecordingConsole final : public Console {
public:
    std::string phrase;
    std::string message;
    // A start value that no response file name equals, so a check of the label passes only if the
    // cycle set it.
    std::string fileLabel = "Label2";
    std::vector<std::string> script;
    // A word's code is its entry's place in the list, counted from 1, and the words within one
    // entry share it. PEGAR and PEGUE both give verb 1 and MALA gives noun 1, hence 001001000.txt
    // for PEGUE A MALA.
    Vocabulary verbList{":PEGAR:PEGUE:"};
    Vocabulary nounList{":MALA:"};
    std::vector<std::string> errors;
    QStringList log; // every call, in order

    // The three getters add nothing to the log, so the expected sequences hold only what the cycle
    // changed or repainted, however often it reads the phrase or the lists.
    std::string phraseText() const override { return phrase; }
    void setPhraseText(std::string_view text) override {
        phrase = text;
        // Latin-1 maps each byte to the one character of the same value, so accented bytes survive
        // in the log and compare exactly.
        log << QStringLiteral("phrase=") + QString::fromLatin1(bytes(text));
    }
    void repaintPhrase() override { log << QStringLiteral("repaint phrase"); }
    void focusPhrase() override { log << QStringLiteral("focus"); }
    void setMessage(std::string_view text) override {
        message = text;
        log << QStringLiteral("message=") + QString::fromLatin1(bytes(text));
    }
    void repaintMessage() override { log << QStringLiteral("repaint message"); }
    void setFileLabel(std::string_view text) override {
        fileLabel = text;
        log << QStringLiteral("label=") + QString::fromLatin1(bytes(text));
    }
    void showScript(const std::vector<std::string> &lines) override {
        script = lines;
        log << QStringLiteral("script");
    }
    const Vocabulary &verbs() const override { return verbList; }
    const Vocabulary &nouns() const override { return nounList; }
    void reportError(std::string_view text) override {
        errors.emplace_back(text);
        log << QStringLiteral("error=") + QString::fromLatin1(bytes(text));
    }
};

// Lets the existence test see the file, then changes it before the load opens it.
class RacingFiles final : public ResponseFiles {
public:
    explicit RacingFiles(std::function<void(const std::string &)> afterExists) : m_afterExists(std::move(afterExists)) {}
    bool exists(const std::string &name) override {
        // The answer is taken before the callback runs, so the cycle is told of the file as it was
        // and goes on to load what the callback left in its place.
        const bool found = WorkingDirectoryFiles().exists(name);
        m_afterExists(name);
        return found;
    }
    // The load goes to the real folder, so the error a test sees comes from actually opening the
    // changed name.
    LoadedScript load(const std::string &name) override { return WorkingDirectoryFiles().load(name); }

private:
    std::function<void(const std::string &)> m_afterExists;
};

// Types as the phrase box would: the key goes to the cycle first, which may change it, and what
// comes back is added to the phrase. Enter adds no character, as its command has already run and
// emptied the box by then.
void Type(CommandCycle &cycle, RecordingConsole &console, std::string_view typed) {
    for (char key : typed) {
        cycle.FraseKeyPress(key);
        if (key != '\r')
            console.phrase += key;
    }
}

// Runs one command on a phrase put straight into the box, as pasted text would be: it skips
// FraseKeyPress, so lower case stays lower case. Clearing the log first means that it holds this
// command's steps alone, even after earlier commands in the same test.
void Enter(CommandCycle &cycle, RecordingConsole &console, std::string_view phrase) {
    console.phrase = phrase;
    console.log.clear();
    cycle.RunCommand();
}

} // namespace

// In each test that runs a command, the scratch directory comes first, because the bare file names
// are resolved in it, then the console, then the cycle, which keeps using that console from one
// command to the next.
class TestCommandCycle : public QObject {
    Q_OBJECT

private slots:
    void typedCharactersAreNormalisedAndEnterRunsACommand() {
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg ok\r\n");
        RecordingConsole console;
        CommandCycle cycle(console);
        Type(cycle, console, "pegue a mala \xE7\xE8");
        // The letters a to z and the byte E7 become capitals (E7 turns into C7), while E8 stays as
        // typed.
        QCOMPARE(bytes(console.phrase), QByteArray("PEGUE A MALA \xC7\xE8"));
        // The last word is in neither list and is passed over, as is the A, so the phrase still
        // names 001001000.txt.
        Type(cycle, console, "\r");
        QCOMPARE(bytes(console.message), QByteArray("ok"));
        QCOMPARE(bytes(console.phrase), QByteArray());
    }

    // The trimmed phrase goes back into the box only when trimming changed it: text written back unchanged
    // shows nothing new, and a screen reader would read it out again.
    void oneCommandRunsItsStepsInOrder_data() {
        QTest::addColumn<QByteArray>("phrase");
        QTest::addColumn<QStringList>("writtenBack");
        QTest::newRow("blanks around") << QByteArray("  PEGUE A MALA \t") << QStringList{"phrase=PEGUE A MALA"};
        // A control character at the end is trimmed just as a blank is, so this phrase too is
        // written back.
        QTest::newRow("control character at the end") << QByteArray("PEGUE A MALA\x01")
                                                       << QStringList{"phrase=PEGUE A MALA"};
        QTest::newRow("already trimmed") << QByteArray("PEGUE A MALA") << QStringList{};
        // Blanks between words are left alone and do not hinder the lookup: the row expects the
        // same file and no writing back.
        QTest::newRow("blanks inside only") << QByteArray("PEGUE  A   MALA") << QStringList{};
    }
    void oneCommandRunsItsStepsInOrder() {
        QFETCH(QByteArray, phrase);
        QFETCH(QStringList, writtenBack);
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "// answer\r\nmsg Voc\xEA pegou a mala.\r\n");
        RecordingConsole console;
        // Set directly and so not logged; the first "message=" in the log must be the cycle
        // clearing the old answer.
        console.message = "old answer";
        CommandCycle cycle(console);
        Enter(cycle, console, phrase.toStdString());
        // The old answer is cleared and repainted before anything else, the phrase is emptied
        // before the file's name is shown, and the script appears before its message. Focus comes
        // last, ready for the next phrase.
        const QStringList expected = QStringList{"message=", "repaint message"} + writtenBack +
                                     QStringList{"phrase=", "repaint phrase", "label=001001000.txt", "script",
                                                 QString::fromLatin1("message=Voc\xEA pegou a mala."), "focus"};
        QCOMPARE(console.log, expected);
        // The lines arrive without their CR LF, and the line end after the last one makes no extra
        // empty line.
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
        // A copy, so that the second command cannot change the values it is compared with.
        const CommandState before = cycle.state();
        const auto scriptBefore = console.script;

        Enter(cycle, console, phrase.toStdString());
        QCOMPARE(bytes(console.message), bytes(EmptyPhraseMessage));
        QCOMPARE(bytes(console.phrase), QByteArray());
        QCOMPARE(bytes(console.fileLabel), QByteArray("001001000.txt"));
        QCOMPARE(console.script, scriptBefore);
        QCOMPARE(cycle.state().VerbCode, before.VerbCode);
        QCOMPARE(cycle.state().Noun1Code, before.Noun1Code);
        QCOMPARE(cycle.state().Noun2Code, before.Noun2Code);
        QCOMPARE(cycle.state().PrevNoun1Code, before.PrevNoun1Code);
        QCOMPARE(bytes(cycle.state().ResponseFileName), bytes(before.ResponseFileName));
        QVERIFY(console.log.contains("focus"));
        // Equal lines would not show whether the same script had been set again; the log does.
        QVERIFY(!console.log.contains("script"));
    }

    // Each row is one phrase after the phrases before it, in a folder that holds every response file
    // named here except 001000000.txt.
    void phrasesNameTheirResponseFiles_data() {
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("prevNoun1Code");
        QTest::newRow("verb and noun") << QStringList{"PEGUE A MALA"} << "001001000.txt" << "a mala" << 1;
        // A noun said twice counts twice and fills both places, 001 and 001; the first is the one
        // remembered.
        QTest::newRow("two nouns") << QStringList{"PEGUE MALA MALA"} << "001001001.txt" << "duas" << 1;
        QTest::newRow("verb alone has no file") << QStringList{"PEGUE"} << "001000000.txt"
                                                << QString::fromLatin1(UnknownCommandMessage.data()) << 0;
        // With verb code 0 the nouns count for nothing: MALA is in the list, yet both noun codes
        // stay 0 and none is remembered.
        QTest::newRow("unknown verb") << QStringList{"LARGUE A MALA"} << "000000000.txt" << "nada" << 0;
        // The lists hold capitals and RunCommand does not convert the phrase, so PEGUE is not
        // found in it.
        QTest::newRow("lower case, as pasted") << QStringList{"pegue a mala"} << "000000000.txt" << "nada" << 0;
        // The second phrase has no noun of its own; its -A takes noun 1 from the phrase before,
        // giving 001, 001, 000 again.
        QTest::newRow("pronoun refers to the previous noun")
            << QStringList{"PEGUE A MALA", "PEGUE-A"} << "001001000.txt" << "a mala" << 1;
        // The first phrase remembers noun 1, but LARGUE, which yields no noun, sets the memory
        // back to 0. PEGUE-A then refers to nothing and names 001000000.txt.
        QTest::newRow("previous noun is taken even from a phrase without a file")
            << QStringList{"PEGAR A MALA AZUL", "LARGUE", "PEGUE-A"} << "001000000.txt"
            << QString::fromLatin1(UnknownCommandMessage.data()) << 0;
        // The pronoun takes the first noun's place even when it stands for 0, so MALA becomes the
        // second noun: 001, 000, 001.
        QTest::newRow("pronoun with no phrase before")
            << QStringList{"PEGUE-A COM A MALA"} << "001000001.txt" << "com" << 0;
        // Unlike LARGUE above, a blank phrase leaves the remembered noun at 1, so the pronoun
        // still finds it.
        QTest::newRow("empty phrase does not forget the previous noun")
            << QStringList{"PEGUE A MALA", "  ", "PEGUE-A"} << "001001000.txt" << "a mala" << 1;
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
        // One cycle serves the whole row, since the remembered noun lives in its state; the checks
        // below look at the result of the last phrase.
        CommandCycle cycle(console);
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
        // The label already names the file that was not found, while the script view still shows
        // the last one loaded.
        QCOMPARE(console.script, std::vector<std::string>{"msg a mala"});
        QCOMPARE(bytes(console.fileLabel), QByteArray("001000000.txt"));
        QCOMPARE(bytes(console.message), bytes(UnknownCommandMessage));
    }

    void scriptThatSetsNoMessageLeavesTheLineEmpty() {
        ScratchDirectory dir;
        ScratchDirectory::write("001000000.txt", "// nothing to say\n");
        RecordingConsole console;
        // Text to start with, so that an empty line at the end proves that the cycle cleared it.
        console.message = "Mensag";
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE");
        QCOMPARE(bytes(console.message), QByteArray());
        QCOMPARE(console.script, std::vector<std::string>{"// nothing to say"});
    }

    void largeCodesWidenTheName() {
        ScratchDirectory dir;
        RecordingConsole console;
        // PEGUE ends up at place 4096. Codes are written in hexadecimal with at least three
        // digits, so 4096 becomes 1000 and the name grows to ten digits, 1000 001 000, instead of
        // losing the leading one.
        console.verbList.assign(4096, ":X:");
        console.verbList.back() = ":PEGUE:";
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(bytes(console.fileLabel), QByteArray("1000001000.txt"));
    }

    // A name that is there but is no regular file is no response file; nothing blocks on it.
    void namesThatAreNotRegularFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("directory") << "directory";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("socket") << "socket";
        QTest::newRow("symbolic link to a device") << "device link";
        QTest::newRow("symbolic link to a FIFO") << "fifo link";
        QTest::newRow("dangling symbolic link") << "dangling link";
    }
    void namesThatAreNotRegularFiles() {
        QFETCH(QString, kind);
        ScratchDirectory dir;
        const char *name = "001001000.txt";
        if (kind == "directory") {
            QVERIFY(::mkdir(name, 0755) == 0);
        } else if (kind == "fifo") {
            // Opening a FIFO to read waits for a writer, and none comes here, so a cycle that
            // opened it would hang the test.
            QVERIFY(::mkfifo(name, 0644) == 0);
        } else if (kind == "socket") {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(fd >= 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // The bare name fits easily in the short, fixed sun_path, which a full path to the
            // scratch directory might not.
            std::strcpy(address.sun_path, name);
            // Binding is what creates the name in the directory, and closing the descriptor does
            // not remove it.
            QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
            ::close(fd);
        } else if (kind == "device link") {
            // Reading this device never reaches an end, so the test of the file's kind must follow
            // the link and come before any reading.
            QVERIFY(::symlink("/dev/zero", name) == 0);
        } else if (kind == "fifo link") {
            QVERIFY(::mkfifo("pipe", 0644) == 0);
            QVERIFY(::symlink("pipe", name) == 0);
        } else {
            QVERIFY(::symlink("nowhere.txt", name) == 0);
        }
        RecordingConsole console;
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(bytes(console.message), bytes(UnknownCommandMessage));
        // Such a name is answered like an unknown command, without an error dialog; the dialog is
        // for a file that passed the existence test and then failed to load.
        QVERIFY(console.errors.empty());
        QVERIFY(!console.log.contains("script"));
    }

    // The file changes between the existence test and the open: the command ends at the error dialog,
    // with the message line and phrase box already empty and the label showing the name.
    void fileThatCannotBeOpened_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed") << "remove";
        QTest::newRow("replaced by a FIFO") << "fifo";
        QTest::newRow("replaced by a directory") << "directory";
    }
    void fileThatCannotBeOpened() {
        QFETCH(QString, change);
        ScratchDirectory dir;
        ScratchDirectory::write("001001000.txt", "msg a mala");
        RacingFiles files([&](const std::string &name) {
            // The old file has to go first, as mkfifo and mkdir fail on a name that exists. A
            // QVERIFY that fails in here leaves the callback only, and the command goes on.
            QVERIFY(::unlink(name.c_str()) == 0);
            if (change == "fifo")
                QVERIFY(::mkfifo(name.c_str(), 0644) == 0);
            else if (change == "directory")
                QVERIFY(::mkdir(name.c_str(), 0755) == 0);
        });
        RecordingConsole console;
        console.script = {"previous script"};
        CommandCycle cycle(console, files);
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(console.errors, std::vector<std::string>{"Cannot open file 001001000.txt."});
        // The error is the last step: no script, message or focus call may follow it.
        QCOMPARE(console.log.last(), QStringLiteral("error=Cannot open file 001001000.txt."));
        QCOMPARE(bytes(console.message), QByteArray());
        QCOMPARE(bytes(console.phrase), QByteArray());
        QCOMPARE(bytes(console.fileLabel), QByteArray("001001000.txt"));
        QCOMPARE(console.script, std::vector<std::string>{"previous script"});
        QVERIFY(!console.log.contains("focus"));
    }

    void textLargerThanTheScriptViewIsRefused() {
        ScratchDirectory dir;
        std::string text = "msg grande\n";
        // Keeps the msg line and fills up with x to one byte over the limit. The filling is a line
        // that is no command, so it does not affect the message once the text fits.
        text.resize(ScriptViewCapacity + 1, 'x');
        ScratchDirectory::write("001001000.txt", text);
        RecordingConsole console;
        console.script = {"previous script"};
        CommandCycle cycle(console);
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(console.errors, std::vector<std::string>{"Text exceeds memo capacity."});
        QCOMPARE(console.script, std::vector<std::string>{"previous script"});
        QCOMPARE(bytes(console.message), QByteArray());

        // One byte less fits, and the program goes on as usual.
        text.resize(ScriptViewCapacity);
        ScratchDirectory::write("001001000.txt", text);
        // The same cycle runs again after the error, which shows that a refused text does not stop
        // later commands. The error count stays at 1 because the limit itself is still allowed.
        Enter(cycle, console, "PEGUE A MALA");
        QCOMPARE(console.errors.size(), std::size_t{1});
        QCOMPARE(bytes(console.message), QByteArray("grande"));
    }

    void errorDialogTextEndsWithAFullStop_data() {
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("without") << QByteArray("Cannot open file a.txt") << QByteArray("Cannot open file a.txt.");
        QTest::newRow("with") << QByteArray("Done.") << QByteArray("Done.");
        // Even an empty text gets its full stop, so looking at the last character must allow for
        // there being none.
        QTest::newRow("empty") << QByteArray() << QByteArray(".");
    }
    void errorDialogTextEndsWithAFullStop() {
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, shown);
        QCOMPARE(bytes(ErrorDialogText(error.toStdString())), shown);
    }
};

// No application object is created, so the code under test has to work without one; the recording
// console needs no window.
QTEST_APPLESS_MAIN(TestCommandCycle)
#include "tst_commandcycle.moc"
