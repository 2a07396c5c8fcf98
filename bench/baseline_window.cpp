// The floor the game's start-up is judged against: a bare window of the
// game's size with one menu and one label, under the same fonts as the game,
// and nothing else. With --latin its texts are plain ASCII, which shows what
// the Japanese glyphs alone cost.
#include <cstring>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "app_fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    SetUpAppFonts();
    const bool latin = argc > 1 && std::strcmp(argv[1], "--latin") == 0;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Baseline"));
    QMenu* menu =
        window.menuBar()->addMenu(latin ? QStringLiteral("&Game") : QString::fromUtf8("ｹﾞｰﾑ(&G)"));
    menu->addAction(latin ? QStringLiteral("E&xit") : QString::fromUtf8("終了(&X)"), &app,
                    &QApplication::quit);
    auto* label = new QLabel(latin ? QStringLiteral("32 left") : QString::fromUtf8("あと 32個"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.setCentralWidget(label);
    // The game's client area under its menu bar: 305 x 334 pixels.
    window.setFixedSize(305, 334 + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
