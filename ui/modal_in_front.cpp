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
    own->setVisible(false);
    own->setVisible(true);
}
