// Which of the desktop's displays the window opens on, and what the program says when it can open none.
#pragma once

#include <string>

namespace kwirp {

// The variables that name the displays of a desktop session; empty when unset.
struct DisplayEnvironment {
    std::string x11;      // DISPLAY
    std::string wayland;  // WAYLAND_DISPLAY
    std::string platform; // QT_QPA_PLATFORM, the user's own choice of Qt platform

    static DisplayEnvironment OfThisProcess();
};

// The Qt platforms to try, in order, or an empty string to leave the choice to Qt. An X display comes first
// wherever there is one, Xwayland in a Wayland session included: there the window opens at its designed
// place, which a Wayland client cannot choose. Wayland remains the fallback, and a platform the user named
// stands.
std::string PreferredPlatforms(const DisplayEnvironment &environment);

// True when the environment names no display at all, so that there is nothing to try.
bool NamesNoDisplay(const DisplayEnvironment &environment);

// What the program prints when no display could be opened, in its own words and the user's language: what
// was tried and what is missing.
std::string NoDisplayMessage(const DisplayEnvironment &environment, bool waylandPluginInstalled);

} // namespace kwirp
