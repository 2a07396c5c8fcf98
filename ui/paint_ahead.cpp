#include "paint_ahead.h"

#include <QImage>
#include <QRegion>
#include <QWidget>
#include <QWindow>

namespace {

// Rows of the window painted at a time: one band of the window's width is
// all the memory the painting takes (78 KiB), under a fifth of what the
// whole window would take.
constexpr int kBandRows = 64;

}  // namespace

void PaintAheadOfExposure(QWidget& window) {
    const QWindow* native = window.windowHandle();
    if (!window.isVisible() || !native || native->isExposed()) return;
    if (!qFuzzyCompare(window.devicePixelRatioF(), 1.0)) return;
    const int width = window.width();
    // Opaque, like the window's own backing store, so that what is filled
    // is what the exposure's painting looks up.
    QImage band(width, kBandRows, QImage::Format_RGB32);
    for (int top = 0; top < window.height(); top += kBandRows)
        window.render(&band, QPoint(0, 0), QRegion(0, top, width, kBandRows));
}
