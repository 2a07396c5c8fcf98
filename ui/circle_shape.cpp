#include "circle_shape.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

namespace {

// Whether a ring image is drawn for the box and the ratio that `shape` has
// now.
bool Fits(const QImage& ring, const QWidget& shape) {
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

std::vector<CircleShape::Piece> CircleShape::PiecesOf(const QImage& ring) {
    // Bands of a few rows, each cut to what its left and its right half
    // hold of the ring: the pieces follow the circle closely, and what they
    // leave out is wholly transparent, which painted would change nothing.
    constexpr int kBandRows = 8;
    const int middle = ring.width() / 2;
    std::vector<Piece> pieces;
    for (int top = 0; top < ring.height(); top += kBandRows) {
        const int rows = std::min(kBandRows, ring.height() - top);
        for (const auto& [from, to] : {std::pair{0, middle}, std::pair{middle, ring.width()}}) {
            int left = to, right = from - 1;
            for (int y = top; y < top + rows; ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(ring.constScanLine(y));
                for (int x = from; x < to; ++x)
                    if (qAlpha(line[x]) != 0) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            }
            if (right < left) continue;
            const QRect place(left, top, right - left + 1, rows);
            QPixmap picture = QPixmap::fromImage(ring.copy(place));
            picture.setDevicePixelRatio(ring.devicePixelRatio());
            pieces.push_back({place, std::move(picture)});
        }
    }
    return pieces;
}

void CircleShape::paintEvent(QPaintEvent* event) {
    if (piecesSize_ != size() || !qFuzzyCompare(piecesRatio_, devicePixelRatioF())) {
        QImage ring = ahead_.valid() ? ahead_.get() : QImage();
        if (!Fits(ring, *this))
            ring = Ring(size(), devicePixelRatioF(), borderColor_, borderWidth_);
        pieces_ = PiecesOf(ring);
        piecesSize_ = size();
        piecesRatio_ = devicePixelRatioF();
    }
    const QRect area = event->rect();
    const qreal ratio = piecesRatio_;
    const QRect device = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect();
    QPainter painter(this);
    for (const Piece& piece : pieces_) {
        const QRect part = piece.place & device;
        if (part.isEmpty()) continue;
        painter.drawPixmap(QRectF(QPointF(part.topLeft()) / ratio, QSizeF(part.size()) / ratio),
                           piece.picture,
                           QRectF(part.topLeft() - piece.place.topLeft(), part.size()));
    }
}
