// What a screen reader says of a change away from its focus. A screen
// reader speaks what happens to the focus and mostly nothing else, and the
// toolkit's own change events (a description or a label that changes) are
// dropped or read late from a cache; an announcement is spoken at once. So
// the news of a click (the hole's new content, the new count, a refusal),
// of a board set up afresh (its name and count) or of the help's line is
// announced about the window it concerns. Nothing is shown on the screen,
// and nothing is done while no assistive tool listens.
#pragma once

class QString;
class QWidget;

// Tells the tools `news` about the window of `widget` at once. Qt 6.8 and
// later send the toolkit's announcement; older ones show a notification
// named `news`.
void TellAssistiveTools(QWidget& widget, const QString& news);
