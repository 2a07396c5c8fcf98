// The main window's client area: a back colour, and over it a picture laid
// side by side from the top-left corner, at its own size, over a given
// area (a picture as large as that area is laid once), never stretched.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QWidget>

class BackgroundArea : public QWidget {
    Q_OBJECT
public:
    BackgroundArea(QColor backColor, QWidget* parent);

    // `picture` laid over the area of `laid` pixels from the top-left corner.
    void SetPicture(const QPixmap& picture, QSize laid);
    const QPixmap& Picture() const { return picture_; }
    QSize Laid() const { return laid_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backColor_;
    QPixmap picture_;
    QSize laid_;
};
