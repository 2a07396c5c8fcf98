#include "spoken_news.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

constexpr const char* kNewsName = "QuorvelNews";

// The notification: a bare object beside the window's controls, listed by
// none of them, with the news as its name.
class AccessibleNews : public QAccessibleObject {
public:
    explicit AccessibleNews(QObject* news) : QAccessibleObject(news) {}

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    QWindow* window() const override {
        QAccessibleInterface* up = parent();
        return up ? up->window() : nullptr;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? object()->property(kNewsName).toString() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
};

void Announce(QWidget& window, const QString& news) {
    QObject* notice =
        window.findChild<QObject*>(QLatin1String(kNewsName), Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new QObject(&window);
        notice->setObjectName(QLatin1String(kNewsName));
        QAccessible::registerAccessibleInterface(new AccessibleNews(notice));
    }
    notice->setProperty(kNewsName, news);
    // A reader that keeps names in a cache reads the new one only when told
    // it changed, before the notification shows.
    QAccessibleEvent renamed(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

#else

void Announce(QWidget& window, const QString& news) {
    QAccessibleAnnouncementEvent event(&window, news);
    QAccessible::updateAccessibility(&event);
}

#endif

}  // namespace

void TellAssistiveTools(QWidget& widget, const QString& news) {
    if (!QAccessible::isActive() || news.isEmpty()) return;
    Announce(*widget.window(), news);
}
