/*
 * Builds the cells and remembers what they show, so that assistive tools hear of a tile, board or
 * visibility only when it differs from the stored one. Each setter stores the new value before
 * announcing it.
 */
#include "cell_grid.h"

#include "accessibility.h"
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
    // Every grid numbers its cells from 0, so the index alone proves nothing and the address is
    // compared too.
    return cell.Index() >= 0 && cell.Index() < Size() && cells_[cell.Index()] == &cell;
}

void CellGrid::SetTile(int k, quorvel::Tile tile, const QPixmap& picture) {
    cells_[k]->SetPicture(picture);
    if (tiles_[k] == tile) return;
    tiles_[k] = tile;
    AnnounceCellContent(*this, k);
}

void CellGrid::SetBoardType(quorvel::BoardType type) {
    if (boardType_ == type) return;
    boardType_ = type;
    AnnounceBoardChange(*this);
}

void CellGrid::SetCellsVisible(bool visible) {
    // Done before the comparison: the flag starts false, yet a first call to hide must still reach
    // the cells.
    for (ImageCell* cell : cells_) cell->setVisible(visible);
    if (cellsVisible_ == visible) return;
    cellsVisible_ = visible;
    AnnounceBoardChange(*this);
}
