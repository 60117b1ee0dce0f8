#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <mutex>

namespace kwirp {
namespace {

QAccessibleInterface *AccessibleAnnouncer(const QString &key, QObject *object) {
    if (key == QLatin1String(Announcer::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::StatusBar);
    if (key == QLatin1String(Announcement::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

void InstallAccessibleRoles() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(AccessibleAnnouncer); });
}

} // namespace

Announcement::Announcement(QWidget *parent) : QWidget(parent) {}

Announcer::Announcer(QWidget *parent) : QWidget(parent), m_announcement(new Announcement(this)) {
    InstallAccessibleRoles();
    setAccessibleName(QStringLiteral("Resposta"));
    // Hidden before the window first shows, so neither takes a pixel, a click or a place in the tab order.
    hide();
    m_announcement->hide();
}

void Announcer::announce(const QString &text) {
    if (text.isEmpty() || !QAccessible::isActive())
        return;
    m_announcement->setAccessibleName(text);
    // Shown to screen readers only: hidden again first, so that the same answer twice is two showings.
    QAccessibleEvent hidden(m_announcement, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(m_announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace kwirp
