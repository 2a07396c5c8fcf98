#include "screen_check.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "drawn_picture.h"

namespace {

using quorvel::pictures::kGreatestRatio;
using quorvel::pictures::kLeastRatio;

// An 8-bit screen gives the toolkit no painter at all: the window stays black.
constexpr int kLeastDepth = 15;
// The main window is its design client area and a menu bar; a window larger
// than twice that only comes from a font setting far beyond any screen's.
constexpr int kGreatestSizeFactor = 2;

[[noreturn]] void Refuse(const QString& why) {
    std::fprintf(stderr, "Quorvel cannot start: %s\n", why.toLocal8Bit().constData());
    std::fflush(stderr);
    // Nothing has been shown or saved; the toolkit's own clean-up would
    // only draw and free what this setting makes.
    std::_Exit(1);
}

}  // namespace

void RefuseUndrawableScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) Refuse(QStringLiteral("the display has no screen"));
    const double ratio = screen->devicePixelRatio();
    // NaN fails both comparisons and is refused with the rest.
    if (!(ratio >= kLeastRatio && ratio <= kGreatestRatio))
        Refuse(QStringLiteral("the screen's scale is %1 device pixels a pixel, and the game "
                              "draws at scales from %2 to %3 only (see QT_SCALE_FACTOR, "
                              "QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI)")
                   .arg(ratio)
                   .arg(kLeastRatio)
                   .arg(kGreatestRatio));
    if (screen->depth() < kLeastDepth)
        Refuse(QStringLiteral("the screen's depth of %1 bits a pixel is not supported; the game "
                              "needs %2 bits or more")
                   .arg(screen->depth())
                   .arg(kLeastDepth));
}

void RefuseUndrawableWindow(const QWidget& window, QSize designClient) {
    const QSize size = window.size();
    const QSize design = designClient * kGreatestSizeFactor;
    if (size.width() > design.width() || size.height() > design.height())
        Refuse(QStringLiteral("its window would be %1 × %2 pixels, more than the %3 × %4 it "
                              "draws at most (see QT_FONT_DPI)")
                   .arg(size.width())
                   .arg(size.height())
                   .arg(design.width())
                   .arg(design.height()));
}
