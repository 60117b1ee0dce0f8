// The main window: the phrase box, the message line, the vocabulary lists, the file-name label and the
// script view, bound to the command cycle.
#pragma once

#include "commandcycle.h"
#include "console.h"

#include <QPoint>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPlainTextEdit;

namespace Ui {
class TForm1;
}

namespace kwirp {
class Announcer;
class PhraseBox;
} // namespace kwirp

class TForm1 final : public QWidget, public kwirp::Console {
    Q_OBJECT

  public:
    // Shows an error to the player. The default is a modal dialog with an error icon and an OK button; tests
    // put their own in its place.
    using ErrorReporter = std::function<void(const QString &text)>;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void setErrorReporter(ErrorReporter reporter);

    // Puts the adventure's own words (verbos.txt and substantivos.txt in the working directory) in Verbos and
    // Palavs in place of the built-in ones, when it brings them. When they cannot be used, reports the file,
    // line and reason, empties both lists and closes the phrase box, so that no phrase is ever played
    // against the wrong words, and returns false.
    bool UseAdventureWords();
    const kwirp::CommandState &commandState() const { return m_cycle.state(); }

    // The phrase box's key-press handler: upper-cases each typed character, and runs a command on Enter.
    void FraseKeyPress(QObject *Sender, QChar &Key);

    // Console
    std::string phraseText() const override;
    void setPhraseText(std::string_view text) override;
    void repaintPhrase() override;
    void focusPhrase() override;
    void setMessage(std::string_view text) override;
    void repaintMessage() override;
    void setFileLabel(std::string_view text) override;
    void showScript(const std::vector<std::string> &lines) override;
    const kwirp::Vocabulary &verbs() const override;
    const kwirp::Vocabulary &nouns() const override;
    void reportError(std::string_view text) override;

    // Where the window opens, and its size with the frame that the desktop draws around it.
    static constexpr QPoint DesignedPosition{192, 107};
    static constexpr QSize DesignedOuterSize{490, 375};

    // The window's own size inside a frame whose sides add up to `frame`: the designed outer size less the
    // frame, but never less than `controls`, the extent of the controls from the window's top-left corner.
    // A frame with a tall title bar (GNOME's is 37 pixels) would otherwise cut off the bottom of the script
    // view; the window then grows past the designed outer size instead.
    static QSize ClientSizeInFrame(QSize frame, QSize controls);

  protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void fitOuterSize();
    void reportGeometry() const;

    const std::unique_ptr<Ui::TForm1> m_ui;

  public:
    // The console elements, under the names the adventure's authors know them by.
    kwirp::PhraseBox *const Frase;
    QLabel *const Label1;
    QListWidget *const Verbos;
    QListWidget *const Palavs;
    QLabel *const Mensag;
    QPlainTextEdit *const Memo1;
    QLabel *const Label2;

  private:
    // A list box's entries in Windows-1252, converted again only after the list has changed rather than at
    // every Enter, which costs a large list dearly (docs/MAINTAINING.md has the figures).
    struct ConvertedEntries {
        const kwirp::Vocabulary &of(const QListWidget &list);
        kwirp::Vocabulary entries;
        bool stale = true;
    };
    mutable ConvertedEntries m_verbs;
    mutable ConvertedEntries m_nouns;
    kwirp::CommandCycle m_cycle;
    kwirp::Announcer *const m_announcer;
    ErrorReporter m_reportError;
    bool m_outerSizeFitted = false;
};
