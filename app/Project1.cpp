// KWIRP: type a phrase in Portuguese, and the adventure answers from the response files in the working
// directory.
#include "Unit1.h"
#include "displaychoice.h"
#include "programoptions.h"
#include "translation.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

bool WaylandPluginInstalled() {
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({QStringLiteral("libqwayland*")}, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

[[noreturn]] void ExitForWantOfDisplay(const kwirp::DisplayEnvironment &environment,
                                       bool waylandPluginInstalled) {
    kwirp::SetUpTranslation();
    std::fputs(kwirp::NoDisplayMessage(environment, waylandPluginInstalled).c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

// Holds Qt's messages while QApplication opens the display. When no display opens, Qt's one fatal error at
// start-up would abort the process after a list of plugin failures; the program says what is missing in its
// own words instead and exits with status 1, before anything else has run. Once the display is open, the
// held messages go on to Qt's own handler.
class DisplayOpening final {
  public:
    explicit DisplayOpening(const kwirp::DisplayEnvironment &environment) : m_environment(environment) {
        s_opening = this;
        m_qtHandler = qInstallMessageHandler(Hold);
    }
    ~DisplayOpening() {
        qInstallMessageHandler(m_qtHandler);
        s_opening = nullptr;
        const std::lock_guard lock(m_mutex);
        for (const Held &message : m_held)
            m_qtHandler(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category.constData()),
                        message.text);
    }
    DisplayOpening(const DisplayOpening &) = delete;
    DisplayOpening &operator=(const DisplayOpening &) = delete;

  private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    // Qt may log from threads of its own while it opens the display.
    static void Hold(QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type == QtFatalMsg)
            ExitForWantOfDisplay(s_opening->m_environment, WaylandPluginInstalled());
        const std::lock_guard lock(s_opening->m_mutex);
        s_opening->m_held.push_back({type, QByteArray(context.category), text});
    }

    static inline DisplayOpening *s_opening = nullptr;
    const kwirp::DisplayEnvironment m_environment;
    QtMessageHandler m_qtHandler = nullptr;
    std::mutex m_mutex;
    std::vector<Held> m_held;
};

// Desktops where windows open on an X or a Wayland display, which the session names in its environment.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
constexpr bool DisplaysAreNamed = true;
#else
constexpr bool DisplaysAreNamed = false;
#endif

} // namespace

int main(int argc, char *argv[]) {
    if (const int status = kwirp::AnswerWithoutWindow(argc, argv); status >= 0)
        return status;
    const kwirp::DisplayEnvironment environment = kwirp::DisplayEnvironment::OfThisProcess();
    if (DisplaysAreNamed) {
        if (kwirp::NamesNoDisplay(environment))
            ExitForWantOfDisplay(environment, true);
        if (const std::string platforms = kwirp::PreferredPlatforms(environment); !platforms.empty())
            qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(platforms));
    }

    std::unique_ptr<QApplication> application;
    {
        const DisplayOpening opening(environment);
        application = std::make_unique<QApplication>(argc, argv);
    }
    // After Qt has set the locale: what the window says of the adventure's words follows the user's language.
    kwirp::SetUpTranslation();
    TForm1 Form1;
    Form1.show();
    // Words that cannot be used end the program once the player has read why (the README says why it
    // does not go on with other words).
    if (!Form1.UseAdventureWords())
        return 1;
    return QApplication::exec();
}
