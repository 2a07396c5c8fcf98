// One board grid: an index-addressed array of image cells laid out by a
// GridGeometry, sharing one click handler.
#pragma once

#include <vector>

#include <QObject>

#include "grid_geometry.h"

class ImageCell;
class QPixmap;
class QWidget;

class CellGrid : public QObject {
    Q_OBJECT
public:
    // Creates width^2 cells on `parent`, each named `name` and placed at its
    // rectangle, with no picture.
    CellGrid(const char* name, const GridGeometry& geometry, QWidget* parent);

    int width() const { return width_; }
    int size() const { return static_cast<int>(cells_.size()); }

    // k in 0 .. size() - 1.
    ImageCell* cell(int k) const { return cells_[k]; }
    void setPicture(int k, const QPixmap& picture);

    // Shows or hides every cell; pictures are kept either way.
    void setCellsVisible(bool visible);

signals:
    // A click on visible cell k.
    void cellClicked(int k);

private:
    int width_;
    std::vector<ImageCell*> cells_;
};
