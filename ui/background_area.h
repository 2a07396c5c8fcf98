// The main window's client area: a back colour, and over it a picture drawn
// at the top-left corner at its own size, neither stretched nor tiled.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class BackgroundArea : public QWidget {
    Q_OBJECT
public:
    BackgroundArea(QColor backColor, const QPixmap& picture, QWidget* parent);

    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor backColor_;
    QPixmap picture_;
};
