// A player's typing into the window's controls: key by key, or committed whole by an input method.
#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kwirp::test {

// QTest::keyClicks aborts on characters outside Latin-1's ASCII part, so each character goes as its own
// event.
inline void Type(QWidget *widget, const QString &text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length =
            text.at(i).isHighSurrogate() ? 2 : 1; // an emoji is one key, two UTF-16 units
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

inline void Commit(QWidget *widget, const QString &text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace kwirp::test
