#include "background_area.h"

#include <QPaintEvent>
#include <QPainter>

BackgroundArea::BackgroundArea(QColor backColor, QWidget* parent)
    : QWidget(parent), backColor_(backColor) {
    // Everything under the picture is painted here, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundArea::SetPicture(const QPixmap& picture, QSize laid) {
    if (picture.cacheKey() == picture_.cacheKey() && laid == laid_) return;
    picture_ = picture;
    laid_ = laid;
    update();
}

void BackgroundArea::paintEvent(QPaintEvent* event) {
    // The painter is clipped to the exposed region: a repainted cell costs
    // 32 x 32 pixels, not the whole area, and only the copies of the
    // picture that meet it are drawn.
    QPainter painter(this);
    const QRect laid(QPoint(0, 0), laid_);
    // The back colour shows only where the picture is not laid.
    if (!laid.contains(event->rect())) painter.fillRect(event->rect(), backColor_);
    const QSize step = picture_.deviceIndependentSize().toSize();
    const QRect shown = event->rect() & laid;
    if (step.isEmpty() || shown.isEmpty()) return;
    painter.setClipRect(laid, Qt::IntersectClip);
    for (int y = shown.top() / step.height() * step.height(); y <= shown.bottom();
         y += step.height())
        for (int x = shown.left() / step.width() * step.width(); x <= shown.right();
             x += step.width())
            painter.drawPixmap(x, y, picture_);
}
