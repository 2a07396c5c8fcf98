// Won games one after another in the real main window, in-process on the
// offscreen platform: real clicks on the cells, the victory dialog closed
// by its OK as a player does, Initialize, and again. Prints the resident
// memory after the first won game, after 10 and 100, and after every 300,
// so a cost that every won game adds shows as a line that keeps rising,
// and a bounded one as a line that levels off.
//   victory_soak [games]   (default 1200)
// on the offscreen platform, or on the one QT_QPA_PLATFORM names.
#include <QApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app_fonts.h"
#include "main_window.h"
#include "game_driver.h"
#include "modal_watch.h"
#include "window_driver.h"

namespace {

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb in an X server).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpAppFonts();
    const int games = argc > 1 ? std::atoi(argv[1]) : 1200;

    MainWindow window;
    window.show();
    const auto moves = quorvel::FindWinningGame(window.PlayedGame().State());
    if (moves.empty()) return 1;
    for (int won = 1; won <= games; ++won) {
        window_test::Run(window, QStringLiteral("init"));
        QString seen;
        for (std::size_t j = 0; j < moves.size(); ++j) {
            const auto& m = moves[j];
            window_test::ClickCell(window, m.fromCol + 11 * m.fromRow);
            if (j + 1 < moves.size()) {
                window_test::ClickCell(window, m.toCol + 11 * m.toRow);
                continue;
            }
            // The last jump opens the victory dialog; its OK closes it.
            ModalWatch watch([&seen](QWidget* dialog) {
                seen = dialog->objectName();
                dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            });
            window_test::ClickCell(window, m.toCol + 11 * m.toRow);
        }
        if (seen != QLatin1String("Form4")) {
            std::fprintf(stderr, "game %d did not end in the victory dialog\n", won);
            return 1;
        }
        if (won == 1 || won == 10 || won == 100 || won % 300 == 0 || won == games)
            std::printf("resident memory after %3d won games: %ld KiB\n", won, ResidentKiB());
        std::fflush(stdout);
    }
    return 0;
}
