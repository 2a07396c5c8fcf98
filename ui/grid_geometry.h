// Where the cells of the two board grids sit in the main window's client
// area, as design data in twips.
#pragma once

#include <array>

#include <QRect>

#include "board.h"

// Columns and rows share one table: cell (c, r) spans position[c] ..
// position[c] + extent[c] across and position[r] .. position[r] + extent[r]
// down. Only the first WidthOf(grid) entries are used.
struct GridGeometry {
    quorvel::Grid grid;
    std::array<int, 11> position;  // twips from the client area's top-left
    std::array<int, 11> extent;    // twips

    // Pixel rectangle of cell k = column + width * row, k in 0 .. width^2 - 1.
    QRect CellRect(int k) const;
};

// Thin 135-twip border lines round 480-twip playing cells; both grids are
// centred on 2280, 2280, the middle of the cross grid's centre cell.
inline constexpr GridGeometry kCrossGridGeometry{
    quorvel::Grid::Cross,
    {120, 360, 600, 1080, 1560, 2040, 2520, 3000, 3480, 4080, 4320},
    {135, 135, 480, 480, 480, 480, 480, 480, 480, 135, 135}};

inline constexpr GridGeometry kSquareGridGeometry{quorvel::Grid::Square,
                                                  {840, 1080, 1320, 1800, 2280, 2760, 3360, 3600},
                                                  {135, 135, 480, 480, 480, 480, 135, 135}};
