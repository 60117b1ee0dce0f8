// What the program answers on its command line without a window: --help and --version.
#pragma once

namespace kwirp {

// When the arguments ask for the help or the version, writes it on standard output in the user's language and
// returns the exit status; otherwise returns -1 and the window opens. Needs no display.
int AnswerWithoutWindow(int argc, const char *const *argv);

} // namespace kwirp
