/*
 * Paints a pixmap and turns a left press and release into one signal, with pressed_ carrying the
 * state between the two events.
 */
#include "image_cell.h"

#include <QMouseEvent>
#include <QPainter>

ImageCell::ImageCell(int index, QWidget* parent) : QWidget(parent), index_(index) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageCell::SetPicture(const QPixmap& picture) {
    if (picture.cacheKey() == picture_.cacheKey()) return;
    picture_ = picture;
    // At ratio 2 a picture 96 pixels wide makes a cell 48 wide; a null one leaves the size alone.
    if (!picture_.isNull()) resize(picture_.deviceIndependentSize().toSize());
    update();
}

void ImageCell::Click() {
    if (isVisible()) emit Clicked(index_);
}

void ImageCell::paintEvent(QPaintEvent*) {
    // Without a picture the cell stays see-through: the window's background
    // and the ring round the board show where it lies.
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void ImageCell::mousePressEvent(QMouseEvent* event) {
    // Pressing another button before the left one is released cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ImageCell::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit Clicked(index_);
}
