#include "spoken_news.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "accessible_board.h"
#include "cell_grid.h"
#include "image_cell.h"

namespace {

struct Pending {
    QPointer<ImageCell> hole;
    QString count;
    QString board;
    QPointer<QWidget> window;  // the window the news is about
    bool queued = false;
};

Pending& News() {
    static Pending pending;
    return pending;
}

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

void TellThrough(QWidget& window, const QString& news) {
    QObject* notice =
        window.findChild<QObject*>(QLatin1String(kNewsName), Qt::FindDirectChildrenOnly);
    if (!notice) {
        notice = new QObject(&window);
        notice->setObjectName(QLatin1String(kNewsName));
        QAccessible::registerAccessibleInterface(new AccessibleNews(notice));
    }
    notice->setProperty(kNewsName, news);
    QAccessibleEvent event(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void Tell() {
    Pending& p = News();
    QStringList parts;
    if (!p.board.isEmpty()) parts << p.board;
    if (p.hole) parts << HoleContentText(*p.hole);
    if (!p.count.isEmpty()) parts << p.count;
    QPointer<QWidget> window = p.window;
    p = Pending{};
    // A dialog opened meanwhile speaks for itself.
    if (parts.isEmpty() || !window || QApplication::activeModalWidget()) return;
    TellThrough(*window, parts.join(QStringLiteral("、")));
}

// Once the click or command under way has been answered.
void TellSoon(const QWidget* about) {
    Pending& p = News();
    if (about) p.window = about->window();
    if (p.queued) return;
    p.queued = true;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (News().queued) Tell();
        },
        Qt::QueuedConnection);
}

}  // namespace

void NewsOfFocusedHole(ImageCell& cell) {
    if (!QAccessible::isActive()) return;
    News().hole = &cell;
    TellSoon(&cell);
}

void NewsOfCount(const QString& caption, const QWidget& label) {
    if (!QAccessible::isActive()) return;
    Pending& p = News();
    p.count = caption;
    // A jump ends with the count and may open the victory dialog at once:
    // the landing hole and the count are told before it opens.
    if (p.hole) {
        Tell();
        return;
    }
    TellSoon(&label);
}

void NewsOfNewBoard(const CellGrid& grid) {
    if (!QAccessible::isActive() || !grid.CellsVisible()) return;
    Pending& p = News();
    p.board = AccessibleBoardName(grid);
    p.hole = nullptr;
    p.window = grid.Cell(0)->window();
    Tell();
}

void TellAssistiveTools(QWidget& window, const QString& news) {
    if (!QAccessible::isActive() || news.isEmpty()) return;
    TellThrough(*window.window(), news);
}
