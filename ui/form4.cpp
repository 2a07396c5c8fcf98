/*
 * Builds the victory dialog: a yellow window with the banner picture and an OK button that closes
 * it. The constructor does the whole set-up, and ShowModal only passes the owner to RunFreshModal,
 * so no dialog is kept here between two showings.
 */
#include "form4.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "dialog_frame.h"
#include "focus_button.h"
#include "screen_pictures.h"
#include "twips.h"

Form4::Form4(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form4"));
    SetDialogFrame(*this, QStringLiteral("やったね！！"), TwipsPoint(480, 2445),
                   TwipsSize(5085, 1770));

    // The banner's ground is the same yellow, so its edges do not show.
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
    setAutoFillBackground(true);

    // The dialog is the Qt parent of this label and of the button, so it deletes both.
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
    // Closing takes the same path as the window's own close control, so both end the dialog alike.
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
    Command1->setFocus(Qt::OtherFocusReason);
}

void Form4::ShowModal(QWidget* owner) { RunFreshModal<Form4>(owner); }
