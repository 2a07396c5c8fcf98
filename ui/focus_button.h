// The dialogs' push button: never a default button, pressed from the keyboard
// only while it has the focus.
#pragma once

#include <QPushButton>

// Space (as every push button) and Enter/Return press it while it has the
// focus; with the focus elsewhere in the dialog, Enter presses nothing.
class FocusButton : public QPushButton {
    Q_OBJECT
public:
    FocusButton(const QString& caption, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The button is drawn with a palette of the colours its own has, shared
    // by every button of those colours (see the .cpp).
    void initStyleOption(QStyleOptionButton* option) const override;
};
