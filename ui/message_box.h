// The game's message box: one text, an OK button only, the game's name in
// the title bar.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

inline constexpr const char* kMessageBoxTitle = "Quorvel";

// Shows `text` modally over `owner` and returns once the player has closed
// the box (OK, Enter, Escape or the title bar's close button).
void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);
