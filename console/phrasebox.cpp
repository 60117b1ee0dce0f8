#include "phrasebox.h"

#include "../language/text.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextDocument>

namespace kwirp {
namespace {

// The phrase as the command will read it: without the control characters and blanks at its ends.
QString Trimmed(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsTrimmed(text.at(begin).unicode()))
        ++begin;
    while (end > begin && IsTrimmed(text.at(end - 1).unicode()))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

PhraseBox::PhraseBox(QWidget *parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString PhraseBox::heldText() const {
    return document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

QString PhraseBox::passThroughHandler(const QString &typed) {
    QString result = typed;
    if (m_onKeyPress) {
        for (QChar &key : result)
            m_onKeyPress(key);
    }
    return result;
}

void PhraseBox::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Whatever the modifiers: Shift+Enter and Ctrl+Enter would otherwise break the line.
        m_history.add(Trimmed(heldText()));
        QChar enter(u'\r');
        if (m_onKeyPress)
            m_onKeyPress(enter);
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        showRecalled(event->key() == Qt::Key_Up ? m_history.older(toPlainText()) : m_history.newer());
        event->accept();
        return;
    }
    const QString typed = event->text();
    const QString normalised = passThroughHandler(typed);
    if (normalised == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                       event->nativeVirtualKey(), event->nativeModifiers(), normalised, event->isAutoRepeat(),
                       static_cast<quint16>(event->count()));
    QPlainTextEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void PhraseBox::showRecalled(const std::optional<QString> &phrase) {
    if (!phrase)
        return;
    setPlainText(*phrase);
    moveCursor(QTextCursor::End);
}

void PhraseBox::inputMethodEvent(QInputMethodEvent *event) {
    const QString committed = event->commitString();
    QString normalised = passThroughHandler(committed);
    // The box takes no line breaks, from an input method either.
    normalised.remove(u'\r');
    normalised.remove(u'\n');
    if (normalised == committed) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(normalised, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

} // namespace kwirp
