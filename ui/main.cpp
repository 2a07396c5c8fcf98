// The game's program: one main window, shown once it has set up its board.
#include <QApplication>
#include <QScreen>

#include "accessibility.h"
#include "app_fonts.h"
#include "display_check.h"
#include "graphics_ahead.h"
#include "main_window.h"
#include "paint_ahead.h"
#include "game.h"
#include "screen_check.h"
#include "screen_pictures.h"
#include "window_pictures.h"

int main(int argc, char* argv[]) {
    ExpectDisplay();
    QApplication app(argc, argv);
    DisplayFound();
    const GraphicsStackAhead graphics;
    RefuseUndrawableScreen();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    // Every window names the desktop entry it belongs to, so that a desktop
    // shows the entry's name and icon for it: the Wayland app id, and under
    // X11 the application id property where the toolkit sets one (the
    // window class, "Quorvel", is the entry's StartupWMClass).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quorvel.Quorvel"));
    // The main window's pictures are read or drawn on other threads while
    // this one looks up the fonts and builds the window.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const qreal ratio = screen->devicePixelRatio();
        DrawAhead(
            WindowPictures::OpeningPictures(quorvel::TilesOfRestart(quorvel::kOpeningBoard), ratio),
            ratio);
    }
    SetUpAppFonts();
    WarnIfNoJapaneseFont();
    InstallAccessibility();

    MainWindow window;
    RefuseUndrawableWindow(window, MainWindow::ClientSize());
    window.show();
    // The desktop maps the window now; its first painting is made meanwhile.
    PaintAheadOfExposure(window);
    return QApplication::exec();
}
