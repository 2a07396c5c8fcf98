// What the About and victory dialogs share: the frame and the way they are
// shown.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>

// Title bar with system menu and close button, no minimise or maximise
// button, no context-help button; the frame stays resizable. Neither dialog
// has a cancel button, so Escape does not close it either. While it is open it
// stays in front of the windows it blocks (see ModalInFront).
void SetDialogFrame(QDialog& dialog, const QString& title, QPoint designPosition, QSize clientSize);

// Creates a Dialog over `owner`, runs it application-modal and discards it
// when it closes: every showing starts from the design again.
template <typename Dialog>
void RunFreshModal(QWidget* owner) {
    Dialog dialog(owner);
    dialog.exec();
}
