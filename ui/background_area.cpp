#include "background_area.h"

#include <QPaintEvent>
#include <QPainter>

BackgroundArea::BackgroundArea(QColor backColor, const QPixmap& picture, QWidget* parent)
    : QWidget(parent), backColor_(backColor), picture_(picture) {
    // Everything under the picture is painted here, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackgroundArea::SetPicture(const QPixmap& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    update();
}

void BackgroundArea::paintEvent(QPaintEvent* event) {
    // The painter is clipped to the exposed region: a repainted cell costs
    // 32 x 32 pixels, not the whole area.
    QPainter painter(this);
    // The back colour shows only where the picture does not reach.
    const QRect covered(QPoint(0, 0), picture_.deviceIndependentSize().toSize());
    if (!covered.contains(event->rect())) painter.fillRect(event->rect(), backColor_);
    painter.drawPixmap(0, 0, picture_);
}
