// The board diagrams of the help file: PNG files that lie beside pelq.hlp,
// drawn by draw-pictures. Each shows a board as a square of cells, one hole
// a cell, with the hole's disc centred in its cell.
#pragma once

namespace quorvel::help_pictures {

struct BoardDiagram {
    const char* file;   // the bare name the help file's <img src> gives
    int width, height;  // of the whole picture, in pixels
    int left, top;      // where the first cell starts
    int cell;           // a cell's side
    int side;           // cells across and down
    double radius;      // of a hole's disc
};

// The French board, its holes coloured along the diagonals in three colours.
inline constexpr BoardDiagram kFrenchColours{"help-french-colours.png", 180, 180, 6, 6, 24, 7, 9.5};
// The square, marking which first marbles taken off can lead to one marble.
inline constexpr BoardDiagram kSquareOpenings{
    "help-square-openings.png", 124, 124, 6, 6, 28, 4, 11.5};
// The English board as it starts, its columns and rows numbered 0 to 6 as
// the solution writes them.
inline constexpr BoardDiagram kEnglishHoles{"help-english-holes.png", 190, 190, 16, 16, 24, 7, 9.5};

}  // namespace quorvel::help_pictures
