// Plays the main window the way the player does: real mouse clicks on what
// lies under a point of the client area, the menu items and the buttons, and
// reads back what the board shows.
#pragma once

#include <vector>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

class MainWindow;
class ImageCell;
class QWidget;

namespace window_test {

// The design rectangles of the cells in client-area pixels, cell k =
// column + width * row of the grid `width` wide (11 or 8).
QRect ExpectedCellRect(int width, int k);

// The cells of grid "Image1" or "Image2", indexed by their cell number.
std::vector<ImageCell*> Cells(const MainWindow& window, const char* grid);

// What every cell of a grid shows, one row per line joined by "/":
// '-' no picture, 'o' marble, '@' picked-up marble, '.' hole, '#' plain wood.
QString Diagram(const MainWindow& window, const char* grid);

// The grid ("Image1" or "Image2") whose cells are visible.
const char* ShownGrid(const MainWindow& window);

// A left click on whatever widget lies under `at` (client-area pixels).
// Returns that widget.
QWidget* ClickAt(MainWindow& window, QPoint at);

// A left press at `pressAt` and its release at `releaseAt` (client-area
// pixels), both through the window as the platform delivers them, so the
// widget under the press keeps the mouse until the release. Returns the
// widget under the press.
QWidget* PressAndRelease(MainWindow& window, QPoint pressAt, QPoint releaseAt);

// A click on the centre of cell k's design rectangle in the shown grid.
void ClickCell(MainWindow& window, int k);

// Runs one step, closing any modal window it opens with its OK or close
// button and noting what that window was, as "message: <text>" for the
// game's message box or the window's object name otherwise. Steps:
//   "english", "spanish", "french", "menu-init"  the Option menu's items
//   "init"                                        the Initialize button
//   "help", "about"                               the Help menu's items
//   "click K"                                     a click on cell K
QStringList Run(MainWindow& window, const QString& step);

}  // namespace window_test
