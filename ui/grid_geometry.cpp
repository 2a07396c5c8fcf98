/*
 * Turns a cell number into pixels: on the 11-wide cross grid, k = 13 is column 2, row 1.
 */
#include "grid_geometry.h"

#include "twips.h"

QRect GridGeometry::CellRect(int k) const {
    const int width = quorvel::WidthOf(grid);
    const int col = k % width;
    const int row = k / width;
    return TwipsRect(position[col], position[row], extent[col], extent[row]);
}
