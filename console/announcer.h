// Tells screen readers of an answer that appears away from the focus. Screen readers read out what changes
// where the focus is; the message line changes while the focus stays in the phrase box, and a label's new
// text goes unheard (Orca drops name changes of labels). A notification that shows is read out wherever it
// is, once each time it shows, the same text twice included.
#pragma once

#include <QWidget>

namespace kwirp {

// The notification itself: never shown on screen, shown to screen readers once per announcement.
class Announcement final : public QWidget {
    Q_OBJECT

  public:
    explicit Announcement(QWidget *parent);
};

// Holds the notification as a status bar holds its messages, which screen readers read as the message alone
// rather than prefixed with the word "notification" at every answer (Orca 48 speaks the word before every
// notification, in a status bar or not). Hidden: the window looks as it did.
class Announcer final : public QWidget {
    Q_OBJECT

  public:
    explicit Announcer(QWidget *parent);

    // Read out `text` once; nothing for an empty text.
    void announce(const QString &text);

  private:
    Announcement *const m_announcement;
};

} // namespace kwirp
