#include "circle_shape.h"

#include <system_error>

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

CircleShape::CircleShape(QColor borderColor, int borderWidth, QWidget* parent)
    : QWidget(parent), borderColor_(borderColor), borderWidth_(borderWidth) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

QImage CircleShape::Ring(QSize size, qreal ratio, QColor color, int width) {
    QImage ring(size * ratio, QImage::Format_ARGB32_Premultiplied);
    ring.setDevicePixelRatio(ratio);
    ring.fill(Qt::transparent);

    const qreal diameter = qMin(size.width(), size.height());
    // A pen straddles its path, so the path runs half a pen inside the
    // diameter to keep the whole outline within it.
    const qreal inset = width / 2.0;
    const QRectF circle((size.width() - diameter) / 2 + inset,
                        (size.height() - diameter) / 2 + inset, diameter - width, diameter - width);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    return ring;
}

void CircleShape::DrawAhead() {
    aheadSize_ = size();
    aheadRatio_ = devicePixelRatioF();
    try {
        ahead_ = std::async(std::launch::async, Ring, aheadSize_, aheadRatio_, borderColor_,
                            borderWidth_);
    } catch (const std::system_error&) {
        // No thread to spare: the first painting draws the ring.
    }
}

void CircleShape::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (ring_.deviceIndependentSize().toSize() != size() ||
        !qFuzzyCompare(ring_.devicePixelRatio(), ratio)) {
        QImage ring;
        if (ahead_.valid()) {
            ring = ahead_.get();
            if (aheadSize_ != size() || !qFuzzyCompare(aheadRatio_, ratio)) ring = QImage();
        }
        if (ring.isNull()) ring = Ring(size(), ratio, borderColor_, borderWidth_);
        ring_ = QPixmap::fromImage(std::move(ring));
    }
    const QRect area = event->rect();
    const qreal pixels = ring_.devicePixelRatio();
    QPainter painter(this);
    painter.drawPixmap(area, ring_,
                       QRectF(area.topLeft() * pixels, area.size() * pixels).toAlignedRect());
}
