#include "focus_button.h"

#include <QKeyEvent>

FocusButton::FocusButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    // A dialog makes its first auto-default button the default one when it
    // opens, and Enter would then close the About dialog while its picture
    // holds the focus. Our dialogs have no default button at all.
    setAutoDefault(false);
    setDefault(false);
}

void FocusButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
