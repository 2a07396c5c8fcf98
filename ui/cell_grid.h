// One board grid: an index-addressed array of image cells laid out by a
// GridGeometry, sharing one click handler. It also keeps, for assistive
// tools, which board it shows, which tile each cell was given and the count
// caption shown beside it. It tells nobody of its changes: it answers
// whether something changed, and the window tells the tools.
#pragma once

#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "board.h"
#include "grid_geometry.h"
#include "tile.h"

class ImageCell;
class QPixmap;
class QWidget;

class CellGrid : public QObject {
    Q_OBJECT
public:
    // Creates width^2 cells on `parent`, each named `name` and placed at its
    // rectangle, with no picture.
    CellGrid(const char* name, const GridGeometry& geometry, QWidget* parent);

    int Width() const { return width_; }
    int Size() const { return static_cast<int>(cells_.size()); }

    // k in 0 .. size() - 1.
    ImageCell* Cell(int k) const { return cells_[k]; }
    // Whether `cell` is one of this grid's cells.
    bool Holds(const ImageCell& cell) const;

    // Gives cell k `tile` and shows `picture`, the tile's picture; whether
    // the cell had another tile (or none) before.
    bool SetTile(int k, quorvel::Tile tile, const QPixmap& picture);
    // The tile cell k was last given; none before its first.
    std::optional<quorvel::Tile> ShownTile(int k) const { return tiles_[k]; }

    // The board drawn on the grid, of this grid's width; none before the
    // first drawing. Whether it was another board.
    bool SetBoardType(quorvel::BoardType type);
    std::optional<quorvel::BoardType> ShownBoard() const { return boardType_; }

    // Shows or hides every cell; pictures are kept either way. Whether the
    // grid was shown or hidden the other way before.
    bool SetCellsVisible(bool visible);
    bool CellsVisible() const { return cellsVisible_; }

    // The count caption shown with the board.
    void SetCountCaption(const QString& caption) { countCaption_ = caption; }
    const QString& CountCaption() const { return countCaption_; }

signals:
    // A click on visible cell k.
    void CellClicked(int k);

private:
    int width_;
    std::vector<ImageCell*> cells_;
    std::vector<std::optional<quorvel::Tile>> tiles_;
    std::optional<quorvel::BoardType> boardType_;
    bool cellsVisible_ = false;
    QString countCaption_;
};
