#include "help/help_window_place.h"

#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QRect HelpFrameBeside(const QRect& gameFrame, const QSize& helpFrame, const QRect& screen) {
    const QSize size = helpFrame.boundedTo(screen.size());
    const int besideRight = gameFrame.right() + 1;
    const int besideLeft = gameFrame.left() - size.width();
    const int lastLeft = screen.right() + 1 - size.width();
    int x;
    if (besideRight <= lastLeft)
        x = besideRight;
    else if (besideLeft >= screen.left())
        x = besideLeft;
    else  // no room on either side: cover as little of the game as the screen allows
        x = screen.right() - gameFrame.right() >= gameFrame.left() - screen.left() ? lastLeft
                                                                                   : screen.left();
    const int y = std::clamp(gameFrame.top(), screen.top(), screen.bottom() + 1 - size.height());
    return QRect(QPoint(x, y), size);
}

namespace {

// A help window's place is first worked out with the game's frame, the only
// one known before the window manager has framed the help window. Its own
// frame may turn out otherwise (a window that can be resized has a thicker
// border), so the place is worked out again once, with the real frame.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& help, const QRect& gameFrame, const QRect& screen, const QSize& estimate)
        : QObject(&help), help_(help), gameFrame_(gameFrame), screen_(screen), estimate_(estimate) {
        help.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize) {
            const QRect frame = help_.frameGeometry();
            if (frame == help_.geometry()) return false;  // not framed yet
            if (frame.size() != estimate_) {
                const QRect place = HelpFrameBeside(gameFrame_, frame.size(), screen_);
                help_.resize(help_.size() - (frame.size() - place.size()));
                help_.move(place.topLeft());
            }
            deleteLater();
        } else if (type == QEvent::Hide && !event->spontaneous()) {
            deleteLater();  // closed before it was framed: left where it is
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& help_;
    const QRect gameFrame_, screen_;
    const QSize estimate_;
};

}  // namespace

void PlaceBesideGame(QWidget& help, const QWidget& game) {
    const QRect gameFrame = game.frameGeometry(), client = game.geometry();
    const QRect screen = game.screen()->availableGeometry();
    const QMargins border(client.left() - gameFrame.left(), client.top() - gameFrame.top(),
                          gameFrame.right() - client.right(), gameFrame.bottom() - client.bottom());
    const QRect place = HelpFrameBeside(gameFrame, help.size().grownBy(border), screen);
    help.resize(place.size().shrunkBy(border));
    // Before its first showing a window's position is that of its frame.
    help.move(place.topLeft());
    new FrameWatch(help, gameFrame, screen, place.size());
}
