// For the benchmarks that drive the real window: showing it, and one Enter timed from the key press to the
// frame that shows the answer.
#pragma once

#include "Unit1.h"
#include "benchsupport.h"
#include "phrasebox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace kwirp::bench {

// Shows `window` and lets it paint its first frames, so that what is timed next starts from a quiet window.
inline void ShowAndSettle(QWidget &window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window was never shown");
    QTest::qWait(50);
}

// Paints what is waiting to be painted, as the event loop would before it waits for the next event.
inline void PaintPending() {
    QCoreApplication::processEvents();
}

// Puts `phrase` in the phrase box as if typed, and paints it, so that nothing of it is left for what is
// timed next.
inline void TypePhrase(TForm1 &form, const QString &phrase) {
    form.Frase->setPlainText(phrase);
    PaintPending();
}

// Enter, as the keyboard sends it to the phrase box; the command runs before this returns.
inline void PressEnter(TForm1 &form) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(form.Frase, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(form.Frase, &release);
}

// Enter on `phrase`, timed from the key to the repaint that shows the answer.
inline std::int64_t EnterNs(TForm1 &form, const QString &phrase) {
    TypePhrase(form, phrase);
    return TimeNs([&] {
        PressEnter(form);
        PaintPending();
    });
}

// An error dialog means the benchmark's files are wrong: say so and stop, rather than wait on a dialog.
inline void StopOnErrorDialog(TForm1 &form) {
    form.setErrorReporter([](const QString &text) {
        std::fprintf(stderr, "the window reported an error: %s\n", qPrintable(text));
        std::exit(1);
    });
}

} // namespace kwirp::bench
