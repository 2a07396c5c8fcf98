// The game on the accessibility bus: what assistive tools (a screen reader,
// an automation tool) find in the main window and what they are told when
// it changes. While no tool listens, every announcement is one flag test.
#pragma once

class CellGrid;
class QWidget;

// Gives the game's own widgets their accessible interfaces: the board in
// play as a table of its holes, each hole a cell that can be pressed, and
// a client area that lists only what a player sees. Call once, after the
// application object exists and before the main window is built.
void InstallAccessibility();

// Keeps `widget` and everything in it from assistive tools: listed nowhere,
// nothing to read, nothing to act on. For controls that are never shown;
// call it right after creating them.
void KeepFromAssistiveTools(QWidget* widget);

// Tells listening tools that cell k of `grid` holds something else now.
void AnnounceCellContent(CellGrid& grid, int k);

// Tells listening tools that `grid` came into play or left it, or shows
// another board (another name, other holes).
void AnnounceBoardChange(CellGrid& grid);
