// kwirp-check: the faults the window forgives silently, found in an adventure folder, and the file names a
// vocabulary can give.
#include "formvocabulary.h"
#include "reachablenames.h"
#include "responsefile.h"
#include "responsefilename.h"
#include "scriptcheck.h"
#include "scriptrunner.h"

#include "testfiles.h"
#include "testlists.h"
#include "toolprocess.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>

#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

using kwirp::test::BuiltInNote;
using kwirp::test::bytes;
using kwirp::test::Check;
using kwirp::test::DemoDir;
using kwirp::test::Lists;
using kwirp::test::ReadAll;
using kwirp::test::RunTool;
using kwirp::test::ScratchDirectory;
using kwirp::test::TestData;
using kwirp::test::view;

namespace {

// Copies a fixture folder byte for byte, hidden files included.
void CopyFolder(const QString &from, const QString &to) {
    // AllEntries with Hidden takes in dot files as well, and NoDotAndDotDot keeps the iterator
    // from handing back the folder itself or its parent.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // A failed QVERIFY in this helper returns from the helper only: the test that called it is
    // marked as failed but runs on.
    QVERIFY(QDir().mkpath(to));
    // Files are copied as they come, and QFile::copy makes no folders. This works because the
    // iterator gives a folder before what lies inside it, so the mkpath below has run by then.
    while (it.hasNext()) {
        const QString source = it.next();
        // The part of the path below the source folder is kept, so "from/sub/a.txt" lands in
        // "to/sub/a.txt".
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QVERIFY(QDir().mkpath(target));
        else
            QVERIFY2(QFile::copy(source, target), qPrintable(source));
    }
}

// Turns findings into the lines the tool would print, so that a test compares text, order and
// number of findings in one QCOMPARE.
QByteArrayList Formatted(const std::vector<kwirp::Finding> &findings) {
    QByteArrayList lines;
    for (const kwirp::Finding &finding : findings)
        lines << bytes(kwirp::FormatFinding(finding));
    return lines;
}

// Gives each kind the word used in the "kind" column of scriptLines_data, so that a failed
// comparison prints something readable. A new enumerator needs a case here as well as its rows
// there.
QByteArray KindName(kwirp::ScriptLineKind kind) {
    switch (kind) {
    case kwirp::ScriptLineKind::Empty:
        return "empty";
    case kwirp::ScriptLineKind::Comment:
        return "comment";
    case kwirp::ScriptLineKind::Message:
        return "msg";
    case kwirp::ScriptLineKind::UnknownCommand:
        return "unknown command";
    }
    // Reached only by a value outside the enumerators above. No data row expects "?", so the
    // comparison then fails.
    return "?";
}

// Keeps the one text a script run hands to the message line.
class LatestMessage final : public kwirp::MessageLine {
  public:
    // Each call throws away the text before it, so after a script with several msg lines the last
    // one is what remains.
    void setMessage(std::string_view text) override {
        // An empty but non-null array first, then an append: the result stays non-null even when
        // the text is empty. scriptLines needs that to tell "msg" alone from a line that sets no
        // message.
        message = QByteArray(""); // set, even to nothing
        message += bytes(text);
    }
    QByteArray message; // null until a msg line sets it
};

// Lists the current folder, which the callers take to be their scratch folder. Hidden entries
// count, so a leftover temporary file with a leading dot would show up too. The list comes sorted
// by name, and fixKilledBeforeTheRename relies on that order.
QStringList FolderEntries() {
    return QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Three lines in the message line, the last one all but full.
const QByteArray JustFits =
    "Voc\xEA abre a porta do por\xE3o e desce a escada \xFAmida. L\xE1 embaixo, \xE0 luz fraca da lanterna, "
    "v\xEA um ba\xFA de madeira escura com uma fechadura de ferro e um bilhete: N\xC3O ABRA Cuidado! "
    "Ou\xE7"
    "a. Espere.";

// A response file as an editor saves it today, and the same in Windows-1252.
const QByteArray Utf8Answer = "// PEGUE A MALA\r\nmsg Você pegou a mala. Ela é pesada.\r\n";
// Byte for byte what --fix must make of Utf8Answer: C3 AA becomes EA, C3 A9 becomes E9, and the CR
// LF line ends stay.
const QByteArray Cp1252Answer = "// PEGUE A MALA\r\nmsg Voc\xEA pegou a mala. Ela \xE9 pesada.\r\n";

} // namespace

// Some tests run the built tool and compare its output, its error text and its exit status; the
// others call the library functions behind it directly. The statuses expected are 0 for no
// problems or warnings only, 1 when there is an error among the findings, and 2 when the tool
// could not do its work. Qt Test pairs a slot with the rows of the slot of the same name ending in
// _data.
class TestCheck : public QObject {
    Q_OBJECT

  private slots:
    // The demo is what a new author copies: it must pass clean, so that every finding in theirs is their own.
    void demoIsClean() {
        // No folder is named on the command line, so the tool checks the one it runs in, given
        // here as the last argument. demoMap names the folder as an argument instead, so both ways
        // are covered.
        const auto run = RunTool(Check, {}, {}, DemoDir);
        // Without --vocabulary the tool says on stderr that it uses its built-in lists. The tests
        // that pass --vocabulary expect an empty stderr instead.
        QCOMPARE(run.err, BuiltInNote("kwirp-check"));
        // One verb and one noun give five names: 000000000, 001000000, 001000001, 001001000 and
        // 001001001. The first has no file in the demo, and a name without a file is not counted
        // as a problem.
        QCOMPARE(run.out,
                 QByteArray("Summary: 5 response file names can be reached, 4 of them are here; no problems "
                            "found.\n"));
        QCOMPARE(run.status, 0);
    }

    // A name is three codes of three hex digits here: verb, first noun, second noun. 001000001 is
    // the odd one, a second noun without a first, which comes about when the pronoun in PEGAR-A
    // has no earlier noun to refer to.
    void demoMap() {
        const auto run = RunTool(Check, {QStringLiteral("--map"), DemoDir});
        // The map stands in ascending order of names, missing files included, and the summary line
        // below it is the same as without --map.
        QCOMPARE(run.out,
                 QByteArray("000000000.txt  missing  (any phrase whose first word is not a verb)\n"
                            "001000000.txt  exists   PEGAR\n"
                            "001000001.txt  exists   PEGAR-A MALA (as the first phrase, or after one "
                            "without a noun)\n"
                            "001001000.txt  exists   PEGAR MALA\n"
                            "001001001.txt  exists   PEGAR MALA MALA\n"
                            "Summary: 5 response file names can be reached, 4 of them are here; no "
                            "problems found.\n"));
        QCOMPARE(run.status, 0);
    }

    // One folder with every fault the tool knows, next to the list of findings it must give.
    void brokenAdventure() {
        // The fixture is copied first because the test adds entries of its own to the folder, and
        // the one in the source tree must stay as it is.
        ScratchDirectory dir;
        CopyFolder(TestData + "/broken-adventure", QStringLiteral("broken-adventure"));
        // What git cannot hold: a named pipe, and a file that cannot be read even by root (reading a
        // process's memory at address 0 fails).
        QCOMPARE(::mkfifo("broken-adventure/003000000.txt", 0600), 0);
        // QFile::link takes the target first and the link's name second. "self" is resolved when
        // the link is opened, so the tool meets its own memory there, not that of this test.
        QVERIFY(
            QFile::link(QStringLiteral("/proc/self/mem"), QStringLiteral("broken-adventure/004000000.txt")));

        // The relative paths are read against the scratch folder, the tool's working folder in
        // this run. The expected findings can therefore name the files without any path that
        // changes from run to run.
        const auto run =
            RunTool(Check,
                    {QStringLiteral("--vocabulary"), QStringLiteral("broken-adventure/vocabulary.ui"),
                     QStringLiteral("broken-adventure")},
                    {}, dir.path());
        QFile expected(TestData + "/broken-adventure.expected");
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(run.err, QByteArray());
        // Comparing lists of lines makes a failure point at the first line that differs. The split
        // also keeps an empty last element, so a missing final newline is noticed.
        QCOMPARE(run.out.split('\n'), expected.readAll().split('\n'));
        QCOMPARE(run.status, 1);
    }

    // The summary's numbers and words agree: a vocabulary without a typable verb gives one name only.
    void summaryOfASingleName_data() {
        // Both rows expect status 0: whether the only reachable file exists changes the wording of
        // the summary, not the verdict.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QByteArray>("summary");
        QTest::newRow("missing") << false
                                 << QByteArray(
                                        "Summary: 1 response file name can be reached, and it is not here; "
                                        "no problems found.\n");
        QTest::newRow("here") << true
                              << QByteArray(
                                     "Summary: 1 response file name can be reached, and it is here; no "
                                     "problems found.\n");
    }
    void summaryOfASingleName() {
        QFETCH(bool, present);
        QFETCH(QByteArray, summary);
        ScratchDirectory dir;
        // The verb list has no items, so any phrase starts with an unknown verb. After an unknown
        // verb no nouns are read, so the noun MALA adds no name and 000000000.txt is the only one
        // left.
        ScratchDirectory::write(QStringLiteral("nouns-only.ui"),
                                "<ui><widget name=\"Verbos\"/><widget name=\"Palavs\"><item><property "
                                "name=\"text\"><string>:MALA:</string></property></item></widget></ui>");
        // The file holds a msg line because a response without one would bring a warning and
        // change the summary.
        if (present)
            ScratchDirectory::write(QStringLiteral("000000000.txt"), "msg Como?\r\n");
        const auto run =
            RunTool(Check, {QStringLiteral("--vocabulary"), QStringLiteral("nouns-only.ui")}, {}, dir.path());
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, summary);
        QCOMPARE(run.status, 0);
    }

    // The answer the message line cannot hold, as an author's CI sees it.
    void answerThatDoesNotFit() {
        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("001001000.txt"),
                                view("// PEGUE A MALA\r\nmsg " + JustFits.chopped(1) + "m.\r\n"));
        // The same message without the extra letter stands in a second file and must bring no
        // finding, so the one warning expected shows both sides of the limit.
        ScratchDirectory::write(QStringLiteral("001000000.txt"), view("msg " + JustFits + "\r\n"));
        const auto run = RunTool(Check, {}, {}, dir.path());
        QCOMPARE(run.out,
                 QByteArray("001001000.txt:2: warning: the message takes 4 lines, and the message line "
                            "shows 3: the player never sees \"Esperem.\"\nSummary: 5 response file "
                            "names can be reached, 2 of them are here; 1 warning.\n"));
        QCOMPARE(run.status, 0);
    }

    // Warnings alone do not fail an author's CI.
    void warningsPass() {
        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("001001000.txt"), "msg um\r\nmsg dois\r\n");
        const auto run = RunTool(Check, {}, {}, dir.path());
        QCOMPARE(run.out,
                 QByteArray("001001000.txt:1: warning: the msg on line 2 replaces this message, and only the "
                            "last msg shows\nSummary: 5 response file names can be reached, 1 of them is "
                            "here; 1 warning.\n"));
        QCOMPARE(run.status, 0);
    }

    // --fix rewrites what is UTF-8 and only that, says what it did, and the check then sees the result.
    void fixEncodings() {
        // Each file stands for one case of the fix: plain UTF-8, UTF-8 with a byte order mark, a
        // character that cannot be converted, text already in Windows-1252, and files that are not
        // responses.
        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("001001000.txt"), Utf8Answer.toStdString());
        // The byte order mark EF BB BF has to go and C3 AA has to become EA, while the bare LF at
        // the end stays: the fix changes the encoding, not the line ends.
        ScratchDirectory::write(QStringLiteral("001000000.txt"), "\xEF\xBB\xBFmsg Pegar o qu\xC3\xAA?\n");
        // The arrow U+2192 does not exist in Windows-1252. The file must be left whole rather than
        // written with a substitute, and the check that follows still reports it as UTF-8.
        ScratchDirectory::write(QStringLiteral("001001001.txt"), "msg Seta \xE2\x86\x92 aqui\r\n");
        // E3 would open a three-byte UTF-8 sequence, but the "o" after it is no continuation byte.
        // The text is therefore not UTF-8, and the fix must not touch it.
        ScratchDirectory::write(QStringLiteral("000000000.txt"), "msg N\xE3o.\r\n");
        // This name is not that of a response file, so its UTF-8 text must stay and it must not
        // count in the summary.
        ScratchDirectory::write(QStringLiteral("notas.txt"), "Você");
        // The walkthrough and its transcript are kwirp-play's, which reads and writes UTF-8.
        ScratchDirectory::write(QStringLiteral("walkthrough.txt"), "OLHE O BA\xC3\x9A\n");
        ScratchDirectory::write(QStringLiteral("walkthrough.expected"), "> OLHE O BA\xC3\x9A\n");
        // The fix puts a new file in the place of the old one, so the permissions have to be
        // carried over. This mode gives the check on st_mode below a known value to look for.
        QCOMPARE(::chmod("001001000.txt", 0640), 0);
        const auto run = RunTool(Check, {QStringLiteral("--fix")}, {}, dir.path());
        // The lines of the fix come first, in order of file name and not in the order the files
        // were written above, then the findings of the check. The bytes E2 86 92 read as
        // Windows-1252 are the three characters quoted as what the player sees.
        QCOMPARE(run.out,
                 QByteArray("001000000.txt: rewritten in Windows-1252\n"
                            "001001000.txt: rewritten in Windows-1252\n"
                            "001001001.txt:1: left as it was: the character \"\xE2\x86\x92\" (U+2192) has no "
                            "place in Windows-1252; write it another way\n"
                            "001001001.txt:1: error: this text is UTF-8, so the player sees \"â†’\" where "
                            "\"\xE2\x86\x92\" was meant; save the file as Windows-1252\n"
                            "Summary: 5 response file names can be reached, 4 of them are here; 1 error.\n"));
        // Only the file with the arrow still counts as an error. The two rewritten files are
        // checked in their new form and pass.
        QCOMPARE(run.status, 1);
        QCOMPARE(ReadAll(QStringLiteral("001001000.txt")), Cp1252Answer);
        QCOMPARE(ReadAll(QStringLiteral("001000000.txt")), QByteArray("msg Pegar o qu\xEA?\n"));
        QCOMPARE(ReadAll(QStringLiteral("001001001.txt")), QByteArray("msg Seta \xE2\x86\x92 aqui\r\n"));
        QCOMPARE(ReadAll(QStringLiteral("000000000.txt")), QByteArray("msg N\xE3o.\r\n"));
        QCOMPARE(ReadAll(QStringLiteral("notas.txt")), QByteArray("Você"));
        QCOMPARE(ReadAll(QStringLiteral("walkthrough.txt")), QByteArray("OLHE O BA\xC3\x9A\n"));
        QCOMPARE(ReadAll(QStringLiteral("walkthrough.expected")), QByteArray("> OLHE O BA\xC3\x9A\n"));
        struct stat mode = {};
        QCOMPARE(::stat("001001000.txt", &mode), 0);
        // st_mode also holds the file type, so the mask 07777 keeps just the permission bits:
        // 0100640 becomes 0640.
        QCOMPARE(mode.st_mode & 07777, 0640u);
        // Nothing is left beside the files, and a second run has nothing to do.
        QCOMPARE(FolderEntries().size(), 7);
        // The arrow file is still an error in the second run, so the status would tell nothing
        // about the fix. The test looks for the word "rewritten" instead, which the "left as it
        // was" line does not contain.
        const auto again = RunTool(Check, {QStringLiteral("--fix")}, {}, dir.path());
        QVERIFY(!again.out.contains("rewritten"));
    }

    // A disk that fills up while the new text is written: the file stays as it was, nothing is left beside
    // it, and the tool says which file and why. RLIMIT_FSIZE stands in for the full disk.
    void fixOnAFullDisk() {
        ScratchDirectory dir;
        // The 4000 extra letters make the text far longer than the 1024 bytes allowed below, in
        // either encoding, so the rewriting has to fail before it is complete.
        const QByteArray big = Utf8Answer + QByteArray(4000, 'x') + "\r\n";
        ScratchDirectory::write(QStringLiteral("001001000.txt"), big.toStdString());
        const auto run = RunTool(Check, {QStringLiteral("--fix")}, {}, dir.path(), [](QProcess &process) {
            // The modifier runs in the child between fork and exec. The limit and the ignored
            // signal therefore reach the tool, which inherits both, but not this test process.
            process.setChildProcessModifier([] {
                // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write
                // fail with "File too large", so the tool gets to handle the error and report it.
                std::signal(SIGXFSZ, SIG_IGN);
                // The soft and the hard limit, both in bytes. They apply to the size of any file
                // the tool writes, so the original, which is only read, is not affected.
                const rlimit limit{1024, 1024};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        });
        QCOMPARE(run.err, BuiltInNote("kwirp-check") +
                              "kwirp-check: cannot rewrite \"001001000.txt\": File too large; it was left as "
                              "it was.\n");
        // Status 2 says that the tool could not do what was asked, as opposed to 1 for faults
        // found in the author's files.
        QCOMPARE(run.status, 2);
        QCOMPARE(ReadAll(QStringLiteral("001001000.txt")), big);
        // The whole list is compared, so a half-written temporary file would fail the test under
        // any name, hidden or not.
        QCOMPARE(FolderEntries(), QStringList{QStringLiteral("001001000.txt")});
    }

    // The process killed at the moment it would put the new file in the old one's place: the old file is
    // whole, and the new text waits beside it under a name no command gives.
    void fixKilledBeforeTheRename() {
#if defined(__x86_64__)
        // Under valgrind the tool runs inside valgrind's own process, whose system calls this cannot follow.
        if (const char *preload = std::getenv("LD_PRELOAD");
            preload != nullptr && std::strstr(preload, "vgpreload"))
            QSKIP("the tool runs under valgrind, whose system calls are not the tool's");
        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("001001000.txt"), Utf8Answer.toStdString());
        // Converted before the fork, so that the child has only system calls to make between fork
        // and exec.
        const QByteArray program = Check.toLocal8Bit();
        // The child inherits the current folder, the scratch folder, and so the tool needs no
        // folder argument.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        // This branch must not return, or a second copy of the test program would go on running
        // the tests. It ends in execl or in _exit. PTRACE_TRACEME makes the kernel stop the child
        // once exec succeeds, which is the stop the parent waits for first. If exec fails, the
        // exit with 127 is no stop, the loop below is skipped and "killed" stays false.
        if (child == 0) {
            ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            // The child shares the test's stdout and stderr, where the tool's own lines would mix
            // with the test report.
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(program.constData(), program.constData(), "--fix", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        bool killed = false;
        ::waitpid(child, &status, 0); // stopped at exec
        // PTRACE_SYSCALL lets the tool run until it next enters or leaves a system call, so each
        // round looks at one such stop. The loop ends when waitpid reports an exit or a death by
        // signal instead of a stop.
        while (WIFSTOPPED(status)) {
            // Filled afresh at each stop with the registers of the stopped child.
            user_regs_struct registers{};
            ::ptrace(PTRACE_GETREGS, child, nullptr, &registers);
            // On x86-64 Linux the number of the system call is kept in orig_rax; rax itself is
            // overwritten by the result.
            const auto call = static_cast<long>(registers.orig_rax);
            // The C library may carry out a rename by any of these three calls. The first stop
            // that shows one is on the way in, before the kernel has acted, so the kill lands with
            // the new file written and the old one still in place.
            if (call == SYS_rename || call == SYS_renameat || call == SYS_renameat2) {
                ::kill(child, SIGKILL);
                // Remembered because the loop ends in the same way when the tool finishes by
                // itself without a rename, and then the checks below would not be testing an
                // interrupted fix.
                killed = true;
            }
            ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
            ::waitpid(child, &status, 0);
        }
        QVERIFY2(killed, "the tool never came to rename");
        QCOMPARE(ReadAll(QStringLiteral("001001000.txt")), Utf8Answer);
        // Sorted by name, the original comes first, since its name is the beginning of the other
        // one's. entries[1] is therefore the new file.
        const QStringList entries = FolderEntries();
        QCOMPARE(entries.size(), 2);
        QVERIFY(entries[1].startsWith(QStringLiteral("001001000.txt.")));
        // The new text is already complete at the moment of the rename, so whichever of the two
        // files ends up under the real name, it is whole.
        QCOMPARE(ReadAll(entries[1]), Cp1252Answer);
        // Something follows ".txt" in the name, so no codes can be read from it and the leftover
        // cannot be taken for a response.
        QVERIFY(kwirp::ResponseFileCodes(entries[1].toStdString()).empty());
#else
        QSKIP("the system call is looked for by its x86-64 number");
#endif
    }

    void unreachableFolder_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QByteArray>("err");
        // Mode 0 lacks the execute bit, which a process needs to make a folder its working folder.
        QTest::newRow("cannot enter")
            << 0
            << QByteArray("kwirp-check: cannot enter the folder \"locked\": Permission "
                          "denied.\n");
        // Octal 0100 is the owner's execute bit alone: the folder can be entered, but listing its
        // names needs the read bit.
        QTest::newRow("cannot list") << 0100
                                     << QByteArray("kwirp-check: cannot list the files of the folder: "
                                                   "Permission denied.\n");
    }

    void unreachableFolder() {
        QFETCH(int, mode);
        QFETCH(QByteArray, err);
        if (::geteuid() == 0)
            QSKIP("no folder permission stops root");
        ScratchDirectory dir;
        QVERIFY(QDir().mkdir(QStringLiteral("locked")));
        QCOMPARE(::chmod("locked", static_cast<mode_t>(mode)), 0);
        // The result is kept and the permissions are given back before anything is compared. A
        // failing QCOMPARE returns at once and would otherwise leave a locked folder that cannot
        // be cleared away.
        const auto run = RunTool(Check, {QStringLiteral("locked")}, {}, dir.path());
        ::chmod("locked", 0700);
        // The whole of stderr is the one error line. The note about the built-in vocabulary,
        // expected in other runs without --vocabulary, does not appear here.
        QCOMPARE(run.err, err);
        QCOMPARE(run.status, 2);
    }

    // Every name the map lists is given by its example phrase, typed as the first phrase of a game.
    void mapExamplesGiveTheirNames_data() {
        QTest::addColumn<QStringList>("verbs");
        QTest::addColumn<QStringList>("nouns");
        QTest::newRow("shipped lists") << QStringList{":PEGAR:PEGUE:"} << QStringList{":MALA:"};
        // A mix of empty, repeated, lower-case and hyphenated entries, and one with a blank
        // inside. The row does not spell out which of them drop out: the test asks that whatever
        // the map does list can be typed and gives back the same codes.
        QTest::newRow("entries that give no code are left out")
            << QStringList{":pegar:", "ABRIR:ABRA:", ":PEGUE:", "", ":PEGUE:LEVE:", ":VER-MAIS:", ":LER:"}
            << QStringList{":A B:", ":MALA:", ":CAFÉ:CAFE:", ":MALA:", ":GUARDA-CHUVA:", ":CHAVE:"};
        // Empty entries give no name but keep their place in the count: 4097 of them put FIM at
        // entry 4098, which is 1002 in hex and so one digit longer than the usual three.
        QTest::newRow("codes of four hex digits")
            << QStringList(4097, QString()) + QStringList{":FIM:"} << QStringList{":X:"};
    }

    // A round trip: ReachableNames makes names and example phrases from the lists, and
    // ParsePhrase, given the same lists, must turn each example back into the name it stands for.
    void mapExamplesGiveTheirNames() {
        QFETCH(QStringList, verbs);
        QFETCH(QStringList, nouns);
        kwirp::Vocabulary verbList;
        kwirp::Vocabulary nounList;
        // The vocabulary holds one byte per character, so the entries leave UTF-16 here. Latin-1
        // will do, since the accented letter used, É, is C9 in Windows-1252 too.
        for (const QString &entry : verbs)
            verbList.push_back(entry.toLatin1().toStdString());
        for (const QString &entry : nouns)
            nounList.push_back(entry.toLatin1().toStdString());
        const kwirp::ReachableNames names(Lists(verbList, nounList));

        // Counted by hand while walking the rows, to be held against count() at the end.
        std::uint64_t rows = 0;
        // A failing check inside the lambda leaves only the lambda: forEach goes on to the next
        // row, and the test stays marked as failed.
        names.forEach([&](const kwirp::ReachableNames::Row &row) {
            ++rows;
            QVERIFY(names.reachable(row.codes));
            // The row for an unknown verb has a description in place of a phrase, "(any phrase
            // whose first word is not a verb)", so there is nothing to parse.
            if (row.codes.VerbCode == 0)
                return;
            // Cuts off the remark in brackets: "PEGAR-A MALA (as the first phrase, ...)" becomes
            // "PEGAR-A MALA". Without a remark find gives npos and substr takes the whole example.
            const std::string phrase = row.example.substr(0, row.example.find(" ("));
            // The 0 at the end says that no noun was named before, as in the first phrase of a
            // game. An example with a pronoun gives its listed name only under that condition.
            const kwirp::CommandCodes codes = kwirp::ParsePhrase(phrase, verbList, nounList, 0);
            QCOMPARE(bytes(kwirp::ResponseFileName(codes)), bytes(row.name));
            QCOMPARE(codes, row.codes);
        });
        // count() is the number of reachable names, so it has to agree with the rows forEach
        // visits, the unknown verb's row included.
        QCOMPARE(rows, names.count());
    }

    // An empty list of problems means that the name can be reached. Where looksLikeOne is false,
    // the list is not looked at.
    void nameProblems_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("looksLikeOne");
        QTest::addColumn<QByteArrayList>("problems");

        QTest::newRow("verb and noun") << QByteArray("001001000.txt") << true << QByteArrayList{};
        QTest::newRow("unknown verb") << QByteArray("000000000.txt") << true << QByteArrayList{};
        QTest::newRow("pronoun with no noun before it")
            << QByteArray("001000001.txt") << true << QByteArrayList{};
        // All six letters are hex digits, but three codes take at least nine.
        QTest::newRow("a word that only looks hex") << QByteArray("decade.txt") << false << QByteArrayList{};
        QTest::newRow("other files") << QByteArray("README.txt") << false << QByteArrayList{};
        // The digits are fine and reachable with the built-in lists, so the lack of .txt is the
        // only problem, and the advice can give the full name.
        QTest::newRow("no extension")
            << QByteArray("001001000") << true
            << QByteArrayList{
                   "the window never finds this name, since the name lacks .txt at its end; rename it "
                   "001001000.txt"};
        // The lower-case "a" is still read as a digit, so 00a is verb entry 10 and the check of
        // the codes goes on. The two faults of case share one message, and the unreachable code
        // follows as a second.
        QTest::newRow("lower-case digits and extension")
            << QByteArray("00a001000.Txt") << true
            << QByteArrayList{
                   "the window never finds this name, since it writes the hex digits A to F in capitals "
                   "and it looks for .txt in lower case, and file names are case-sensitive",
                   "no phrase gives this name: verb code 00A asks for verb entry 10, but the verb list "
                   "has 1 entry"};
        // Entries count from 1, so with a single noun code 001 is the last that exists. The verb
        // and the first noun are in range and bring no message.
        QTest::newRow("second noun past the end")
            << QByteArray("001001002.txt") << true
            << QByteArrayList{
                   "no phrase gives this name: second noun code 002 asks for noun entry 2, but the noun "
                   "list has 1 entry"};
        // Ten digits read as 4+3+3 (0001 is not how a code is written) or 3+4+3 or 3+3+4: none is reachable.
        QTest::newRow("a zero too many")
            << QByteArray("0001001000.txt") << true
            << QByteArrayList{
                   "no phrase gives this name, read as 000 100 1000: its verb code is 000, and after an "
                   "unknown verb no nouns are read, so the name is always 000000000.txt"};
        // However ten digits are split into three codes, one code has four digits. Here that one
        // is 0000, so no split is valid and there are no codes to judge.
        QTest::newRow("padding past three digits")
            << QByteArray("0000000000.txt") << true
            << QByteArrayList{
                   "its digits cannot be read as three codes, since a code of more than three digits never "
                   "starts with 0"};
    }

    void nameProblems() {
        QFETCH(QByteArray, name);
        QFETCH(bool, looksLikeOne);
        QFETCH(QByteArrayList, problems);
        QCOMPARE(kwirp::LooksLikeResponseFile(view(name)), looksLikeOne);
        // NameProblems is asked only about names taken for response files, so the test stops here
        // for the others.
        if (!looksLikeOne)
            return;
        // The built-in lists have one verb and one noun, which the "has 1 entry" messages in the
        // rows depend on.
        const kwirp::ReachableNames names(kwirp::BuiltInVocabulary());
        QByteArrayList found;
        for (const std::string &problem : kwirp::NameProblems(view(name), names))
            found << bytes(problem);
        QCOMPARE(found, problems);
    }

    // One line's grammar, read once for the runner and the checker: per line, what it is, what the runner
    // puts in the message line (null: nothing), and what the checker says of a file that holds just it.
    void scriptLines_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArrayList>("findings");

        const QByteArray noMessage =
            "f:1: warning: no msg line sets the message, so the player sees an empty message line";
        // A null array, meaning that the runner sets no message. It must not be written as
        // QByteArray(""), which stands for a message set to nothing.
        const QByteArray none;
        QTest::newRow("msg") << QByteArray("msg Ol\xE1") << QByteArray("msg") << QByteArray("msg")
                             << QByteArray("Ol\xE1") << QByteArrayList{};
        QTest::newRow("indented by blanks") << QByteArray("    msg Ol\xE1") << QByteArray("msg")
                                            << QByteArray("msg") << QByteArray("Ol\xE1") << QByteArrayList{};
        // Exactly one blank separates msg from its text; a second one already belongs to the
        // message.
        QTest::newRow("two blanks keep one") << QByteArray("msg  x") << QByteArray("msg") << QByteArray("msg")
                                             << QByteArray(" x") << QByteArrayList{};
        QTest::newRow("msg alone sets empty") << QByteArray("msg") << QByteArray("msg") << QByteArray("msg")
                                              << QByteArray("") << QByteArrayList{};
        QTest::newRow("msg and a blank sets empty")
            << QByteArray("msg ") << QByteArray("msg") << QByteArray("msg") << QByteArray("")
            << QByteArrayList{};
        QTest::newRow("inner and trailing blanks kept")
            << QByteArray("msg Voc\xEA  pegou   a mala.  ") << QByteArray("msg") << QByteArray("msg")
            << QByteArray("Voc\xEA  pegou   a mala.  ") << QByteArrayList{};
        QTest::newRow("tab in the argument kept")
            << QByteArray("msg a\tb\t") << QByteArray("msg") << QByteArray("msg") << QByteArray("a\tb\t")
            << QByteArrayList{};
        QTest::newRow("colon and slash inside the argument")
            << QByteArray("msg :/ ok") << QByteArray("msg") << QByteArray("msg") << QByteArray(":/ ok")
            << QByteArrayList{};

        QTest::newRow("empty") << QByteArray() << QByteArray("empty") << QByteArray() << none
                               << QByteArrayList{noMessage};
        QTest::newRow("blanks") << QByteArray("   ") << QByteArray("empty") << QByteArray() << none
                                << QByteArrayList{noMessage};
        QTest::newRow("slash comment") << QByteArray("// msg x") << QByteArray("comment") << QByteArray()
                                       << none << QByteArrayList{noMessage};
        QTest::newRow("colon comment after blanks") << QByteArray("  : msg y") << QByteArray("comment")
                                                    << QByteArray() << none << QByteArrayList{noMessage};
        QTest::newRow("bare colon") << QByteArray(":") << QByteArray("comment") << QByteArray() << none
                                    << QByteArrayList{noMessage};
        QTest::newRow("bare slash") << QByteArray("/") << QByteArray("comment") << QByteArray() << none
                                    << QByteArrayList{noMessage};
        // The comment sign needs no blank after it: the first character that is not a blank
        // decides, so this is a comment and not a misspelt msg.
        QTest::newRow("slash glued to msg") << QByteArray("/msg dois") << QByteArray("comment")
                                            << QByteArray() << none << QByteArrayList{noMessage};

        // A failed attempt at msg brings its own error and no second finding about the empty
        // message line, which is only its consequence. The rows for MSG, Msg and a glued msg
        // follow the same rule.
        QTest::newRow("indented by a tab")
            << QByteArray("\tmsg Ol\xE1") << QByteArray("unknown command") << QByteArray("\tmsg") << none
            << QByteArrayList{
                   "f:1: error: a tab before msg makes it part of the command word \"\\tmsg\", so the "
                   "line does nothing; indent with blanks only"};
        // The blank is skipped but the tab is not, so the command word starts at the tab, just as
        // in the row above.
        QTest::newRow("blank then tab")
            << QByteArray(" \tmsg Ol\xE1") << QByteArray("unknown command") << QByteArray("\tmsg") << none
            << QByteArrayList{
                   "f:1: error: a tab before msg makes it part of the command word \"\\tmsg\", so the "
                   "line does nothing; indent with blanks only"};
        // The script holds the single byte A0, while findings are written in UTF-8, where the same
        // character is C2 A0.
        QTest::newRow("non-breaking space before msg")
            << QByteArray("\xA0msg ok") << QByteArray("unknown command") << QByteArray("\xA0msg") << none
            << QByteArrayList{"f:1: error: a non-breaking space before msg makes it part of the command word "
                              "\"\xC2\xA0msg\", so the line does nothing; indent with blanks only"};
        // Runner and checker part ways on purpose here: to the runner the first tab is a command
        // word it does not know, while the checker treats the line as blank and reports only the
        // lack of a message.
        QTest::newRow("tabs only") << QByteArray("\t \t") << QByteArray("unknown command") << QByteArray("\t")
                                   << none << QByteArrayList{noMessage};
        QTest::newRow("MSG") << QByteArray("MSG Ol\xE1") << QByteArray("unknown command") << QByteArray("MSG")
                             << none
                             << QByteArrayList{
                                    "f:1: error: \"MSG\" is not a command: only msg in lower case is, "
                                    "so the line does nothing"};
        QTest::newRow("Msg") << QByteArray("Msg Ol\xE1") << QByteArray("unknown command") << QByteArray("Msg")
                             << none
                             << QByteArrayList{
                                    "f:1: error: \"Msg\" is not a command: only msg in lower case is, "
                                    "so the line does nothing"};
        // The command word runs up to the first blank. There is none, so it takes in the whole
        // line.
        QTest::newRow("msg glued to its text")
            << QByteArray("msgOl\xE1") << QByteArray("unknown command") << QByteArray("msgOl\xE1") << none
            << QByteArrayList{
                   "f:1: error: msg is glued to its text: \"msgOl\xC3\xA1\" is read as one command word, "
                   "so the line does nothing; put a blank after msg"};
        QTest::newRow("msg then a tab")
            << QByteArray("msg\tOl\xE1") << QByteArray("unknown command") << QByteArray("msg\tOl\xE1") << none
            << QByteArrayList{
                   "f:1: error: a tab after msg does not separate it from its text: \"msg\\tOl\xC3\xA1\" "
                   "is read as one command word, so the line does nothing; put a blank after msg"};
        // Only the first word is looked at, so the msg further on does not count. With no msg at
        // the start of the line, this is an ordinary unknown command, and the finding about the
        // empty message line comes as well.
        QTest::newRow("msg not first")
            << QByteArray("diga msg Ol\xE1") << QByteArray("unknown command") << QByteArray("diga") << none
            << QByteArrayList{
                   "f:1: warning: the line does nothing: \"diga\" is not a command (only msg is), and a "
                   "comment starts with / or :",
                   noMessage};
        QTest::newRow("unknown command")
            << QByteArray("som sino.wav") << QByteArray("unknown command") << QByteArray("som") << none
            << QByteArrayList{
                   "f:1: warning: the line does nothing: \"som\" is not a command (only msg is), and a "
                   "comment starts with / or :",
                   noMessage};
    }

    // Puts the same line through the line reader, the runner and the checker, so that the three
    // cannot drift apart in what they take for a command.
    void scriptLines() {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, kind);
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, message);
        QFETCH(QByteArrayList, findings);

        const kwirp::ScriptLine read = kwirp::ReadScriptLine(view(line));
        QCOMPARE(KindName(read.kind), kind);
        QCOMPARE(bytes(read.word), word);
        LatestMessage latest;
        kwirp::RunResponseScript({line.toStdString()}, latest);
        // QByteArray compares a null and an empty array as equal, so the QCOMPARE on the next line
        // alone could not tell "no message" from "an empty message".
        QCOMPARE(latest.message.isNull(), message.isNull());
        QCOMPARE(latest.message, message);
        QCOMPARE(
            Formatted(kwirp::CheckResponseText(view(line), static_cast<std::uintmax_t>(line.size()), "f")),
            findings);
    }

    // What the fixture folder does not show: the text rules at their edges, and text that must pass.
    void responseText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArrayList>("findings");

        // EA followed by a blank, and C3 followed by "O", are not valid UTF-8 sequences, so no
        // encoding error may come. The one finding is about the first of the two messages.
        QTest::newRow("Windows-1252 accents are not UTF-8")
            << QByteArray("msg Voc\xEA pegou a mala. Ela \xE9 pesada.\r\nmsg N\xC3O!\r\n")
            << QByteArrayList{
                   "f:1: warning: the msg on line 2 replaces this message, and only the last msg shows"};
        // The msg line comes first and is followed by comments, blank lines and a line of tabs.
        // None of them may replace the message or bring a finding.
        QTest::newRow("indented by blanks, comments, msg alone")
            << QByteArray("   msg ok\r\n// x\r\n: y\r\n/z\r\n\r\n   \r\n\t \t\r\n") << QByteArrayList{};
        QTest::newRow("msg alone empties the message on purpose") << QByteArray("msg\n") << QByteArrayList{};
        QTest::newRow("a non-breaking space before msg")
            << QByteArray("\xA0msg ok\r\n")
            << QByteArrayList{"f:1: error: a non-breaking space before msg makes it part of the command word "
                              "\"\xC2\xA0msg\", so the line does nothing; indent with blanks only"};
        QTest::newRow("NUL counted on the line where it stands, CR breaks included")
            << QByteArray("// a\rmsg b\r\n\0rest", 17)
            << QByteArrayList{
                   "f:3: error: a NUL byte ends the text here, and the 4 bytes after it are never read"};
        // Six letters and the NUL make the 7 bytes. With nothing after it, the NUL costs the
        // player nothing.
        QTest::newRow("a NUL as the very last byte hides nothing")
            << QByteArray("msg ok\0", 7) << QByteArrayList{};
        // The text is 4 + 511 × 8 + 4 = 4096 characters. The only finding is about the length of
        // the message on screen, none about text left unread.
        QTest::newRow("exactly 4,096 characters are all read")
            << QByteArray("msg ") + (QByteArray("xxxxxxx ").repeated(511) + "xxxx")
            << QByteArrayList{
                   "f:1: warning: the message takes 73 lines, and the message line shows 3: the player never "
                   "sees \"xxxxxxx xxxxxxx xxxxxxx xxxxxxx xxxxxxx ...\""};
        // Twenty times é in UTF-8, two bytes each. With the "a" in front the word has 41 bytes, so
        // a cut after 40 would split the last é.
        QByteArray accents;
        for (int i = 0; i < 20; ++i)
            accents += "\xC3\xA9";
        // Read as Windows-1252, the bytes C3 A9 of one é show as two characters. The quotation
        // holds 19 of them: "a" and 19 × 2 bytes make 39, which is why accents.left(38) stands on
        // the other side.
        QByteArray shownAccents;
        for (int i = 0; i < 19; ++i)
            shownAccents += "Ã©";
        QTest::newRow("a long UTF-8 word is cut between characters")
            << "msg a" + accents + "\r\n"
            << QByteArrayList{"f:1: error: this text is UTF-8, so the player sees \"a" + shownAccents +
                              "\" where \"a" + accents.left(38) +
                              "\" was meant; save the file as Windows-1252"};
        // The message line's edges, as the window wraps the message in its own font (tst_messagefit has the
        // window's word for it): three lines, the last 355.69 px wide of the 356, fit; one letter more does
        // not.
        QTest::newRow("a message that just fits") << "msg " + JustFits + "\r\n" << QByteArrayList{};
        QTest::newRow("a message that just does not fit")
            << "msg " + JustFits.chopped(1) + "m.\r\n"
            << QByteArrayList{
                   "f:1: warning: the message takes 4 lines, and the message line shows 3: the player "
                   "never sees \"Esperem.\""};
        // The first message would not fit, but the second replaces it before the player sees it. A
        // warning about its length would be noise, so only the replacement is reported.
        QTest::newRow("only the message shown is measured")
            << "msg " + JustFits + "m\r\nmsg Ok.\r\n"
            << QByteArrayList{
                   "f:1: warning: the msg on line 2 replaces this message, and only the last msg shows"};
        // The word is quoted up to its first 40 letters, with dots for the rest. A word this wide
        // cannot be wrapped, so the finding speaks of the right edge and not of the number of
        // lines.
        QTest::newRow("a word wider than the message line")
            << QByteArray("msg Diga PNEUMOULTRAMICROSCOPICOSSILICOVULCANOCONI\xD3TICOS\xCDSSIMOS!\r\n")
            << QByteArrayList{"f:1: warning: \"PNEUMOULTRAMICROSCOPICOSSILICOVULCANOCON...\" is wider "
                              "than the message line, which cuts it off at its right edge"};
        // Without the tab this message would bring the four-line warning of the row above. A text
        // with a control character gets no measurement and so no such finding.
        QTest::newRow("a control character is not measured") << "msg " + JustFits.chopped(1) + "m.\tx\r\n"
                                                             << QByteArrayList{};
        QTest::newRow("an empty file says nothing")
            << QByteArray()
            << QByteArrayList{
                   "f:1: warning: no msg line sets the message, so the player sees an empty message line"};
    }

    void responseText() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArrayList, findings);
        // The size passed along is that of the text itself, so the checker is told that it has the
        // whole file in hand.
        QCOMPARE(
            Formatted(kwirp::CheckResponseText(view(text), static_cast<std::uintmax_t>(text.size()), "f")),
            findings);
    }
};

// The guiless main sets up a QCoreApplication, so the tests need no display, those that measure
// messages included. The moc file below is needed because the Q_OBJECT class is defined in a
// source file, not in a header.
QTEST_GUILESS_MAIN(TestCheck)
#include "tst_check.moc"
