#include "cell_grid.h"

#include "image_cell.h"

CellGrid::CellGrid(const char* name, const GridGeometry& geometry, QWidget* parent)
    : QObject(parent), width_(geometry.width) {
    setObjectName(QString::fromLatin1(name));
    const int count = width_ * width_;
    cells_.reserve(count);
    for (int k = 0; k < count; ++k) {
        auto* cell = new ImageCell(k, parent);
        cell->setObjectName(objectName());
        cell->setGeometry(geometry.CellRect(k));
        connect(cell, &ImageCell::clicked, this, &CellGrid::cellClicked);
        cells_.push_back(cell);
    }
}

void CellGrid::setPicture(int k, const QPixmap& picture) { cells_[k]->setPicture(picture); }

void CellGrid::setCellsVisible(bool visible) {
    for (ImageCell* cell : cells_) cell->setVisible(visible);
}
