#include "phrasebox.h"

#include "text.h"

#include <QAccessible>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTextDocument>

#include <utility>

namespace kwirp {
// While the box edits its text for a key or an input method. Qt's text control tells screen readers of
// removed text as blanks of the same length, for want of the old text, and Orca read a letter deleted with
// Backspace as "space". The box knows the text as it was, and tells them the letters that went.
class PhraseBox::RemovedTextTeller {
  public:
    explicit RemovedTextTeller(const PhraseBox &box) : m_telling(QAccessible::isActive() && !s_box) {
        if (!m_telling)
            return; // nobody listens, or an outer edit already tells
        s_box = &box;
        s_before = box.heldText();
        s_next = QAccessible::installUpdateHandler(&Tell);
    }
    ~RemovedTextTeller() {
        if (!m_telling)
            return;
        QAccessible::installUpdateHandler(s_next);
        s_box = nullptr;
        s_before.clear();
    }
    RemovedTextTeller(const RemovedTextTeller &) = delete;
    RemovedTextTeller &operator=(const RemovedTextTeller &) = delete;

  private:
    static void Tell(QAccessibleEvent *event) {
        if (event->object() != s_box) {
            Forward(event);
            return;
        }
        const QString before = std::exchange(s_before, s_box->heldText());
        if (event->type() == QAccessible::TextRemoved) {
            const auto *removal = static_cast<QAccessibleTextRemoveEvent *>(event);
            const int at = removal->changePosition();
            const QString removed = before.mid(at, removal->textRemoved().size());
            if (at >= 0 && removed.size() == removal->textRemoved().size()) {
                QAccessibleTextRemoveEvent told(event->object(), at, removed);
                Forward(&told);
                return;
            }
        } else if (event->type() == QAccessible::TextUpdated) {
            const auto *update = static_cast<QAccessibleTextUpdateEvent *>(event);
            const int at = update->changePosition();
            const QString removed = before.mid(at, update->textRemoved().size());
            if (at >= 0 && removed.size() == update->textRemoved().size()) {
                QAccessibleTextUpdateEvent told(event->object(), at, removed, update->textInserted());
                Forward(&told);
                return;
            }
        }
        Forward(event);
    }

    // On to whatever handled events before: a test's handler, or none, which means the platform's
    // screen-reader bridge; Qt hands an event to the platform only while no handler is installed. (Passing
    // an event through updateAccessibility twice would matter only for a table's model change, and no table
    // changes while the box handles a key.)
    static void Forward(QAccessibleEvent *event) {
        if (s_next) {
            s_next(event);
            return;
        }
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::updateAccessibility(event);
        QAccessible::installUpdateHandler(&Tell);
    }

    const bool m_telling;
    static inline const PhraseBox *s_box = nullptr;
    static inline QString s_before;
    static inline QAccessible::UpdateHandler s_next = nullptr;
};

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
        QChar enter(u'\r');
        if (m_onKeyPress)
            m_onKeyPress(enter);
        event->accept();
        return;
    }
    const RemovedTextTeller teller(*this);
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        showRecalled(event->key() == Qt::Key_Up ? m_history.older(toPlainText().toStdU32String())
                                                : m_history.newer());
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

void PhraseBox::rememberPhrase() {
    m_history.add(Trim(heldText().toStdU32String()));
}

void PhraseBox::showRecalled(const std::optional<std::u32string> &phrase) {
    if (!phrase)
        return;
    setPlainText(QString::fromStdU32String(*phrase));
    moveCursor(QTextCursor::End);
}

void PhraseBox::inputMethodEvent(QInputMethodEvent *event) {
    const QString committed = event->commitString();
    QString normalised = passThroughHandler(committed);
    // The box takes no line breaks, from an input method either.
    normalised.remove(u'\r');
    normalised.remove(u'\n');
    const RemovedTextTeller teller(*this);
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
