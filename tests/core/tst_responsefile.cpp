// Response files: the name the codes give, the existence test, and reading a file into script lines.
#include "filesources.h"
#include "responsefile.h"

#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstring>
#include <future>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::string_view_literals;
using kwirp::LoadOutcome;
using kwirp::test::bytes;
using kwirp::test::ScratchDirectory;
using kwirp::test::view;

namespace {

// Turns the lines into a list type that QCOMPARE can compare element by element, naming the first
// index that differs.
QByteArrayList toList(const std::vector<std::string> &lines) {
    QByteArrayList result;
    for (const std::string &line : lines)
        result << bytes(line);
    return result;
}

// One line with a byte outside ASCII. A load is expected to give back "msg Ol\xE1", with the byte
// unchanged and the line break gone.
const std::string_view SampleScript = "msg Ol\xE1\r\n";

// Every kind of directory entry a response file name may turn out to be. Symbolic links are followed.
void MakeEveryKindOfEntry() {
    ScratchDirectory::write(QStringLiteral("regular.txt"), SampleScript);
    // A failing check returns from this helper alone, not from the test that called it, so the
    // caller has to ask whether the test has failed. The names are relative, so a ScratchDirectory
    // must already be in place.
    QVERIFY(QDir().mkdir(QStringLiteral("directory.txt")));
    QVERIFY(QDir().mkdir(QStringLiteral("sub")));
    ScratchDirectory::write(QStringLiteral("sub/001001000.txt"), SampleScript);
    QCOMPARE(::mkfifo("fifo.txt", 0600), 0);
    QCOMPARE(::symlink("regular.txt", "link-regular.txt"), 0);
    QCOMPARE(::symlink("link-regular.txt", "link-link.txt"), 0);
    // A link stores its target as plain text and creating it does not check that the target
    // exists, so a dangling link can be made directly.
    QCOMPARE(::symlink("missing.txt", "link-dangling.txt"), 0);
    QCOMPARE(::symlink("directory.txt", "link-directory.txt"), 0);
    QCOMPARE(::symlink("fifo.txt", "link-fifo.txt"), 0);
    QCOMPARE(::symlink("/dev/null", "link-null.txt"), 0);
    QCOMPARE(::symlink("/dev/zero", "link-zero.txt"), 0);

    // It is bind that creates the directory entry. The entry outlives the descriptor, so the
    // socket can be closed at once and still be found by name.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(sock >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path is a short fixed array. A relative name fits in it however long the path of the
    // scratch directory is.
    std::strcpy(address.sun_path, "socket.txt");
    // The result is kept and checked only after the close, since a failing QCOMPARE would return
    // with the descriptor still open.
    const int bound = ::bind(sock, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::close(sock);
    QCOMPARE(bound, 0);
}

// A FIFO without a writer makes a blocking open wait for ever. Should the load wait, this frees it by
// opening the other end, so that the test fails instead of hanging.
kwirp::LoadedScript LoadWithoutHanging(const std::string &name, std::size_t capacity, bool &waited) {
    // The async policy forces a separate thread. A deferred task would not start during wait_for
    // and would then block in get. Capturing the name by reference is sound because get below ends
    // the task before this function returns.
    auto pending =
        std::async(std::launch::async, [&name, capacity] { return kwirp::LoadResponseFile(name, capacity); });
    // Ten seconds is only the upper limit: wait_for returns as soon as the load is done.
    waited = pending.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (waited) {
        // With O_NONBLOCK, opening a FIFO for writing succeeds if a reader is waiting and fails at
        // once if there is none, so this thread cannot get stuck itself. Closing the writer then
        // lets the reader see the end of the file.
        const int writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    return pending.get();
}

} // namespace

// Tests that write files first make a ScratchDirectory, which becomes the current directory. That
// is why so many of them can use the same name, 001001000.txt, without meeting each other's files.
class TestResponseFile : public QObject {
    Q_OBJECT

  private slots:
    void responseFileName_data();
    void responseFileName();
    void responseFileCodes_data();
    void responseFileCodes();

    void splitScriptLines_data();
    void splitScriptLines();

    void entryKinds_data();
    void entryKinds();
    void namesResolveInTheCurrentDirectory();
    void unreadableFileCannotBeOpened();

    void load_data();
    void load();
    void filesInMemory();
    void loadAtDefaultCapacity();
    void loadKeepsTheLatestContent();
    void loadReadsPastTheSizeTheFileReported();
};

// Each code is written in upper-case hexadecimal, padded with zeros to at least three digits, in
// the order verb, first noun, second noun.
void TestResponseFile::responseFileName_data() {
    QTest::addColumn<int>("verb");
    QTest::addColumn<int>("noun1");
    QTest::addColumn<int>("noun2");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("PEGUE A MALA") << 1 << 1 << 0 << QByteArray("001001000.txt");
    QTest::newRow("no known verb") << 0 << 0 << 0 << QByteArray("000000000.txt");
    QTest::newRow("verb only") << 1 << 0 << 0 << QByteArray("001000000.txt");
    QTest::newRow("both nouns") << 2 << 3 << 4 << QByteArray("002003004.txt");
    QTest::newRow("upper-case hexadecimal") << 10 << 11 << 15 << QByteArray("00A00B00F.txt");
    // 16 is 10, 171 is AB and 255 is FF in hexadecimal, so the padded parts are 010, 0AB and 0FF.
    QTest::newRow("two digits") << 16 << 171 << 255 << QByteArray("0100AB0FF.txt");
    QTest::newRow("three digits") << 256 << 2748 << 4095 << QByteArray("100ABCFFF.txt");
    // Three digits are a minimum width, not a limit: 4096 is 1000 in hexadecimal and is written
    // whole, giving 001, 1000 and 000.
    QTest::newRow("four digits in the middle") << 1 << 4096 << 0 << QByteArray("0011000000.txt");
    QTest::newRow("four digits at the end") << 0 << 0 << 65535 << QByteArray("000000FFFF.txt");
    QTest::newRow("mixed widths") << 1 << 255 << 4096 << QByteArray("0010FF1000.txt");
    QTest::newRow("largest code") << INT_MAX << 0 << INT_MAX << QByteArray("7FFFFFFF0007FFFFFFF.txt");
}

void TestResponseFile::responseFileName() {
    QFETCH(int, verb);
    QFETCH(int, noun1);
    QFETCH(int, noun2);
    QFETCH(QByteArray, name);
    QCOMPARE(bytes(kwirp::ResponseFileName(kwirp::CommandCodes{verb, noun1, noun2})), name);
    // And back: the codes are among the readings of the name.
    const std::vector<kwirp::CommandCodes> readings = kwirp::ResponseFileCodes(view(name));
    // Finding the codes among the readings is enough, because a name longer than nine digits may
    // be cut in more than one way.
    QVERIFY(std::find(readings.begin(), readings.end(), kwirp::CommandCodes{verb, noun1, noun2}) !=
            readings.end());
}

// Names that ResponseFileName never writes have no reading; a name whose codes could be cut more ways than
// one has each of them.
void TestResponseFile::responseFileCodes_data() {
    // Readings are written as decimal text, "verb noun1 noun2", so that a failed comparison shows
    // them plainly.
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArrayList>("readings");

    QTest::newRow("nine digits") << QByteArray("00A001000.txt") << QByteArrayList{"10 1 0"};
    QTest::newRow("lower-case digit") << QByteArray("00a001000.txt") << QByteArrayList{};
    QTest::newRow("extension in capitals") << QByteArray("001001000.TXT") << QByteArrayList{};
    QTest::newRow("no extension") << QByteArray("001001000") << QByteArrayList{};
    QTest::newRow("eight digits") << QByteArray("00100100.txt") << QByteArrayList{};
    // Ten digits mean one code of four digits and two of three. Each way to cut this name gives a
    // four-digit code starting with 0, which the writer would have padded to three digits only.
    QTest::newRow("a long code never starts with 0") << QByteArray("0100000000.txt") << QByteArrayList{};
    // Only the cut 001, 1000, 000 holds, since the other two would give the four-digit codes 0011
    // or 0000.
    QTest::newRow("ten digits, one way") << QByteArray("0011000000.txt") << QByteArrayList{"1 4096 0"};
    // The four-digit code may stand in any of the three places: 1111 is 4369 and 111 is 273 in
    // hexadecimal.
    QTest::newRow("ten digits, three ways")
        << QByteArray("1111111111.txt") << QByteArrayList{"4369 273 273", "273 4369 273", "273 273 4369"};
    // The one cut without a zero-led long code is 80000000, 000, 000, and its first part is
    // INT_MAX plus one.
    QTest::newRow("past the largest code") << QByteArray("80000000000000.txt") << QByteArrayList{};
    QTest::newRow("not a digit") << QByteArray("001-01000.txt") << QByteArrayList{};
}

void TestResponseFile::responseFileCodes() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArrayList, readings);
    QByteArrayList read;
    for (const kwirp::CommandCodes &codes : kwirp::ResponseFileCodes(view(name)))
        read << QByteArray::number(codes.VerbCode) + ' ' + QByteArray::number(codes.Noun1Code) + ' ' +
                    QByteArray::number(codes.Noun2Code);
    // Both lists are sorted because the order of the readings is not part of what is checked.
    std::sort(read.begin(), read.end());
    std::sort(readings.begin(), readings.end());
    QCOMPARE(read, readings);
}

// A break ends a line rather than standing between two, so text that ends in a break has no extra
// empty line after it. CR directly followed by LF counts as one break.
void TestResponseFile::splitScriptLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("lines");

    QTest::newRow("empty text has no lines") << QByteArray() << QByteArrayList{};
    QTest::newRow("one line without a break") << QByteArray("msg x") << QByteArrayList{"msg x"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArrayList{"a", "b"};
    QTest::newRow("lone LF") << QByteArray("a\nb") << QByteArrayList{"a", "b"};
    QTest::newRow("mixed breaks") << QByteArray("a\r\nb\rc\nd") << QByteArrayList{"a", "b", "c", "d"};
    // Only CR before LF makes a pair. In the other order these are two breaks, with an empty line
    // between them.
    QTest::newRow("LF CR encloses an empty line") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    // The first CR ends "a", and the CR LF pair after it ends an empty line.
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("two LFs") << QByteArray("a\n\nb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("final CR LF adds no line") << QByteArray("a\r\n") << QByteArrayList{"a"};
    QTest::newRow("final CR adds no line") << QByteArray("a\r") << QByteArrayList{"a"};
    QTest::newRow("final LF adds no line") << QByteArray("a\n") << QByteArrayList{"a"};
    // LF ends "a" and CR ends an empty line, so two lines come out although nothing follows.
    QTest::newRow("final LF CR") << QByteArray("a\n\r") << QByteArrayList{"a", ""};
    QTest::newRow("final two breaks") << QByteArray("a\r\n\r\n") << QByteArrayList{"a", ""};
    QTest::newRow("a single break") << QByteArray("\r\n") << QByteArrayList{""};
    QTest::newRow("only line breaks") << QByteArray("\r\n\r\n") << QByteArrayList{"", ""};
    QTest::newRow("leading empty line") << QByteArray("\nmsg x") << QByteArrayList{"", "msg x"};
    QTest::newRow("tabs and trailing blanks kept")
        << QByteArray("\tmsg a  \t\r\n  msg b  ") << QByteArrayList{"\tmsg a  \t", "  msg b  "};
    // Only CR and LF break lines; other separators of other encodings are plain bytes here.
    QTest::newRow("vertical tab, form feed and 0x85 are not breaks") << QByteArray("a\vb\fc\x85"
                                                                                   "d")
                                                                     << QByteArrayList{"a\vb\fc\x85"
                                                                                       "d"};
    QTest::newRow("Windows-1252 bytes kept")
        << QByteArray("msg Ol\xE1\r\nmsg \xC7\xC3") << QByteArrayList{"msg Ol\xE1", "msg \xC7\xC3"};
    // The sv suffix keeps the length of the literal, NUL included. A QByteArray made from a plain
    // literal would stop at the NUL, and the row would not test it.
    QTest::newRow("text ends at the first NUL")
        << bytes("msg Ol\xE1\0msg depois\r\n"sv) << QByteArrayList{"msg Ol\xE1"};
    // The line before the NUL counts although no break ends it, and the break after the NUL is not
    // seen.
    QTest::newRow("NUL after a break") << bytes("a\nb\0\nc"sv) << QByteArrayList{"a", "b"};
    // The text ends just after a break, so no empty line is added, as with a final LF.
    QTest::newRow("NUL right after a break") << bytes("a\n\0b"sv) << QByteArrayList{"a"};
    QTest::newRow("NUL first") << bytes("\0msg x"sv) << QByteArrayList{};
}

void TestResponseFile::splitScriptLines() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);
    QCOMPARE(toList(kwirp::SplitScriptLines(view(text))), lines);
}

// In every row the existence test and the load agree. The outcome says more than they do: it tells
// a name with nothing behind it from an entry of the wrong kind.
void TestResponseFile::entryKinds_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<LoadOutcome>("outcome");

    QTest::newRow("regular file") << QByteArray("regular.txt") << true << true << LoadOutcome::Loaded;
    QTest::newRow("file in a subfolder")
        << QByteArray("sub/001001000.txt") << true << true << LoadOutcome::Loaded;
    // This name exists in the folder "sub" alone, so the row also shows that subfolders are not
    // searched.
    QTest::newRow("missing") << QByteArray("001001000.txt") << false << false << LoadOutcome::Missing;
    QTest::newRow("missing folder") << QByteArray("nada/001001000.txt") << false << false
                                    << LoadOutcome::Missing;
    QTest::newRow("directory") << QByteArray("directory.txt") << false << false
                               << LoadOutcome::NotRegularFile;
    QTest::newRow("FIFO without a writer")
        << QByteArray("fifo.txt") << false << false << LoadOutcome::NotRegularFile;
    QTest::newRow("socket") << QByteArray("socket.txt") << false << false << LoadOutcome::NotRegularFile;
    QTest::newRow("link to a regular file")
        << QByteArray("link-regular.txt") << true << true << LoadOutcome::Loaded;
    QTest::newRow("link to a link to a regular file")
        << QByteArray("link-link.txt") << true << true << LoadOutcome::Loaded;
    // The link itself is there, but following it leads to nothing, so it counts as missing and not
    // as an entry of the wrong kind.
    QTest::newRow("dangling link") << QByteArray("link-dangling.txt") << false << false
                                   << LoadOutcome::Missing;
    QTest::newRow("link to a directory")
        << QByteArray("link-directory.txt") << false << false << LoadOutcome::NotRegularFile;
    QTest::newRow("link to a FIFO") << QByteArray("link-fifo.txt") << false << false
                                    << LoadOutcome::NotRegularFile;
    QTest::newRow("link to /dev/null")
        << QByteArray("link-null.txt") << false << false << LoadOutcome::NotRegularFile;
    // An endless device would otherwise fill the view.
    QTest::newRow("link to /dev/zero")
        << QByteArray("link-zero.txt") << false << false << LoadOutcome::NotRegularFile;
}

void TestResponseFile::entryKinds() {
    QFETCH(QByteArray, name);
    QFETCH(bool, exists);
    QFETCH(bool, loads);
    QFETCH(LoadOutcome, outcome);

    ScratchDirectory scratch;
    MakeEveryKindOfEntry();
    // Without this the test would go on with some entries not made and report failures that hide
    // the real one.
    if (QTest::currentTestFailed())
        return;

    const std::string fileName(view(name));
    QCOMPARE(kwirp::ResponseFileExists(fileName), exists);

    // The load refuses what the existence test refuses, since the entry may change in between.
    bool waited = false;
    // Every kind goes through the guarded load, so a load that blocks on a FIFO is reported as a
    // failure below.
    const kwirp::LoadedScript script = LoadWithoutHanging(fileName, kwirp::ScriptViewCapacity, waited);
    QVERIFY2(!waited, "the load waited for a writer");
    QCOMPARE(script.outcome, outcome);
    if (loads) {
        QCOMPARE(bytes(script.error()), QByteArray());
        QCOMPARE(toList(script.lines), QByteArrayList{"msg Ol\xE1"});
    } else {
        // The message is the same whether the entry is missing or is not a regular file, so only
        // the outcome tells the two apart.
        QCOMPARE(bytes(script.error()), "Cannot open file " + name);
        QVERIFY(script.lines.empty());
    }
}

void TestResponseFile::namesResolveInTheCurrentDirectory() {
    ScratchDirectory outer;
    ScratchDirectory::write(QStringLiteral("001001000.txt"), SampleScript);
    QVERIFY(kwirp::ResponseFileExists("001001000.txt"));
    {
        // A second scratch directory takes over as the current one, and the end of its scope
        // brings the outer one back. The same name is therefore found, not found, and found again.
        ScratchDirectory inner;
        QVERIFY(!kwirp::ResponseFileExists("001001000.txt"));
        QCOMPARE(bytes(kwirp::LoadResponseFile("001001000.txt").error()),
                 QByteArray("Cannot open file 001001000.txt"));
    }
    QVERIFY(kwirp::ResponseFileExists("001001000.txt"));
    QCOMPARE(bytes(kwirp::LoadResponseFile("001001000.txt").error()), QByteArray());
}

void TestResponseFile::unreadableFileCannotBeOpened() {
    if (::geteuid() == 0)
        QSKIP("the superuser reads files whatever their permissions say");
    ScratchDirectory scratch;
    ScratchDirectory::write(QStringLiteral("001001000.txt"), SampleScript);
    // Mode 0 takes the read permission from the owner too. Looking the name up needs permission on
    // the folder, not on the file, so the file still exists for the test below while opening it
    // fails with EACCES.
    QCOMPARE(::chmod("001001000.txt", 0), 0);
    QVERIFY(kwirp::ResponseFileExists("001001000.txt"));
    const kwirp::LoadedScript script = kwirp::LoadResponseFile("001001000.txt");
    QCOMPARE(bytes(script.error()), QByteArray("Cannot open file 001001000.txt"));
    QVERIFY(script.lines.empty());
    QCOMPARE(script.outcome, LoadOutcome::Unreadable);
    QCOMPARE(script.systemError, EACCES);
}

// The capacity is a quint64 so that the column has one fixed type on every platform. The test
// converts it to std::size_t for the calls.
void TestResponseFile::load_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<quint64>("capacity");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArray>("error");

    const quint64 full = kwirp::ScriptViewCapacity;
    const QByteArray exceeds("Text exceeds memo capacity");
    // Ten digits, two bytes of line break and four letters make exactly 16 bytes.
    const QByteArray sixteen("0123456789\r\nABCD");
    const QByteArrayList sixteenLines{"0123456789", "ABCD"};

    QTest::newRow("lines as split") << QByteArray("msg Ol\xE1\r\n// nota\nmsg x\r") << full
                                    << QByteArrayList{"msg Ol\xE1", "// nota", "msg x"} << QByteArray();
    QTest::newRow("empty file") << QByteArray() << full << QByteArrayList{} << QByteArray();
    QTest::newRow("line breaks only")
        << QByteArray("\r\n\r\n") << full << QByteArrayList{"", ""} << QByteArray();
    QTest::newRow("text ends at the first NUL")
        << bytes("msg Ol\xE1\0msg depois\r\n"sv) << full << QByteArrayList{"msg Ol\xE1"} << QByteArray();
    QTest::newRow("NUL first") << bytes("\0msg x"sv) << full << QByteArrayList{} << QByteArray();

    QTest::newRow("exactly at capacity") << sixteen << quint64{16} << sixteenLines << QByteArray();
    QTest::newRow("one byte over capacity") << sixteen + "E" << quint64{16} << QByteArrayList{} << exceeds;
    // The final break would add no line, but it is still a byte of text, the 17th, and so the load
    // is refused whole.
    QTest::newRow("a final line break over capacity") << sixteen + "\n"
                                                      << quint64{16} << QByteArrayList{} << exceeds;
    QTest::newRow("far over capacity")
        << QByteArray(100000, 'x') << quint64{16} << QByteArrayList{} << exceeds;
    QTest::newRow("empty file, no capacity")
        << QByteArray() << quint64{0} << QByteArrayList{} << QByteArray();
    QTest::newRow("one byte, no capacity") << QByteArray("x") << quint64{0} << QByteArrayList{} << exceeds;
    // Only the text before the NUL has to fit.
    QTest::newRow("NUL before capacity, megabytes after")
        << QByteArray("abc\0", 4) + QByteArray(3 << 20, 'x') << quint64{16} << QByteArrayList{"abc"}
        << QByteArray();
    // The NUL is the 17th byte, just after 16 bytes of text. The load has to look one byte past
    // the capacity before it can tell that the text fits.
    QTest::newRow("NUL right after a full view") << sixteen + QByteArray(1, '\0') + QByteArray(1000, 'x')
                                                 << quint64{16} << sixteenLines << QByteArray();
    // Here 17 bytes stand before the NUL, one more than fits, so the NUL comes too late to help.
    QTest::newRow("NUL one byte past a full view")
        << sixteen + "E" + QByteArray(1, '\0') << quint64{16} << QByteArrayList{} << exceeds;
}

// The same bytes, from a folder and from memory (the page's files), come to the same load.
void TestResponseFile::load() {
    QFETCH(QByteArray, content);
    QFETCH(quint64, capacity);
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArray, error);

    ScratchDirectory scratch;
    ScratchDirectory::write(QStringLiteral("001001000.txt"), view(content));
    const kwirp::LoadedScript script =
        kwirp::LoadResponseFile("001001000.txt", static_cast<std::size_t>(capacity));
    QCOMPARE(bytes(script.error()), error);
    QCOMPARE(toList(script.lines), lines);
    // The flag is set only for a load that succeeded. Text refused for its size leaves it false
    // even where a NUL follows further on.
    QCOMPARE(script.endsAtNul, error.isEmpty() && content.contains('\0'));

    // Files in memory take their capacity once, when the store is made, while a load from a folder
    // takes it with each call.
    kwirp::FilesInMemory memory(static_cast<std::size_t>(capacity));
    memory.set("001001000.txt", content.toStdString());
    QVERIFY(memory.exists("001001000.txt"));
    const kwirp::LoadedScript held = memory.load("001001000.txt");
    // Outcome, text, flag and size are compared with the load from the folder and not with fixed
    // values, so the two sources cannot drift apart unnoticed.
    QCOMPARE(held.outcome, script.outcome);
    QCOMPARE(bytes(held.error()), error);
    QCOMPARE(toList(held.lines), lines);
    QCOMPARE(bytes(held.text), bytes(script.text));
    QCOMPARE(held.endsAtNul, script.endsAtNul);
    QCOMPARE(held.fileSize, script.fileSize);
    QCOMPARE(held.systemError, 0);
}

// Files in memory change between any two loads, as an author's folder does; a name not held is missing, as a
// file that is not in the folder, and says so in the same words.
void TestResponseFile::filesInMemory() {
    kwirp::FilesInMemory files;
    QVERIFY(!files.exists("001001000.txt"));
    const kwirp::LoadedScript none = files.load("001001000.txt");
    QCOMPARE(none.outcome, LoadOutcome::Missing);
    // No system call fails here, yet the error number is the one a missing file on disk would
    // give.
    QCOMPARE(none.systemError, ENOENT);
    // A fresh scratch directory does not hold the name either, so the load from disk gives the
    // message for a missing file to compare with.
    ScratchDirectory scratch;
    QCOMPARE(bytes(none.error()), bytes(kwirp::LoadResponseFile("001001000.txt").error()));

    files.set("001001000.txt", "msg um\n");
    QCOMPARE(toList(files.load("001001000.txt").lines), QByteArrayList{"msg um"});
    // Setting a name that is already held replaces its content, and the next load sees the new
    // text.
    files.set("001001000.txt", "msg dois\n");
    QCOMPARE(toList(files.load("001001000.txt").lines), QByteArrayList{"msg dois"});
    // Names are matched exactly: another case of letters in the extension is another file.
    QVERIFY(!files.exists("001001000.TXT"));
    QVERIFY(!files.exists("001000000.txt"));
    QVERIFY(files.remove("001001000.txt"));
    // remove tells whether the name was held, so a second call for the same name returns false.
    QVERIFY(!files.remove("001001000.txt"));
    QVERIFY(!files.exists("001001000.txt"));
    QCOMPARE(files.load("001001000.txt").outcome, LoadOutcome::Missing);
    // A store made without a capacity uses the default one. Content that is too large is accepted
    // by set and refused by load.
    files.set("001001000.txt", std::string(kwirp::ScriptViewCapacity + 1, 'x'));
    QCOMPARE(bytes(files.load("001001000.txt").error()), QByteArray("Text exceeds memo capacity"));
}

void TestResponseFile::loadAtDefaultCapacity() {
    // Eight-byte lines fill the view exactly.
    static_assert(kwirp::ScriptViewCapacity % 8 == 0);
    std::string full;
    full.reserve(kwirp::ScriptViewCapacity + 1);
    // Every turn adds seven letters and a break. With a capacity that is a multiple of 8 the loop
    // stops exactly at it, and the number of lines is the capacity divided by 8.
    while (full.size() < kwirp::ScriptViewCapacity)
        full += "abcdefg\n";

    ScratchDirectory scratch;
    ScratchDirectory::write(QStringLiteral("full.txt"), full);
    // One byte more than the view holds, the smallest file that must be refused.
    ScratchDirectory::write(QStringLiteral("over.txt"), full + "h");

    const kwirp::LoadedScript fits = kwirp::LoadResponseFile("full.txt");
    QCOMPARE(bytes(fits.error()), QByteArray());
    QCOMPARE(fits.lines.size(), kwirp::ScriptViewCapacity / 8);
    QCOMPARE(bytes(fits.lines.front()), QByteArray("abcdefg"));
    QCOMPARE(bytes(fits.lines.back()), QByteArray("abcdefg"));

    const kwirp::LoadedScript over = kwirp::LoadResponseFile("over.txt");
    QCOMPARE(bytes(over.error()), QByteArray("Text exceeds memo capacity"));
    QVERIFY(over.lines.empty());
}

void TestResponseFile::loadKeepsTheLatestContent() {
    // Nothing is cached between commands: an author may edit a response file while the game runs.
    ScratchDirectory scratch;
    // The new text is longer than the old one, so neither the old content nor the old size may be
    // reused by the second load.
    ScratchDirectory::write(QStringLiteral("001001000.txt"), "msg um\n");
    QCOMPARE(toList(kwirp::LoadResponseFile("001001000.txt").lines), QByteArrayList{"msg um"});
    ScratchDirectory::write(QStringLiteral("001001000.txt"), "msg dois\n");
    QCOMPARE(toList(kwirp::LoadResponseFile("001001000.txt").lines), QByteArrayList{"msg dois"});
}

void TestResponseFile::loadReadsPastTheSizeTheFileReported() {
    // The first read is sized by what the file reported when opened. Files in /proc are regular files that
    // report a size of 0 and still hold text: all of it must be read, and it must still meet the capacity.
    if (!QFileInfo::exists(QStringLiteral("/proc/self/status")))
        QSKIP("no /proc here");
    const kwirp::LoadedScript whole = kwirp::LoadResponseFile("/proc/self/status");
    QCOMPARE(bytes(whole.error()), QByteArray());
    QVERIFY2(whole.lines.size() > 10, "only the start of the text was read");
    // The first and last fields are checked by name, which shows that the text was read from its
    // start to its end.
    QVERIFY(whole.lines.front().starts_with("Name:"));
    QVERIFY(whole.lines.back().starts_with("nonvoluntary_ctxt_switches:"));

    // The limit has to apply to the bytes actually read, since the reported size of 0 would pass
    // any capacity.
    const kwirp::LoadedScript over = kwirp::LoadResponseFile("/proc/self/status", 16);
    QCOMPARE(bytes(over.error()), QByteArray("Text exceeds memo capacity"));
}

// Runs the tests without creating an application object. The generated moc file is included after
// it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(TestResponseFile)
#include "tst_responsefile.moc"
