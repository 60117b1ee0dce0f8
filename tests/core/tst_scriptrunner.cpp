// The response script runner: which lines are skipped, and what msg puts in the message line.
#include "responsefile.h"
#include "scriptrunner.h"

#include "testfiles.h"

#include <QTest>

#include <string>
#include <string_view>
#include <vector>

using namespace std::string_view_literals;
using kwirp::test::bytes;
using kwirp::test::ScratchDirectory;

namespace {

// Keeps every text the script puts in the message line, in order.
class RecordingMessageLine final : public kwirp::MessageLine {
  public:
    // emplace_back builds a std::string from the view, so the recorded text stays readable after
    // the runner has dropped the line it came from.
    void setMessage(std::string_view text) override { messages.emplace_back(text); }

    std::vector<std::string> messages;
};

// Passes the size along with the pointer, so a NUL inside a line is copied like any other byte
// instead of ending the string there.
std::vector<std::string> toLines(const QByteArrayList &list) {
    std::vector<std::string> lines;
    for (const QByteArray &line : list)
        lines.emplace_back(line.constData(), static_cast<std::size_t>(line.size()));
    return lines;
}

// A line of `length` characters whose every position can be told from its neighbours, so a cut one
// character off shows.
std::string Patterned(const std::string &start, std::size_t length) {
    std::string line = start;
    // The letter depends on the position in the whole line, not on the count of letters added:
    // after "msg " the filler starts at index 4 with 'e'. A start already as long as length comes
    // back unchanged.
    for (std::size_t i = line.size(); i < length; ++i)
        line += static_cast<char>('a' + i % 26);
    return line;
}

} // namespace

// Tests the runner at three levels: a list of lines, a single line, and a file that is written,
// loaded and then run. RecordingMessageLine stands in for the window at each level, so the tests
// need no user interface.
class TestScriptRunner : public QObject {
    Q_OBJECT

  private slots:
    // QTest pairs the slots by name: the one ending in _data fills a table, and its partner runs
    // once for each row, reading the columns with QFETCH. Renaming one without the other breaks
    // the pair.
    void runScript_data();
    void runScript();
    void everyLineGoesOnWithTheNext_data();
    void everyLineGoesOnWithTheNext();
    void runLoadedFile_data();
    void runLoadedFile();
};

void TestScriptRunner::runScript_data() {
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("message");

    // Where set is false the message column is only a filler; runScript does not compare it.
    QTest::newRow("no lines") << QByteArrayList{} << false << QByteArray();
    // What each single line does is in tst_check's table of lines, beside what kwirp-check says of it.
    QTest::newRow("the second msg wins")
        << QByteArrayList{"msg um", "msg dois"} << true << QByteArray("dois");
    // Setting an empty message differs from setting none: here set is true and the text is empty,
    // so "msg" alone replaces "um".
    QTest::newRow("a later empty msg wins") << QByteArrayList{"msg um", "msg"} << true << QByteArray();
    // Commands are matched with their case: "MSG" is unknown, sets nothing and leaves the earlier
    // message standing.
    QTest::newRow("unknown command after msg")
        << QByteArrayList{"msg um", "MSG dois"} << true << QByteArray("um");
    QByteArrayList thousand;
    for (int i = 1; i <= 1000; ++i)
        thousand << "msg " + QByteArray::number(i);
    QTest::newRow("a thousand msg lines") << thousand << true << QByteArray("1000");

    // A single '/' or ':' at the start is enough to make a comment, so "/msg dois" and ":msg tres"
    // must not replace "um".
    QTest::newRow("comment lines anywhere")
        << QByteArrayList{"// comentario", "msg um", ": nota", "/msg dois", ":msg tres"} << true
        << QByteArray("um");
    QTest::newRow("comment after blanks")
        << QByteArrayList{"   // msg x", "  : msg y"} << false << QByteArray();
    QTest::newRow("bare colon and slash") << QByteArrayList{":", "/"} << false << QByteArray();
    QTest::newRow("blank line skipped, next runs")
        << QByteArrayList{"   ", "msg depois"} << true << QByteArray("depois");
    QTest::newRow("empty line skipped, next runs")
        << QByteArrayList{"", "msg depois"} << true << QByteArray("depois");
    QTest::newRow("blank line after msg")
        << QByteArrayList{"msg antes", "    "} << true << QByteArray("antes");
    // The tab in "\tmsg y" is not skipped as a blank would be, so that line sets nothing, just
    // like the unknown "foo".
    QTest::newRow("lines that set nothing, between")
        << QByteArrayList{"msg um", "", "// x", "\tmsg y", "msg dois", "foo"} << true << QByteArray("dois");

    // The runner reads a line as its first MaxScriptLineLength characters.
    const std::size_t max = kwirp::MaxScriptLineLength;
    // The message starts after the four characters of "msg ", so of the first max characters max -
    // 4 are left for it; the other 1000 are lost.
    const std::string longLine = Patterned("msg ", max + 1000);
    QTest::newRow("long line cut") << QByteArrayList{bytes(longLine)} << true
                                   << bytes(longLine.substr(4, max - 4));
    const std::string exact = Patterned("msg ", max);
    QTest::newRow("line of exactly the limit")
        << QByteArrayList{bytes(exact)} << true << bytes(exact.substr(4));
    // Together with the row before, this pins the boundary: at max characters nothing is lost, at
    // max + 1 exactly the last one is.
    const std::string oneOver = Patterned("msg ", max + 1);
    QTest::newRow("line one over the limit")
        << QByteArrayList{bytes(oneOver)} << true << bytes(oneOver.substr(4, max - 4));
    // Six blanks and "msg " take 10 characters of the limit, so the message keeps max - 10.
    // Counting from the first non-blank would let six more through.
    const std::string indented = Patterned("      msg ", max + 10);
    QTest::newRow("indentation counts towards the limit")
        << QByteArrayList{bytes(indented)} << true << bytes(indented.substr(10, max - 10));
    // The first max characters are all blanks, so what is read counts as a blank line.
    QTest::newRow("msg beyond the limit unseen")
        << QByteArrayList{bytes(std::string(max, ' ') + "msg x")} << false << QByteArray();
    // The blanks and "msg" fill the limit exactly and the 'x' falls off. What remains is a bare
    // msg, which sets an empty message, not the unknown command "msgx".
    QTest::newRow("the cut leaves msg alone")
        << QByteArrayList{bytes(std::string(max - 3, ' ') + "msgx")} << true << QByteArray();
    // The part cut from a long line is dropped; it is not run as a line of its own and does not
    // disturb the next one.
    QTest::newRow("long line then a short one")
        << QByteArrayList{bytes(longLine), "msg fim"} << true << QByteArray("fim");
}

void TestScriptRunner::runScript() {
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, set);
    QFETCH(QByteArray, message);

    RecordingMessageLine line;
    kwirp::RunResponseScript(toLines(lines), line);
    // One text at most reaches the message line: only the last can be seen, and each costs the window a
    // relayout of its label.
    QCOMPARE(line.messages.size(), set ? std::size_t{1} : std::size_t{0});
    // QCOMPARE leaves the function when it fails, so back() is reached only when there is a
    // message to read.
    if (set)
        QCOMPARE(bytes(line.messages.back()), message);
}

// messages is the number of texts a line sends when run by itself, 0 or 1. Unlike the script
// table, this one does not look at the text.
void TestScriptRunner::everyLineGoesOnWithTheNext_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("messages");

    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("blanks") << QByteArray("   ") << 0;
    QTest::newRow("colon comment") << QByteArray(": nota") << 0;
    QTest::newRow("slash comment") << QByteArray("// nota") << 0;
    QTest::newRow("msg") << QByteArray("msg Ol\xE1") << 1;
    QTest::newRow("msg alone") << QByteArray("msg") << 1;
    QTest::newRow("other command") << QByteArray("MSG x") << 0;
    QTest::newRow("tab first") << QByteArray("\tmsg x") << 0;
    QTest::newRow("long msg") << bytes(Patterned("msg ", 3 * kwirp::MaxScriptLineLength)) << 1;
}

void TestScriptRunner::everyLineGoesOnWithTheNext() {
    QFETCH(QByteArray, line);
    QFETCH(int, messages);

    // Calls the single-line function directly. The result has to be -1 for every row, whether the
    // line sets a message, is skipped or is unknown.
    RecordingMessageLine message;
    QCOMPARE(kwirp::ExecuteScriptLine({line.constData(), static_cast<std::size_t>(line.size())}, message),
             -1);
    QCOMPARE(static_cast<int>(message.messages.size()), messages);
}

void TestScriptRunner::runLoadedFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("set");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("CR LF file") << QByteArray("// resposta\r\nmsg Ol\xE1\r\n") << true
                                << QByteArray("Ol\xE1");
    // The sv literal carries its full length, so the bytes after the NUL do reach the file. If
    // they were read, "msg depois" would be the last message and win.
    QTest::newRow("text after NUL ignored")
        << bytes("msg Ol\xE1\0\r\nmsg depois\r\n"sv) << true << QByteArray("Ol\xE1");
    // Here the NUL falls within the line: the message ends before it and " e mais" is dropped.
    QTest::newRow("NUL inside the msg line")
        << bytes("msg Ol\xE1\0 e mais"sv) << true << QByteArray("Ol\xE1");
    QTest::newRow("empty file") << QByteArray() << false << QByteArray();
}

void TestScriptRunner::runLoadedFile() {
    QFETCH(QByteArray, content);
    QFETCH(bool, set);
    QFETCH(QByteArray, message);

    // The scratch directory has to exist before the write and outlive the load, as both use the
    // same bare file name.
    ScratchDirectory scratch;
    ScratchDirectory::write(QStringLiteral("001001000.txt"),
                            {content.constData(), static_cast<std::size_t>(content.size())});
    const kwirp::LoadedScript script = kwirp::LoadResponseFile("001001000.txt");
    // A failed load would also give no message, so the error is checked first; otherwise the empty
    // file row could pass for the wrong reason.
    QCOMPARE(bytes(script.error()), QByteArray());

    RecordingMessageLine line;
    kwirp::RunResponseScript(script.lines, line);
    // Only whether a message came is checked here; that at most one is sent is the business of
    // runScript.
    QCOMPARE(!line.messages.empty(), set);
    if (set)
        QCOMPARE(bytes(line.messages.back()), message);
}

// Makes a main without an application object, which these tests do not need. The .moc include
// below it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestScriptRunner)
#include "tst_scriptrunner.moc"
