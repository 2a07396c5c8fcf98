// The floor a click stands on: a bare window laid out like the game's, with
// a menu bar and one 32 x 32 cell where the game's cell 38 is, which turns
// dark and back on each click. Whatever a click costs here is the toolkit's
// and the X server's, not the game's.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include "app_fonts.h"

namespace {

class Cell : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), dark_ ? QColor(20, 40, 40) : QColor(170, 200, 200));
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        dark_ = !dark_;
        update();
    }

private:
    bool dark_ = false;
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
    (new Cell(client))->setGeometry(136, 72, 32, 32);
    window.setCentralWidget(client);
    window.show();
    return app.exec();
}
