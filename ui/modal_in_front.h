// Keeps an application-modal dialog in front of the windows it blocks.
#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWindow;

// On Wayland the compositor raises whatever window the player clicks,
// blocked or not, and a client may not raise a window of its own (sway, by
// default, only marks a window that asks to be activated). So when a window
// that the open dialog blocks takes the focus, the dialog's surface is
// shown anew: a window being mapped is put in front and given the focus.
// Under X11 the window manager keeps a transient dialog over its owner and
// nothing is done.
class ModalInFront : public QObject {
public:
    explicit ModalInFront(QDialog& dialog);

private:
    void FocusWindowChanged(QWindow* window);

    QPointer<QDialog> dialog_;
};
