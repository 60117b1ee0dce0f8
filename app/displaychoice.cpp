#include "displaychoice.h"

#include <cstdlib>

namespace kwirp {

namespace {

std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

constexpr const char *StartInASession = "KWIRP is a desktop program: start it in a graphical session.\n";

} // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

std::string PreferredPlatforms(const DisplayEnvironment &environment) {
    if (!environment.platform.empty() || environment.x11.empty())
        return {};
    return "xcb;wayland";
}

bool NamesNoDisplay(const DisplayEnvironment &environment) {
    return environment.x11.empty() && environment.wayland.empty() && environment.platform.empty();
}

std::string NoDisplayMessage(const DisplayEnvironment &environment, bool waylandPluginInstalled) {
    if (NamesNoDisplay(environment))
        return std::string("kwirp: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set. ") +
               StartInASession;

    std::string message = "kwirp: no display to open the window on.\n";
    if (!environment.platform.empty()) {
        // The user's choice is the only one tried.
        message += "  Qt platform \"" + environment.platform + "\" (QT_QPA_PLATFORM): could not be started\n";
    } else {
        if (!environment.x11.empty())
            message += "  X display \"" + environment.x11 + "\" (DISPLAY): cannot be reached\n";
        if (!environment.wayland.empty()) {
            message += "  Wayland display \"" + environment.wayland + "\" (WAYLAND_DISPLAY): ";
            message += waylandPluginInstalled
                           ? "cannot be reached\n"
                           : "Qt's Wayland support is not installed (Debian package qt6-wayland)\n";
        }
    }
    return message + StartInASession;
}

} // namespace kwirp
