// The victory dialog.
#pragma once

#include <QDialog>

class Form4 : public QDialog {
    Q_OBJECT
public:
    explicit Form4(QWidget* owner = nullptr);

    // Creates a fresh dialog at its design position, shows it modally over
    // `owner` and discards it once closed.
    static void ShowModal(QWidget* owner);
};
