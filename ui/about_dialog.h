// The About dialog.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner = nullptr);

    // Creates a fresh dialog at its design position, shows it modally over
    // `owner` and discards it once closed.
    static void ShowModal(QWidget* owner);
};
