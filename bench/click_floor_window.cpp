// The floor a click stands on: a bare window laid out like the game's, with
// a menu bar and one 32 x 32 cell where the game's cell 38 is, which turns
// dark and back on each click. Whatever a click costs here is the toolkit's
// and the X server's, not the game's.
//
// With --announce it tells assistive tools of each click as the game tells
// them of a pick-up or a put-back: the cell's description changed, and the
// news announced about the window. With --announce-jump, what the game tells
// them of a jump beyond a pick-up: the focus moved twice, three cells'
// descriptions changed, the count's label, and the news. What that costs with a tool
// listening is the least the game's click can cost with one.
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "app_fonts.h"
#include "spoken_news.h"

namespace {

enum class Announce { kNothing, kPickUp, kJump };

// A cell that takes the focus on a click, as the game's cells do; it draws
// nothing of its own.
QWidget* Neighbour(QWidget* parent, int x) {
    auto* cell = new QWidget(parent);
    cell->setFocusPolicy(Qt::ClickFocus);
    cell->setGeometry(x, 8, 32, 32);
    return cell;
}

class Cell : public QWidget {
public:
    Cell(QWidget* parent, Announce announce) : QWidget(parent), announce_(announce) {
        setFocusPolicy(Qt::ClickFocus);
        if (announce_ != Announce::kJump) return;
        over_ = Neighbour(parent, 8);
        landing_ = Neighbour(parent, 48);
        count_ = new QLabel(parent);
        count_->setGeometry(96, 8, 120, 20);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), dark_ ? QColor(20, 40, 40) : QColor(170, 200, 200));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        dark_ = !dark_;
        update();
        if (announce_ == Announce::kNothing || !QAccessible::isActive()) return;
        const QString content = dark_ ? QStringLiteral("dark") : QStringLiteral("light");
        if (announce_ == Announce::kPickUp) {
            // Tells the tools of the change itself, as the game's cell does.
            setAccessibleDescription(content);
            TellAssistiveTools(*this, dark_ ? QString::fromUtf8("持ち上げたグラス玉")
                                            : QString::fromUtf8("グラス玉"));
            return;
        }
        // A jump's two clicks move the focus twice: to the marble, then to
        // where it lands.
        landing_->setFocus(Qt::MouseFocusReason);
        setFocus(Qt::MouseFocusReason);
        for (QWidget* changed : {static_cast<QWidget*>(this), over_, landing_})
            changed->setAccessibleDescription(content + QString::number(++changes_));
        const QString count = QString::fromUtf8("残り %1 個").arg(changes_);
        count_->setText(count);
        TellAssistiveTools(*this, QString::fromUtf8("グラス玉、") + count);
    }

private:
    bool dark_ = false;
    Announce announce_;
    QWidget* over_ = nullptr;
    QWidget* landing_ = nullptr;
    QLabel* count_ = nullptr;
    int changes_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetUpAppFonts();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Click floor"));
    window.menuBar()
        ->addMenu(QString::fromUtf8("ｹﾞｰﾑ(&G)"))
        ->addAction(QString::fromUtf8("終了(&X)"), &app, &QApplication::quit);
    // The game's wood, so the benchmark finds the client area the same way.
    auto* client = new QWidget;
    QPalette wood = client->palette();
    wood.setColor(QPalette::Window, QColor(165, 140, 74));
    client->setPalette(wood);
    client->setAutoFillBackground(true);
    client->setFixedSize(305, 334);
    const QStringList arguments = app.arguments();
    const Announce announce =
        arguments.contains(QStringLiteral("--announce-jump")) ? Announce::kJump
        : arguments.contains(QStringLiteral("--announce"))    ? Announce::kPickUp
                                                              : Announce::kNothing;
    (new Cell(client, announce))->setGeometry(136, 72, 32, 32);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
