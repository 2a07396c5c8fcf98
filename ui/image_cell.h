// An image control: shows a picture at its own size, or nothing at all, and
// reports a click anywhere over its rectangle.
#pragma once

#include <QPixmap>
#include <QWidget>

class ImageCell : public QWidget {
    Q_OBJECT
public:
    // index: the cell's number in its grid (or 0 for a lone image).
    ImageCell(int index, QWidget* parent);

    int Index() const { return index_; }

    // The picture is kept while the cell is hidden. A cell given a picture
    // takes the picture's size; a null pixmap means no picture.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

    // The click that a left-button press and release would give, for a
    // press that comes from an assistive tool: sent only while the cell is
    // shown, like every click.
    void Click();

signals:
    // A left-button press and release over the cell; never sent while the
    // cell is hidden.
    void Clicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int index_;
    QPixmap picture_;
    bool pressed_ = false;
};
