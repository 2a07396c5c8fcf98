// The victory dialog.
#pragma once

#include <QDialog>

class VictoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit VictoryDialog(QWidget* owner = nullptr);

    // Creates a fresh dialog at its design position, shows it modally over
    // `owner` and discards it once closed.
    static void ShowModal(QWidget* owner);
};
