#include "modal_in_front.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

ModalInFront::ModalInFront(QDialog& dialog) : QObject(&dialog), dialog_(&dialog) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        connect(qApp, &QGuiApplication::focusWindowChanged, this,
                &ModalInFront::FocusWindowChanged);
}

void ModalInFront::FocusWindowChanged(QWindow* window) {
    QWindow* own = dialog_ ? dialog_->windowHandle() : nullptr;
    // Only a window of ours that the dialog blocks: the focus leaving the
    // game for another program is none of the dialog's business.
    if (window == nullptr || own == nullptr || window == own || !own->isVisible() ||
        QGuiApplication::modalWindow() != own)
        return;
    // The token is asked for on the surface of the window that has the
    // focus. A menu's popup (the one that opened the dialog, closing) may
    // have the focus a moment longer than its surface lives: the toolkit
    // (Qt 6.4) would then reach for a surface that is gone and crash. A
    // popup is never a window the dialog blocks anyway.
    if (window->handle() == nullptr || window->type() == Qt::Popup) return;
    // The toolkit asks the compositor for a token on behalf of the window
    // that has the focus now, with the serial of the click that gave it the
    // focus, and activates the dialog with it.
    own->requestActivate();
}
