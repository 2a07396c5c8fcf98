// The game's message box: one text, an OK button only, the game's name in
// the title bar.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

inline constexpr const char* kMessageBoxTitle = "Quorvel";

// One message: its text, an optional detail shown below it, the icon, and
// the box's title and object name (the help's messages have their own).
struct Message {
    QString text;
    QString detail;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title = QString::fromLatin1(kMessageBoxTitle);
    QString name = QStringLiteral("MessageBox");
};

// Shows `message` modally over `owner` and returns once the player has
// closed the box (OK, Enter, Escape or the title bar's close button). Every
// text is shown as written, never as markup. While it is open the box stays
// in front of the windows it blocks (ModalInFront), and where the toolkit
// would draw its decorations it has the game's own title bar
// (DrawnTitleBar): its title and a close button.
void ShowMessage(QWidget* owner, const Message& message);
void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon = QMessageBox::NoIcon);
