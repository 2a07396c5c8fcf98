#include "record_box.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

#include <algorithm>

namespace {

// A Qt text document keeps paragraphs, not line ends: CR LF would come back
// as a lone paragraph break. The box therefore shows the text with LF line
// ends, and the exact bytes live beside it.
QString Shown(const std::string& text) {
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return shown;
}

}  // namespace

RecordBox::RecordBox(const char* name, QWidget* parent) : edit_(new QPlainTextEdit(parent)) {
    edit_->setObjectName(QString::fromLatin1(name));
    edit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The game is the only writer; a typed character would part the shown
    // text from the kept one.
    edit_->setReadOnly(true);
    edit_->viewport()->setCursor(Qt::ArrowCursor);
}

void RecordBox::Show(const std::string& text, std::size_t caret) {
    text_ = text;
    edit_->setPlainText(Shown(text));
    // Setting the text leaves the caret at the start.
    if (caret == 0) return;
    // A caret between CR and LF stands at the end of that line on screen.
    std::string before = text.substr(0, std::min(caret, text.size()));
    if (!before.empty() && before.back() == '\r') before.pop_back();
    QTextCursor cursor = edit_->textCursor();
    cursor.setPosition(static_cast<int>(Shown(before).size()));
    edit_->setTextCursor(cursor);
}
