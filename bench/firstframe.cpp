// Linked into the start-up probes: ends the program once the first frame of its window is painted, and
// prints when that was, on the clock the parent started it by, with the resident memory at that moment.
// It hooks in when the application object is made, so the KWIRP probe runs the program's own main unchanged.
#include "benchsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <cinttypes>
#include <cstdio>

namespace {

class FirstFrame final : public QObject {
  public:
    explicit FirstFrame(QObject *parent) : QObject(parent) {}

  protected:
    // Every widget of a window is painted in one pass that ends with the window's frame being flushed to
    // the screen; a zero timer started at the first paint event fires just after that flush.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QTimer::singleShot(0, this, [] {
                const std::int64_t frameNs = kwirp::bench::NowNs();
                std::printf("frame_ns=%" PRId64 " rss_kib=%" PRId64 " anon_kib=%" PRId64 "\n", frameNs,
                            kwirp::bench::ResidentKiB(), kwirp::bench::AnonymousResidentKiB());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool m_painted = false;
};

void WatchForFirstFrame() {
    QCoreApplication::instance()->installEventFilter(new FirstFrame(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchForFirstFrame)
