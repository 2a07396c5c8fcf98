// Keeps an application-modal dialog in front of the windows it blocks.
#pragma once

#include <QObject>
#include <QPointer>

class QDialog;
class QWindow;

// Under X11 the window manager keeps a transient dialog over its owner and
// nothing is done. On Wayland the toolkit tells the compositor the dialog's
// parent (and, where both have the dialog protocol, that it is modal), but
// a compositor may still raise whatever window the player clicks, blocked
// or not. So when a window that the open dialog blocks takes the focus, the
// dialog asks to be activated, with a token made from the player's click
// on the blocked window: the compositor brings the dialog in front with
// the focus, where the player left it. The dialog is never hidden for this:
// a hidden dialog's window is shown again where the compositor chooses,
// and on newer toolkits hiding it closes the dialog.
class ModalInFront : public QObject {
public:
    explicit ModalInFront(QDialog& dialog);

private:
    void FocusWindowChanged(QWindow* window);

    QPointer<QDialog> dialog_;
};
