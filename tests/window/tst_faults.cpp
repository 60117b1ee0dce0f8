// Faults that a player's folder and keyboard can throw at the window, in one table. Each row sets up a fault,
// enters a phrase, and names what the player must see afterwards and how long the command may take at most.
// The bounds are far above what a command takes; only a hang or a read that runs away breaks one.
// Whatever the fault, a command reads no more than a full script view.
#include "Unit1.h"
#include "commandcycle.h"
#include "cp1252.h"
#include "headlessconsole.h"
#include "phrasebox.h"

#include "testfiles.h"
#include "typing.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using kwirp::test::Commit;
using kwirp::test::ScratchDirectory;
using kwirp::test::Type;

namespace {

// What the player sees once the command is over.
struct Outcome {
    QString message;
    QString label;
    QString script; // the script view; a null string accepts any script
    QStringList errors;

    bool accepts(const Outcome &seen) const {
        return message == seen.message && label == seen.label && errors == seen.errors &&
               (script.isNull() || script == seen.script);
    }
};

QString Describe(const Outcome &outcome) {
    const QString script =
        outcome.script.size() > 80 ? outcome.script.left(80) + QStringLiteral("...") : outcome.script;
    return QStringLiteral("message \"%1\", label \"%2\", script \"%3\" (%4 characters), errors [%5]")
        .arg(outcome.message.left(80), outcome.label, script)
        .arg(outcome.script.size())
        .arg(outcome.errors.join(QStringLiteral(", ")));
}

// How a phrase reaches the phrase box, and what the box shows before Enter.
struct Phrase {
    enum Entry { Keys, InputMethod, Paste };
    Entry entry = Keys;
    QString text;
    QString shown;
};

using Prepare = std::function<void()>;
// Runs between the existence test and the open, with the response file's name.
using Race = std::function<void(const std::string &name)>;

} // namespace

Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(Phrase)
Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(Race)

namespace {

const QString PreviousScript = QStringLiteral("msg antes");
constexpr std::string_view FileName = "001001000.txt";

// Bytes this thread has read from files so far. Another thread's reads do not count.
qint64 BytesReadByThisThread() {
    const int fd = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
    char buffer[512] = {};
    const ssize_t got = fd >= 0 ? ::read(fd, buffer, sizeof buffer - 1) : -1;
    if (fd >= 0)
        ::close(fd);
    const char *rchar = got > 0 ? std::strstr(buffer, "rchar:") : nullptr;
    return rchar ? std::strtoll(rchar + 6, nullptr, 10) : -1;
}
// Reading the counter, and a stray read of the toolkit's, may add this much.
constexpr qint64 ReadSlack = 4096;

void MakeFifo() {
    QCOMPARE(::mkfifo(FileName.data(), 0644), 0);
}

void MakeSocket() {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, FileName.data(), FileName.size());
    const int bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
    ::close(fd);
    QCOMPARE(bound, 0);
}

void MakeSparseFile(off_t size) {
    const int fd = ::open(FileName.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    const int truncated = ::ftruncate(fd, size);
    ::close(fd);
    QCOMPARE(truncated, 0);
}

// Windows-1252 text as the window shows it.
QString Shown(std::string_view bytes) {
    return kwirp::FromCp1252(bytes);
}

QString Repeated(const QString &piece, qsizetype length) {
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    return text;
}

void PutInBox(const Phrase &phrase, kwirp::PhraseBox *box) {
    switch (phrase.entry) {
    case Phrase::Keys:
        Type(box, phrase.text);
        break;
    case Phrase::InputMethod:
        Commit(box, phrase.text);
        break;
    case Phrase::Paste:
        QGuiApplication::clipboard()->setText(phrase.text);
        box->paste();
        break;
    }
}

// A text box's text as it holds it: toPlainText() would turn its no-break spaces into blanks.
QString HeldText(const QPlainTextEdit &view) {
    return view.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

// What the player would see of the console without a window.
Outcome Seen(const kwirp::HeadlessConsole &console) {
    QStringList script;
    for (const std::string &line : console.script)
        script << Shown(line);
    QStringList errors;
    for (const std::string &error : console.errors)
        errors << Shown(error);
    return {Shown(console.message), Shown(console.fileLabel), script.join(u'\n'), errors};
}

// The cycle without the window, for the faults that need a file to change between the existence test and
// the open: the window looks its files up in the working directory only.
class RacingFiles final : public kwirp::ResponseFiles {
  public:
    Race race;

    bool exists(const std::string &name) override {
        const bool found = kwirp::WorkingDirectoryFiles().exists(name);
        if (race)
            race(name);
        return found;
    }
    kwirp::LoadedScript load(const std::string &name) override {
        return kwirp::WorkingDirectoryFiles().load(name);
    }
};

// Should a command wait on a FIFO for a writer, this comes as one once the row's bound has passed, so that
// the row fails on its time instead of hanging the whole run.
class HangGuard {
  public:
    explicit HangGuard(int boundMs)
        : m_thread([boundMs](std::stop_token stop) {
              const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
              while (!stop.stop_requested()) {
                  if (std::chrono::steady_clock::now() >= deadline) {
                      const int writer = ::open(FileName.data(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                      if (writer >= 0)
                          ::close(writer);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}

  private:
    std::jthread m_thread;
};

struct Measured {
    Outcome outcome;
    qint64 milliseconds = 0;
    qint64 bytesRead = 0;
};

} // namespace

class TestFaults : public QObject {
    Q_OBJECT

    // Appends to the response file for as long as a row runs.
    std::jthread m_grower;
    std::atomic<qint64> m_grown{0};

    void startGrowing() {
        std::string text = "msg cresce\n";
        while (text.size() < kwirp::ScriptViewCapacity / 2)
            text += "// linha\n";
        ScratchDirectory::write(QString::fromLatin1(FileName), text);
        m_grown = 0;
        m_grower = std::jthread([this](std::stop_token stop) {
            const int fd = ::open(FileName.data(), O_WRONLY | O_APPEND | O_CLOEXEC);
            const std::string more(1024, '/');
            // Stops by itself at 64 MiB, should the command never come.
            while (fd >= 0 && !stop.stop_requested() && m_grown < (qint64{64} << 20)) {
                if (::write(fd, more.data(), more.size()) > 0)
                    m_grown += static_cast<qint64>(more.size());
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            if (fd >= 0)
                ::close(fd);
        });
        while (m_grown == 0)
            std::this_thread::yield();
    }

    static void runInWindow(const Prepare &prepare, const Phrase &phrase, Measured &measured) {
        TForm1 form;
        QStringList errors;
        form.setErrorReporter([&errors](const QString &text) { errors << text; });
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Frase->clear();
        Type(form.Frase, QStringLiteral("pegue"));
        QTest::keyClick(form.Frase, Qt::Key_Return);
        QCOMPARE(HeldText(*form.Memo1), PreviousScript);

        QElapsedTimer timer;
        timer.start();
        prepare();
        PutInBox(phrase, form.Frase);
        QCOMPARE(HeldText(*form.Frase), phrase.shown);
        // Repaints pending from typing, and the fonts they load, happen before the count starts.
        QCoreApplication::processEvents();
        const qint64 before = BytesReadByThisThread();
        QTest::keyClick(form.Frase, Qt::Key_Return);
        measured.bytesRead = BytesReadByThisThread() - before;
        measured.milliseconds = timer.elapsed();

        measured.outcome = {form.Mensag->text(), form.Label2->text(), HeldText(*form.Memo1), errors};
        QCOMPARE(form.Frase->toPlainText(), QString());
        // Text from files is shown as it stands, never as markup.
        QCOMPARE(form.Mensag->textFormat(), Qt::PlainText);
        QCOMPARE(form.Label2->textFormat(), Qt::PlainText);
        // The label shows the codes that the phrase gave, and they are what the next pronoun refers to.
        const kwirp::CommandState &state = form.commandState();
        QCOMPARE(measured.outcome.label, Shown(state.ResponseFileName));
        QCOMPARE(state.PrevNoun1Code, state.Codes.Noun1Code);
    }

    static void runInCycle(const Prepare &prepare, const Phrase &phrase, const Race &race,
                           Measured &measured) {
        kwirp::HeadlessConsole console({":PEGAR:PEGUE:"}, {":MALA:"});
        RacingFiles files;
        kwirp::CommandCycle cycle(console, files);
        console.phrase = "PEGUE";
        cycle.RunCommand();
        QCOMPARE(Seen(console).script, PreviousScript);

        prepare();
        files.race = race;
        console.message.clear();
        console.phrase = kwirp::ToCp1252(phrase.shown);
        QElapsedTimer timer;
        timer.start();
        const qint64 before = BytesReadByThisThread();
        cycle.RunCommand();
        measured.bytesRead = BytesReadByThisThread() - before;
        measured.milliseconds = timer.elapsed();
        measured.outcome = Seen(console);
        QCOMPARE(console.phrase, std::string());
    }

  private slots:
    void initTestCase() { QVERIFY2(BytesReadByThisThread() >= 0, "no read counter in /proc/thread-self/io"); }
    void cleanup() {
        m_grower.request_stop();
        if (m_grower.joinable())
            m_grower.join();
    }

    void faults_data() {
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<Race>("race");
        QTest::addColumn<Phrase>("phrase");
        QTest::addColumn<QList<Outcome>>("accepted");
        QTest::addColumn<int>("boundMs");

        const QString name = QString::fromLatin1(FileName);
        const QString unknown = QString::fromLatin1(kwirp::UnknownCommandMessage);
        const QString cannotOpen = QStringLiteral("Cannot open file 001001000.txt.");
        const QString exceeds = QStringLiteral("Text exceeds memo capacity.");
        const Phrase pegueAMala{Phrase::Keys, QStringLiteral("pegue a mala"), QStringLiteral("PEGUE A MALA")};
        const auto file = [](std::string content, const QString &fileName = QString::fromLatin1(FileName)) {
            return Prepare([content, fileName] { ScratchDirectory::write(fileName, content); });
        };
        // Nothing for a name that is no regular file: unknown command, and the last script stays in view.
        const QList<Outcome> noFile{{unknown, name, PreviousScript, {}}};
        // A file that cannot be read: the command ends at the error, after the message line was emptied.
        const auto refused = [&](const QString &error) {
            return QList<Outcome>{{QString(), name, PreviousScript, {error}}};
        };
        const int bound = 5000;

        QTest::newRow("FIFO") << Prepare(MakeFifo) << Race() << pegueAMala << noFile << bound;
        QTest::newRow("directory") << Prepare([] { QCOMPARE(::mkdir(FileName.data(), 0755), 0); }) << Race()
                                   << pegueAMala << noFile << bound;
        QTest::newRow("socket") << Prepare(MakeSocket) << Race() << pegueAMala << noFile << bound;
        QTest::newRow("link to /dev/zero")
            << Prepare([] { QCOMPARE(::symlink("/dev/zero", FileName.data()), 0); }) << Race() << pegueAMala
            << noFile << bound;
        QTest::newRow("dangling link")
            << Prepare([] { QCOMPARE(::symlink("nenhum.txt", FileName.data()), 0); }) << Race() << pegueAMala
            << noFile << bound;
        QTest::newRow("link to a FIFO") << Prepare([] {
            QCOMPARE(::mkfifo("tubo", 0644), 0);
            QCOMPARE(::symlink("tubo", FileName.data()), 0);
        }) << Race() << pegueAMala << noFile
                                        << bound;
        QTest::newRow("link to itself")
            << Prepare([] { QCOMPARE(::symlink(FileName.data(), FileName.data()), 0); }) << Race()
            << pegueAMala << noFile << bound;

        const Prepare sample = file("msg a mala\n");
        QTest::newRow("removed before the open")
            << sample << Race([](const std::string &n) { QCOMPARE(::unlink(n.c_str()), 0); }) << pegueAMala
            << refused(cannotOpen) << bound;
        QTest::newRow("replaced by a FIFO before the open") << sample << Race([](const std::string &n) {
            QCOMPARE(::unlink(n.c_str()), 0);
            QCOMPARE(::mkfifo(n.c_str(), 0644), 0);
        }) << pegueAMala << refused(cannotOpen) << bound;

        QTest::newRow("replaced by a directory before the open") << sample << Race([](const std::string &n) {
            QCOMPARE(::unlink(n.c_str()), 0);
            QCOMPARE(::mkdir(n.c_str(), 0755), 0);
        }) << pegueAMala << refused(cannotOpen) << bound;

        QTest::newRow("growing while it is read")
            << Prepare([this] { startGrowing(); }) << Race() << pegueAMala
            << QList<Outcome>{{QStringLiteral("cresce"), name, QString(), {}},
                              {QString(), name, PreviousScript, {exceeds}}}
            << bound;

        std::string full = "msg cheio\r\n";
        full.resize(kwirp::ScriptViewCapacity, 'x');
        QTest::newRow("at capacity") << file(full) << Race() << pegueAMala
                                     << QList<Outcome>{{QStringLiteral("cheio"),
                                                        name,
                                                        QStringLiteral("msg cheio\n") +
                                                            QString(static_cast<qsizetype>(full.size()) - 11,
                                                                    u'x'),
                                                        {}}}
                                     << bound;
        QTest::newRow("one byte over capacity")
            << file(full + "x") << Race() << pegueAMala << refused(exceeds) << bound;
        // All NULs, so its text is empty: an empty script, read no further than a full view.
        QTest::newRow("sparse file of 10 GB")
            << Prepare([] { MakeSparseFile(off_t{10} << 30); }) << Race() << pegueAMala
            << QList<Outcome>{{QString(), name, QString(""), {}}} << bound;

        // From 0xFF down: CR and LF break lines, and the NUL ends the text.
        std::string everyByte = "msg ";
        for (int byte = 255; byte >= 0; --byte)
            everyByte += static_cast<char>(byte);
        everyByte += "msg depois";
        const std::string firstLine = everyByte.substr(0, everyByte.find('\r'));
        QTest::newRow("all 256 byte values")
            << file(everyByte) << Race() << pegueAMala
            << QList<Outcome>{{Shown(firstLine.substr(4)),
                               name,
                               Shown(firstLine) +
                                   QStringLiteral("\n\x0C\x0B\n\t\x08\x07\x06\x05\x04\x03\x02\x01"),
                               {}}}
            << bound;
        std::string ascending;
        for (int byte = 0; byte < 256; ++byte)
            ascending += static_cast<char>(byte);
        QTest::newRow("all 256 byte values, NUL first")
            << file(ascending) << Race() << pegueAMala << QList<Outcome>{{QString(), name, QString(""), {}}}
            << bound;

        const std::string markup = "<b>negrito</b> <img src=\"x.png\"> &amp; <a href=\"http://x\">x</a>";
        QTest::newRow("HTML after msg")
            << file("msg " + markup) << Race() << pegueAMala
            << QList<Outcome>{{Shown(markup), name, Shown("msg " + markup), {}}} << bound;
        // A byte-order mark is three Windows-1252 characters that spoil the first line's command word; what
        // follows is read as Windows-1252, as every response file is.
        QTest::newRow("UTF-8 byte-order mark")
            << file("\xEF\xBB\xBFmsg primeira\r\nmsg Ol\xC3\xA1\r\n") << Race() << pegueAMala
            << QList<Outcome>{{QStringLiteral("OlÃ¡"), name, QStringLiteral("ï»¿msg primeira\nmsg OlÃ¡"), {}}}
            << bound;

        // Pasted text is taken as it came, so it is upper case already.
        const QString megabyte = Repeated(QStringLiteral("PEGUE A MALA "), 1 << 20);
        QTest::newRow("phrase of 1 MB, pasted") << file("msg duas malas", QStringLiteral("001001001.txt"))
                                                << Race() << Phrase{Phrase::Paste, megabyte, megabyte}
                                                << QList<Outcome>{{QStringLiteral("duas malas"),
                                                                   QStringLiteral("001001001.txt"),
                                                                   QStringLiteral("msg duas malas"),
                                                                   {}}}
                                                << 20000;
        const QString words =
            QStringLiteral("pegue ") + Repeated(QStringLiteral("a "), 2 * 99998) + QStringLiteral("mala");
        QTest::newRow("phrase of 100,000 words, through the input method")
            << file("msg uma mala") << Race() << Phrase{Phrase::InputMethod, words, words.toUpper()}
            << QList<Outcome>{{QStringLiteral("uma mala"), name, QStringLiteral("msg uma mala"), {}}}
            << 20000;

        // What Windows-1252 cannot hold is shown as typed, and the phrase reads it as '?'.
        const Phrase outsideKeys{Phrase::Keys, QStringLiteral("pegue жук 😀 a mala"),
                                 QStringLiteral("PEGUE жук 😀 A MALA")};
        QTest::newRow("Cyrillic and emoji keys")
            << file("msg uma mala") << Race() << outsideKeys
            << QList<Outcome>{{QStringLiteral("uma mala"), name, QStringLiteral("msg uma mala"), {}}}
            << bound;
        const Phrase outsideCommit{Phrase::InputMethod, outsideKeys.text, outsideKeys.shown};
        QTest::newRow("Cyrillic and emoji through the input method")
            << file("msg uma mala") << Race() << outsideCommit
            << QList<Outcome>{{QStringLiteral("uma mala"), name, QStringLiteral("msg uma mala"), {}}}
            << bound;
        // A no-break space (AltGr+Space on many layouts) is a character like any other, not a blank: it
        // neither separates words nor is trimmed.
        QTest::newRow("no-break space typed")
            << Prepare([] {}) << Race()
            << Phrase{Phrase::Keys, QStringLiteral("pegue\u00A0a mala\u00A0"),
                      QStringLiteral("PEGUE\u00A0A MALA\u00A0")}
            << QList<Outcome>{{unknown, QStringLiteral("000000000.txt"), PreviousScript, {}}} << bound;
        // Nothing outside Windows-1252 can make a vocabulary word: the '?' it becomes matches no entry.
        const Phrase foreignNoun{Phrase::Keys, QStringLiteral("pegue a mаla"),
                                 QStringLiteral("PEGUE A MаLA")};
        QTest::newRow("Cyrillic letter in a noun")
            << Prepare([] {}) << Race() << foreignNoun
            << QList<Outcome>{{QStringLiteral("antes"), QStringLiteral("001000000.txt"), PreviousScript, {}}}
            << bound;
    }

    void faults() {
        QFETCH(Prepare, prepare);
        QFETCH(Race, race);
        QFETCH(Phrase, phrase);
        QFETCH(QList<Outcome>, accepted);
        QFETCH(int, boundMs);

        ScratchDirectory dir;
        ScratchDirectory::write(QStringLiteral("001000000.txt"), PreviousScript.toStdString());
        Measured measured;
        const HangGuard guard(boundMs);
        if (race)
            runInCycle(prepare, phrase, race, measured);
        else
            runInWindow(prepare, phrase, measured);
        if (QTest::currentTestFailed())
            return;

        const auto accepts = [&](const Outcome &outcome) { return outcome.accepts(measured.outcome); };
        QVERIFY2(std::any_of(accepted.begin(), accepted.end(), accepts),
                 qPrintable(Describe(measured.outcome)));
        QVERIFY2(measured.outcome.script.size() <= static_cast<qsizetype>(kwirp::ScriptViewCapacity),
                 qPrintable(QString::number(measured.outcome.script.size())));
        QVERIFY2(measured.milliseconds <= boundMs,
                 qPrintable(QStringLiteral("%1 ms").arg(measured.milliseconds)));
        QVERIFY2(measured.bytesRead <= static_cast<qint64>(kwirp::ScriptViewCapacity) + 1 + ReadSlack,
                 qPrintable(QStringLiteral("%1 bytes read").arg(measured.bytesRead)));
        qDebug("%lld ms, %lld bytes read", measured.milliseconds, measured.bytesRead);
    }
};

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
