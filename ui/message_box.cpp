#include "message_box.h"

void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, QString::fromLatin1(kMessageBoxTitle), text, QMessageBox::Ok, owner);
    // With a single button, OK is both what Enter and what Escape mean.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setObjectName(QStringLiteral("MessageBox"));
    // The text may hold a folder's name: shown as written, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
