#include "circle_shape.h"

#include <QPainter>
#include <QPen>

CircleShape::CircleShape(QColor borderColor, int borderWidth, QWidget* parent)
    : QWidget(parent), borderColor_(borderColor), borderWidth_(borderWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void CircleShape::paintEvent(QPaintEvent*) {
    const qreal diameter = qMin(width(), height());
    // A pen straddles its path, so the path runs half a pen inside the
    // diameter to keep the whole outline within it.
    const qreal inset = borderWidth_ / 2.0;
    const QRectF circle((width() - diameter) / 2 + inset, (height() - diameter) / 2 + inset,
                        diameter - borderWidth_, diameter - borderWidth_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor_, borderWidth_));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
}
