/*
 * Reads the variables that name a display and derives from them the platforms to try and the
 * message for a failed start. The functions that choose and explain work on the DisplayEnvironment
 * they are given, not on the live environment. An empty variable counts as an unset one
 * throughout.
 */
#include "displaychoice.h"

#include "translation.h"

#include <cstdlib>

namespace kwirp {

namespace {

std::string Variable(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

DisplayEnvironment DisplayEnvironment::OfThisProcess() {
    // Taken before main sets QT_QPA_PLATFORM itself; read later, the program's own choice would
    // pass for the user's.
    return {Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("QT_QPA_PLATFORM")};
}

std::string PreferredPlatforms(const DisplayEnvironment &environment) {
    // With only DISPLAY=:0 set the result is "xcb;wayland"; with only WAYLAND_DISPLAY set it is
    // empty, and Qt chooses.
    if (!environment.platform.empty() || environment.x11.empty())
        return {};
    return "xcb;wayland";
}

bool NamesNoDisplay(const DisplayEnvironment &environment) {
    return environment.x11.empty() && environment.wayland.empty() && environment.platform.empty();
}

std::string NoDisplayMessage(const DisplayEnvironment &environment, bool waylandPluginInstalled) {
    const std::string startInASession =
        Tr("KWIRP is a desktop program: start it in a graphical session.") + "\n";
    if (NamesNoDisplay(environment))
        return "kwirp: " + Tr("no display found: neither DISPLAY nor WAYLAND_DISPLAY is set.") + " " +
               startInASession;

    std::string message = "kwirp: " + Tr("no display to open the window on.") + "\n";
    const auto tried = [&message](std::string_view what, const std::string &name) {
        message += "  " + Format(what, {"\"" + name + "\""}) + "\n";
    };
    if (!environment.platform.empty()) {
        // The user's choice is the only one tried.
        tried(Tr("Qt platform %s (QT_QPA_PLATFORM): could not be started"), environment.platform);
    } else {
        // Both lines appear when both variables are set, since PreferredPlatforms then names both
        // platforms.
        if (!environment.x11.empty())
            tried(Tr("X display %s (DISPLAY): cannot be reached"), environment.x11);
        if (!environment.wayland.empty())
            tried(waylandPluginInstalled
                      ? Tr("Wayland display %s (WAYLAND_DISPLAY): cannot be reached")
                      : Tr("Wayland display %s (WAYLAND_DISPLAY): Qt's Wayland support is not "
                           "installed (Debian package qt6-wayland)"),
                  environment.wayland);
    }
    return message + startInASession;
}

} // namespace kwirp
