// What a screen reader says after a change away from the focus. A screen
// reader speaks what happens to the focus and mostly nothing else, and the
// toolkit's own change events (a description or a label that changes) are
// dropped or garbled on the way; a notification that shows is spoken at
// once. So the news of a click (the focused hole's new content, the new
// count) or of a board set up afresh (its name and count) is shown to the
// tools as one notification of the window it is about. It is nothing on the
// screen, and nothing happens while no assistive tool listens.
#pragma once

#include <QString>

class CellGrid;
class ImageCell;
class QWidget;

// Hole `cell`, which has the focus, holds something else now. Told once
// the click is answered, together with the count when that changed too.
void NewsOfFocusedHole(ImageCell& cell);

// The count caption `label` reads `caption` now.
void NewsOfCount(const QString& caption, const QWidget& label);

// `grid` shows a board set up afresh: its name and the count are told now.
void NewsOfNewBoard(const CellGrid& grid);

// Tells the tools `news` about `window` at once, as the other news is told.
void TellAssistiveTools(QWidget& window, const QString& news);
