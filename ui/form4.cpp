#include "form4.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "platform/dialog_frame.h"
#include "platform/focus_button.h"
#include "screen_pictures.h"
#include "twips.h"

namespace {

const QPoint kDesignPosition = TwipsPoint(480, 2445);
const QSize kClientSize = TwipsSize(5085, 1770);

}  // namespace

Form4::Form4(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form4"));
    SetDialogFrame(*this, QStringLiteral("やったね！！"), kDesignPosition, kClientSize);

    // The banner's ground is the same yellow, so its edges do not show.
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
    setAutoFillBackground(true);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // The word the banner shows, for those who cannot see it.
    Image1->setAccessibleName(QStringLiteral("Congratulation"));
    Image1->setGeometry(TwipsRect(360, 0, 4350, 990));
    Image1->setPixmap(
        ScreenPicture(quorvel::pictures::Picture::VictoryBanner, devicePixelRatioF()));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setFocusPolicy(Qt::NoFocus);

    auto* Command1 = new FocusButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(TwipsRect(2040, 1080, 1215, 375));
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    Command1->setFocus(Qt::OtherFocusReason);
}

void Form4::ShowModal(QWidget* owner) {
    // One victory dialog for the whole run, set back to its design for every
    // win. A fresh dialog each time would leave behind, in the toolkit's
    // picture cache, the button pictures the style drew for it: they are
    // keyed by the dialog's own yellow palette, which is new in every dialog.
    auto* dialog = owner->findChild<Form4*>(QString(), Qt::FindDirectChildrenOnly);
    if (!dialog) dialog = new Form4(owner);
    dialog->move(kDesignPosition);
    dialog->resize(kClientSize);
    dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->setFocus(Qt::OtherFocusReason);
    dialog->exec();
}
