#include "circle_shape.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

CircleShape::CircleShape(QColor borderColor, int borderWidth, QWidget* parent)
    : QWidget(parent), borderColor_(borderColor), borderWidth_(borderWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CircleShape::DrawRing() {
    const qreal ratio = devicePixelRatioF();
    ring_ = QPixmap(size() * ratio);
    ring_.setDevicePixelRatio(ratio);
    ring_.fill(Qt::transparent);

    const qreal diameter = qMin(width(), height());
    // A pen straddles its path, so the path runs half a pen inside the
    // diameter to keep the whole outline within it.
    const qreal inset = borderWidth_ / 2.0;
    const QRectF circle((width() - diameter) / 2 + inset, (height() - diameter) / 2 + inset,
                        diameter - borderWidth_, diameter - borderWidth_);
    QPainter painter(&ring_);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor_, borderWidth_));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
}

void CircleShape::paintEvent(QPaintEvent* event) {
    if (ring_.deviceIndependentSize().toSize() != size() ||
        !qFuzzyCompare(ring_.devicePixelRatio(), devicePixelRatioF()))
        DrawRing();
    const QRect area = event->rect();
    const qreal ratio = ring_.devicePixelRatio();
    QPainter painter(this);
    painter.drawPixmap(area, ring_,
                       QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
}
