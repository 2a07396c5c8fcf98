#include "message_box.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QAbstractButton>

#include "drawn_title_bar.h"
#include "modal_in_front.h"
#include "twips.h"

namespace {

// The victory dialog's "OK" button, so that the game's three OK buttons
// look alike.
constexpr int kOkWidthTwips = 1215;
constexpr int kOkHeightTwips = 375;

// Like the dialogs' buttons: a caption and nothing else, at their size. Some
// desktops would give a message box's buttons stock icons.
void PlainOkButton(QMessageBox& box) {
    QAbstractButton* ok = box.button(QMessageBox::Ok);
    ok->setIcon(QIcon());
    ok->setFixedSize(TwipsSize(kOkWidthTwips, kOkHeightTwips));
}

// A box without an icon still keeps a blank column where one would stand,
// and the text starts that far right of the button row; it starts at the
// margin instead, as the dialogs' texts do.
void TextAtTheMargin(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* text = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (box.icon() != QMessageBox::NoIcon || !grid || !text) return;
    for (int i = grid->count() - 1; i >= 0; --i) {
        int row, column, rows, columns;
        grid->getItemPosition(i, &row, &column, &rows, &columns);
        if (column == 0 && grid->itemAt(i)->spacerItem()) delete grid->takeAt(i);
    }
    int row, column, rows, columns;
    grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
    grid->removeWidget(text);
    grid->addWidget(text, row, 0, rows, column + columns);
}

}  // namespace

void ShowMessage(QWidget* owner, const Message& message) {
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::Ok, owner);
    // With a single button, OK is both what Enter and what Escape mean.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    box.setObjectName(message.name);
    box.setInformativeText(message.detail);
    // The texts may hold a folder's name: shown as written, never as
    // markup (a folder called "<img src=...>" would be loaded).
    box.setTextFormat(Qt::PlainText);
    for (QLabel* label : box.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
    PlainOkButton(box);
    TextAtTheMargin(box);
    new ModalInFront(box);
    DrawnTitleBar::AddWhereNeeded(box);
    box.exec();
}

void ShowMessage(QWidget* owner, const QString& text, QMessageBox::Icon icon) {
    Message message;
    message.text = text;
    message.icon = icon;
    ShowMessage(owner, message);
}
