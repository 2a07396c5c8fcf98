// Won games one after another in the real main window, as a player wins
// them: real clicks on the cells, the victory dialog shown and painted on
// the screen, its OK pressed with the mouse, Initialize, and again. Prints
// the resident memory after 10, 100, 110 and 1,000 won games, and the
// growth from the 10th to the 110th and to the 1,000th against its target:
// a cost that every won game adds shows as growth that keeps rising, a
// bounded one as growth that levels off.
//   victory_soak [games]   (default 1000; at least 110 for the targets)
// on the offscreen platform, or on the one QT_QPA_PLATFORM names.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTest>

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

// Counts the paints the victory dialog's OK receives: it is pressed only
// once it has been painted, as a player sees it before pressing it.
class OkPaints : public QObject {
public:
    using QObject::QObject;
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("Command1") &&
            watched->parent() && watched->parent()->objectName() == QLatin1String("Form4"))
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void PrintTarget(const char* what, long fromKiB, long toKiB, long targetKiB) {
    const long growth = toKiB - fromKiB;
    std::printf("TARGET %s: %+ld KiB (target <= %ld KiB): %s\n", what, growth, targetKiB,
                growth <= targetKiB ? "holds" : "falls short");
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (QT_QPA_PLATFORM=xcb in an X server).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpAppFonts();
    const int games = argc > 1 ? std::atoi(argv[1]) : 1000;

    MainWindow window;
    window.show();
    const auto moves = quorvel::FindWinningGame(window.PlayedGame().State());
    if (moves.empty()) return 1;
    long after10 = -1, after110 = -1, after1000 = -1;
    std::printf("Won games at scale %g:\n", window.devicePixelRatioF());
    for (int won = 1; won <= games; ++won) {
        window_test::Run(window, QStringLiteral("init"));
        QString seen;
        bool painted = false;
        for (std::size_t j = 0; j < moves.size(); ++j) {
            const auto& m = moves[j];
            window_test::ClickCell(window, m.fromCol + 11 * m.fromRow);
            if (j + 1 < moves.size()) {
                window_test::ClickCell(window, m.toCol + 11 * m.toRow);
                continue;
            }
            // The last jump opens the victory dialog; once its OK has been
            // painted, a mouse click on the OK closes it.
            OkPaints count;
            app.installEventFilter(&count);
            ModalWatch watch([&seen, &painted, &count](QWidget* dialog) {
                seen = dialog->objectName();
                auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("Command1"));
                QElapsedTimer waited;
                waited.start();
                while (count.paints == 0 && waited.elapsed() < 5000)
                    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
                painted = count.paints > 0;
                QTest::mouseClick(ok, Qt::LeftButton);
            });
            window_test::ClickCell(window, m.toCol + 11 * m.toRow);
            app.removeEventFilter(&count);
        }
        if (seen != QLatin1String("Form4") || !painted) {
            std::fprintf(stderr, "game %d did not end in the victory dialog shown and painted\n",
                         won);
            return 1;
        }
        const long resident = ResidentKiB();
        if (won == 10) after10 = resident;
        if (won == 110) after110 = resident;
        if (won == 1000) after1000 = resident;
        if (won == 1 || won == 10 || won == 100 || won == 110 || won % 250 == 0 || won == games)
            std::printf("  resident memory after %4d won games: %ld KiB\n", won, resident);
        std::fflush(stdout);
    }
    const double ratio = window.devicePixelRatioF();
    char what[96];
    if (after110 > 0) {
        std::snprintf(what, sizeof what, "Won games at scale %g, growth 10th to 110th", ratio);
        PrintTarget(what, after10, after110, 300);
    }
    if (after1000 > 0) {
        std::snprintf(what, sizeof what, "Won games at scale %g, growth 10th to 1,000th", ratio);
        PrintTarget(what, after10, after1000, 1024);
    }
    return 0;
}
