/*
 * Builds a square of cells and remembers what each one shows. The setters report whether the
 * remembered value changed, but pass pictures and visibility on to the cells regardless.
 */
#include "cell_grid.h"

#include "image_cell.h"

CellGrid::CellGrid(const char* name, const GridGeometry& geometry, QWidget* parent)
    : QObject(parent), width_(geometry.width) {
    setObjectName(QString::fromLatin1(name));
    const int count = width_ * width_;
    cells_.reserve(count);
    tiles_.resize(count);
    for (int k = 0; k < count; ++k) {
        auto* cell = new ImageCell(k, parent);
        cell->setObjectName(objectName());
        cell->setGeometry(geometry.CellRect(k));
        connect(cell, &ImageCell::Clicked, this, &CellGrid::CellClicked);
        cells_.push_back(cell);
    }
}

bool CellGrid::Holds(const ImageCell& cell) const {
    // The range test must come first because operator[] does not check; the pointer test then
    // rejects another grid's cell with the same index.
    return cell.Index() >= 0 && cell.Index() < Size() && cells_[cell.Index()] == &cell;
}

bool CellGrid::SetTile(int k, quorvel::Tile tile, const QPixmap& picture) {
    // Set before the comparison, so an unchanged tile still gets a new picture.
    cells_[k]->SetPicture(picture);
    if (tiles_[k] == tile) return false;
    tiles_[k] = tile;
    return true;
}

bool CellGrid::SetBoardType(quorvel::BoardType type) {
    if (boardType_ == type) return false;
    boardType_ = type;
    return true;
}

bool CellGrid::SetCellsVisible(bool visible) {
    for (ImageCell* cell : cells_) cell->setVisible(visible);
    if (cellsVisible_ == visible) return false;
    cellsVisible_ = visible;
    return true;
}
