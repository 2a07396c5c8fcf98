#include "accessibility.h"

#include <algorithm>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

#include "accessible_board.h"
#include "background_area.h"
#include "cell_grid.h"
#include "circle_shape.h"
#include "image_cell.h"

namespace {

constexpr const char* kKeptFromTools = "quorvelKeptFromAssistiveTools";

bool IsKeptFromTools(const QObject* object) { return object->property(kKeptFromTools).toBool(); }

// A control no player ever sees, as tools get it: invisible, with nothing
// to read or write, no children and no action.
class KeptFromTools : public QAccessibleWidget {
public:
    explicit KeptFromTools(QWidget* widget) : QAccessibleWidget(widget) {}

    void* interface_cast(QAccessible::InterfaceType) override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;
        return state;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QStringList actionNames() const override { return {}; }
    void doAction(const QString&) override {}
};

// The main window's client area as a player sees it: the controls that are
// shown, and the board in play in place of its grid of cells. The ring is
// a drawing, not a control, and the hidden ones are not there at all.
class AccessibleClientArea : public QAccessibleWidget {
public:
    explicit AccessibleClientArea(QWidget* widget) : QAccessibleWidget(widget) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }

    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> shown = Shown();
        if (index < 0 || index >= static_cast<int>(shown.size())) return nullptr;
        return shown[index];
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> shown = Shown();
        const auto at = std::find(shown.begin(), shown.end(), child);
        return at == shown.end() ? -1 : static_cast<int>(at - shown.begin());
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (QAccessibleInterface* shown : Shown())
            if (shown->rect().contains(x, y)) return shown;
        return nullptr;
    }

private:
    // In reading order: top to bottom, then left to right.
    std::vector<QAccessibleInterface*> Shown() const {
        std::vector<QAccessibleInterface*> shown;
        for (QObject* child : widget()->children()) {
            if (auto* grid = qobject_cast<CellGrid*>(child)) {
                if (grid->CellsVisible())
                    shown.push_back(QAccessible::queryAccessibleInterface(grid));
                continue;
            }
            auto* control = qobject_cast<QWidget*>(child);
            if (!control || control->isWindow() || !control->isVisibleTo(widget())) continue;
            if (qobject_cast<ImageCell*>(control) || qobject_cast<CircleShape*>(control)) continue;
            shown.push_back(QAccessible::queryAccessibleInterface(control));
        }
        shown.erase(std::remove(shown.begin(), shown.end(), nullptr), shown.end());
        std::stable_sort(shown.begin(), shown.end(),
                         [](const QAccessibleInterface* a, const QAccessibleInterface* b) {
                             const QRect ra = a->rect();
                             const QRect rb = b->rect();
                             return ra.top() != rb.top() ? ra.top() < rb.top()
                                                         : ra.left() < rb.left();
                         });
        return shown;
    }
};

QAccessibleInterface* GameInterfaces(const QString& key, QObject* object) {
    if (object->isWidgetType() && IsKeptFromTools(object))
        return new KeptFromTools(static_cast<QWidget*>(object));
    if (key == QLatin1String(CellGrid::staticMetaObject.className()))
        return new AccessibleBoard(static_cast<CellGrid*>(object));
    if (key == QLatin1String(ImageCell::staticMetaObject.className()))
        return new AccessibleCell(static_cast<ImageCell*>(object));
    if (key == QLatin1String(BackgroundArea::staticMetaObject.className()))
        return new AccessibleClientArea(static_cast<QWidget*>(object));
    return nullptr;
}

// Every event goes through here: those of controls kept from the tools are
// dropped (a hidden text box still moves its caret, its scroll bar still
// changes value), the rest go on to the platform's bridge.
QAccessible::UpdateHandler g_nextHandler = nullptr;

void PassOnUnlessKept(QAccessibleEvent* event) {
    QObject* object = event->object();
    if (object && IsKeptFromTools(object)) return;
    if (g_nextHandler) {
        g_nextHandler(event);
        return;
    }
    // With no handler installed the toolkit hands the event to the bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(PassOnUnlessKept);
}

void Announce(QObject* object, QAccessible::Event type) {
    QAccessibleEvent event(object, type);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(GameInterfaces);
    g_nextHandler = QAccessible::installUpdateHandler(PassOnUnlessKept);
}

void KeepFromAssistiveTools(QWidget* widget) {
    QList<QWidget*> all = widget->findChildren<QWidget*>();
    all.prepend(widget);
    for (QWidget* each : all) {
        each->setProperty(kKeptFromTools, true);
        // A control announces its caption as it is made, which makes and
        // keeps its ordinary interface even while no tool listens: dropped
        // here, the next look-up makes the one that keeps it away.
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(each)));
    }
}

void AnnounceCellContent(CellGrid& grid, int k) {
    if (!QAccessible::isActive() || !BoardPlaceOf(grid, k)) return;
    Announce(grid.Cell(k), QAccessible::DescriptionChanged);
}

void AnnounceBoardChange(CellGrid& grid) {
    if (!QAccessible::isActive()) return;
    Announce(&grid, grid.CellsVisible() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    Announce(&grid, QAccessible::NameChanged);
    Announce(&grid, QAccessible::ObjectReorder);
    if (QObject* area = grid.parent()) Announce(area, QAccessible::ObjectReorder);
}
