// The game's program: one main window, shown once it has set up its board.
#include <QApplication>

#include "accessibility.h"
#include "app_fonts.h"
#include "display_check.h"
#include "form1.h"

int main(int argc, char* argv[]) {
    ExpectDisplay();
    QApplication app(argc, argv);
    DisplayFound();
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    SetUpAppFonts();
    WarnIfNoJapaneseFont();
    InstallAccessibility();

    Form1 window;
    window.show();
    return QApplication::exec();
}
