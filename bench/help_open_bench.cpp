// How long the help window takes to show one help file, and what memory it
// costs: the viewer's own steps (read, build, pictures, layout, a first
// paint) for the file given, as the help control runs them. Run it under
// /usr/bin/time -v for the peak; it prints the time and the memory still
// held once the window is shown.
//
// help_open_bench FILE   (offscreen platform)
#include <QApplication>
#include <QElapsedTimer>
#include <QTextBrowser>
#include <cstdio>
#include <fstream>
#include <string>

#include "app_fonts.h"
#include "help/help_file_reader.h"
#include "help/help_page.h"
#include "help/help_viewer.h"

namespace {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpAppFonts();
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_open_bench FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QElapsedTimer clock;
    clock.start();
    const HelpText text = ReadHelpFile(path);
    HelpPage page;
    if (text.ok) page = PrepareHelpPage(text.text);
    const QString fault = !text.ok ? text.fault : page.fault;
    HelpViewer viewer;
    if (fault.isEmpty()) {
        viewer.ShowContents(path, page);
        QApplication::processEvents();
        viewer.grab();
    }
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    // A resize lays the whole text out again at the new width.
    clock.restart();
    if (fault.isEmpty()) {
        viewer.resize(viewer.width() - 100, viewer.height());
        QApplication::processEvents();
        viewer.grab();
    }
    std::printf("%s: %s after %.1f ms, resized in %.1f ms, %ld kB resident\n", argv[1],
                fault.isEmpty() ? "shown" : qPrintable("refused: " + fault), ms,
                double(clock.nsecsElapsed()) / 1e6, ResidentKilobytes());
    return 0;
}
