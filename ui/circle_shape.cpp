#include "circle_shape.h"

#include <system_error>

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

namespace {

// Whether a ring (a pixmap or an image) is drawn for the box and the ratio
// that `shape` has now.
template <typename Picture>
bool Fits(const Picture& ring, const QWidget& shape) {
    return ring.deviceIndependentSize().toSize() == shape.size() &&
           qFuzzyCompare(ring.devicePixelRatio(), shape.devicePixelRatioF());
}

}  // namespace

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
    try {
        ahead_ = std::async(std::launch::async, Ring, size(), devicePixelRatioF(), borderColor_,
                            borderWidth_);
    } catch (const std::system_error&) {
        // No thread to spare: the first painting draws the ring.
    }
}

void CircleShape::paintEvent(QPaintEvent* event) {
    if (!Fits(ring_, *this)) {
        QImage ring = ahead_.valid() ? ahead_.get() : QImage();
        if (!Fits(ring, *this))
            ring = Ring(size(), devicePixelRatioF(), borderColor_, borderWidth_);
        ring_ = QPixmap::fromImage(std::move(ring));
    }
    const QRect area = event->rect();
    const qreal ratio = ring_.devicePixelRatio();
    QPainter painter(this);
    painter.drawPixmap(area, ring_,
                       QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
}
