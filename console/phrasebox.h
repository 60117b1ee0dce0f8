// The phrase box: a one-line text box whose key-press handler sees each typed character before the box
// takes it, and may replace it. Up and Down recall the phrases entered earlier.
#pragma once

#include "phrasehistory.h"

#include <QPlainTextEdit>

#include <functional>
#include <optional>
#include <string>

namespace kwirp {

class PhraseBox : public QPlainTextEdit {
    Q_OBJECT

  public:
    // Called with each typed character; the box inserts whatever the handler leaves in `key`. Enter is
    // passed as '\r' and is never inserted.
    using KeyPressHandler = std::function<void(QChar &key)>;

    explicit PhraseBox(QWidget *parent = nullptr);

    void setKeyPressHandler(KeyPressHandler handler) { m_onKeyPress = std::move(handler); }

    // Adds the phrase the box holds, as the command will read it, to the phrases that Up and Down recall.
    void rememberPhrase();

    // The text as the box holds it. toPlainText() would turn a no-break space into a blank, which separates
    // words where the player typed none.
    QString heldText() const;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Dead keys and input methods (how á, ã and ç are typed on a Brazilian keyboard) commit text here
    // rather than through key presses. Pasted and dropped text reaches neither and stays as it came.
    void inputMethodEvent(QInputMethodEvent *event) override;

  private:
    class RemovedTextTeller;

    QString passThroughHandler(const QString &typed);
    void showRecalled(const std::optional<std::u32string> &phrase);

    KeyPressHandler m_onKeyPress;
    PhraseHistory m_history;
};

} // namespace kwirp
