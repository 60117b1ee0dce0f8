// KWIRP: type a phrase in Portuguese, and the adventure answers from the response files in the working
// directory.
#include "../console/Unit1.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Without a display Qt aborts with a message about plugins; say plainly what is missing instead.
bool HasDisplay() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char *argv[]) {
    if (!HasDisplay()) {
        std::fputs("kwirp: no display found. KWIRP is a desktop program: start it in a graphical session "
                   "(DISPLAY or WAYLAND_DISPLAY set).\n",
                   stderr);
        return 1;
    }
    QApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
