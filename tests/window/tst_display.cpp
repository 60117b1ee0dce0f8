// Which display the window opens on, and what the program says when it can open none: the choice itself,
// then the program started in sessions without a usable display.
#include "displaychoice.h"

#include "toolprocess.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using kwirp::test::RunTool;

namespace {

// A socket file that nothing listens on any more, as a compositor that has died leaves behind.
bool MakeDeadSocket(const QString &path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The braces zero the whole structure. As the copy below fills at most all but the last byte
    // of sun_path, the name stays terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    // Binding is what creates the socket file, and closing the descriptor does not remove it. As
    // listen() is never called, a later connection to the path is refused although the file
    // exists.
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// An X display number that no server on this machine serves.
QString UnservedXDisplay() {
    // A number counts as free only if it has neither a socket nor a lock file. If X600 exists and
    // 601 has neither, the result is ":601". The loop has no upper bound.
    for (int n = 600;; ++n) {
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
    }
}

// Ends the expected message of every row in withoutDisplay_data(). In the row without any display
// it continues the sentence before it on the same line; elsewhere it stands on a line of its own.
const QByteArray StartInASession = "KWIRP is a desktop program: start it in a graphical session.\n";

} // namespace

class TestDisplay : public QObject {
    Q_OBJECT

  private slots:
    // The first three columns are the environment as strings, empty where nothing is given. The
    // last is the expected list in order of preference, separated by semicolons; an empty list
    // leaves the choice to Qt.
    void preferredPlatforms_data() {
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("platforms");

        QTest::newRow("X session") << ":0"
                                   << ""
                                   << ""
                                   << "xcb;wayland";
        // With both displays named, xcb still comes first and wayland is the fallback, the same
        // list as for X alone.
        QTest::newRow("Wayland session with Xwayland (GNOME)") << ":0"
                                                               << "wayland-0"
                                                               << ""
                                                               << "xcb;wayland";
        QTest::newRow("Wayland session without Xwayland: Qt's own choice") << ""
                                                                           << "wayland-0"
                                                                           << ""
                                                                           << "";
        // Same displays as the row above that yields "xcb;wayland"; the platform value alone
        // empties the list.
        QTest::newRow("the user's choice stands") << ":0"
                                                  << "wayland-0"
                                                  << "wayland"
                                                  << "";
        QTest::newRow("the user's choice without a display") << ""
                                                             << ""
                                                             << "offscreen"
                                                             << "";
    }
    void preferredPlatforms() {
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(QString, platform);
        QFETCH(QString, platforms);
        // The values are matched to the members by position. All three are strings, so a swapped
        // pair would still compile and only the rows would show it.
        const kwirp::DisplayEnvironment environment{x11.toStdString(), wayland.toStdString(),
                                                    platform.toStdString()};
        QCOMPARE(QString::fromStdString(kwirp::PreferredPlatforms(environment)), platforms);
    }

    // The program started where no display can be opened: its own message on standard error, nothing of
    // Qt's, and exit status 1 rather than an abort. `wayland` names a socket in the session's runtime
    // folder; "dead" is one that nothing listens on.
    void withoutDisplay_data() {
        QTest::addColumn<QString>("x11");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("withoutWaylandPlugin");
        QTest::addColumn<QByteArray>("message");

        // Picked once while the table is built, so the DISPLAY value and the message that quotes
        // it carry the same number.
        const QString x = UnservedXDisplay();
        const QByteArray noWindow = "kwirp: no display to open the window on.\n";
        const QByteArray deadX = "  X display \"" + x.toUtf8() + "\" (DISPLAY): cannot be reached\n";
        const QByteArray deadWayland = "  Wayland display \"dead\" (WAYLAND_DISPLAY): cannot be reached\n";
        const QByteArray noPlugin = "  Wayland display \"dead\" (WAYLAND_DISPLAY): Qt's Wayland support is "
                                    "not installed (Debian package qt6-wayland)\n";
        const QByteArray absent = "  Wayland display \"absent\" (WAYLAND_DISPLAY): cannot be reached\n";
        // With a platform given, the message names that platform alone and has no line for the
        // Wayland display, although the row sets one.
        const QByteArray userPlatform = "  Qt platform \"wayland\" (QT_QPA_PLATFORM): could not be started\n";

        // clang-format off
        QTest::newRow("no display named") << "" << "" << "" << false
            << "kwirp: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set. " + StartInASession;
        QTest::newRow("X display that nobody serves") << x << "" << "" << false
            << noWindow + deadX + StartInASession;
        QTest::newRow("Wayland socket nobody listens on") << "" << "dead" << "" << false
            << noWindow + deadWayland + StartInASession;
        QTest::newRow("Wayland socket that does not exist") << "" << "absent" << "" << false
            << noWindow + absent + StartInASession;
        // Each display that failed gets its own line, X before Wayland.
        QTest::newRow("neither display usable") << x << "dead" << "" << false
            << noWindow + deadX + deadWayland + StartInASession;
        QTest::newRow("the user's platform cannot start") << "" << "dead" << "wayland" << false
            << noWindow + userPlatform + StartInASession;
        // The same dead socket as above, but the reason reported is the missing plugin, not the
        // unreachable display.
        QTest::newRow("Wayland display without Qt's Wayland plugin") << "" << "dead" << "" << true
            << noWindow + noPlugin + StartInASession;
        // clang-format on
    }
    // Builds a private runtime folder, if the row asks for it a program copy with fewer plugins,
    // and an environment holding just the row's display settings. Then it runs the program there
    // and compares all it leaves behind. The folder and its contents go when session is destroyed.
    void withoutDisplay() {
        QFETCH(QString, x11);
        QFETCH(QString, wayland);
        QFETCH(QString, platform);
        QFETCH(bool, withoutWaylandPlugin);
        QFETCH(QByteArray, message);

        QTemporaryDir session;
        QVERIFY(session.isValid());
        // Qt warns on standard error about a runtime folder whose permissions are not 0700, and
        // such a line would break the exact comparison of run.err.
        QVERIFY(
            QFile::setPermissions(session.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Made for every row, also those that name no socket or "absent"; a row reaches it only
        // through its WAYLAND_DISPLAY value.
        QVERIFY(MakeDeadSocket(session.filePath(QStringLiteral("dead"))));

        QString program = QStringLiteral(KWIRP_PROGRAM);
        if (withoutWaylandPlugin) {
            // A copy of the program whose Qt finds only the X platform plugin, through a qt.conf beside it.
            QVERIFY(QDir().mkpath(session.filePath(QStringLiteral("plugins/platforms"))));
            const QString xcb =
                QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
            // A link suffices for the plugin, as it is the folder listing that decides which
            // platforms Qt can find.
            QVERIFY(QFile::link(xcb, session.filePath(QStringLiteral("plugins/platforms/libqxcb.so"))));
            QFile conf(session.filePath(QStringLiteral("qt.conf")));
            QVERIFY(conf.open(QIODevice::WriteOnly));
            conf.write("[Paths]\nPlugins = " +
                       QFile::encodeName(session.filePath(QStringLiteral("plugins"))) + "\n");
            // Closing flushes the text to disk; the program must find a complete qt.conf when it
            // starts.
            conf.close();
            const QString copy = session.filePath(QStringLiteral("kwirp"));
            // A real copy, not a link: Qt looks for qt.conf beside the executable, and a link
            // would lead it back to the original's folder. QFile::copy keeps the permissions, so
            // the copy can be run.
            QVERIFY(QFile::copy(program, copy));
            program = copy;
        }

        QProcessEnvironment environment = kwirp::test::EnglishEnvironment();
        // Whatever the session running the test has set must not leak in. An inherited DISPLAY
        // could open a real window, and QT_PLUGIN_PATH could bring back the Wayland plugin that
        // the copy is meant to lack.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"})
            environment.remove(QString::fromLatin1(name));
        // A relative WAYLAND_DISPLAY is looked up in this folder, so "dead" leads to the socket
        // made above and "absent" to nothing.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), session.path());
        // An empty column leaves its variable unset rather than set to an empty string, which is
        // the state the "neither DISPLAY nor WAYLAND_DISPLAY is set" row describes.
        const auto set = [&environment](const char *name, const QString &value) {
            if (!value.isEmpty())
                environment.insert(QString::fromLatin1(name), value);
        };
        set("DISPLAY", x11);
        set("WAYLAND_DISPLAY", wayland);
        set("QT_QPA_PLATFORM", platform);

        const auto run = RunTool(program, {}, {}, session.path(), [&environment](QProcess &process) {
            process.setProcessEnvironment(environment);
        });
        // The whole output must match, so one extra line fails the row. QCOMPARE returns at the
        // first mismatch, so the status is looked at only once the message is right.
        QCOMPARE(run.err, message);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QByteArray());
    }
};

// Creates a QCoreApplication, which loads no platform plugin, so the test itself needs no display
// to run.
QTEST_GUILESS_MAIN(TestDisplay)
#include "tst_display.moc"
