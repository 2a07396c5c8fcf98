// The victory dialog.
#pragma once

#include <QDialog>

class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(QWidget* owner = nullptr);

    // Shows `owner`'s one victory dialog (made at the first win) modally over
    // it, at its design position and size with the focus on its button;
    // closed, it is hidden until the next win.
    static void ShowModal(QWidget* owner);
};
