/*
 * Builds the modal victory dialog: a banner picture on a yellow ground above one OK button that
 * closes it. The constructor does the whole layout in twips, and ShowModal leaves running the
 * dialog to RunFreshModal.
 */
#include "victory_dialog.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>

#include "dialog_frame.h"
#include "focus_button.h"
#include "screen_pictures.h"
#include "twips.h"

VictoryDialog::VictoryDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form4"));
    // At 15 twips to the pixel, the position becomes (32, 163) and the client size 339 by 118
    // pixels.
    SetDialogFrame(*this, QStringLiteral("やったね！！"), TwipsPoint(480, 2445),
                   TwipsSize(5085, 1770));

    // The banner's ground is the same yellow, so its edges do not show.
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, QColor(255, 255, 0));
    setPalette(yellow);
    setAutoFillBackground(true);

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("Image1"));
    // The word the banner shows, for those who cannot see it.
    banner->setAccessibleName(QStringLiteral("Congratulation"));
    banner->setGeometry(TwipsRect(360, 0, 4350, 990));
    // The ratio is read once, here; a later move to another screen does not fetch the picture
    // again.
    banner->setPixmap(
        ScreenPicture(quorvel::pictures::Picture::VictoryBanner, devicePixelRatioF()));
    banner->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    banner->setFocusPolicy(Qt::NoFocus);

    auto* okButton = new FocusButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("Command1"));
    okButton->setGeometry(TwipsRect(2040, 1080, 1215, 375));
    connect(okButton, &QPushButton::clicked, this, &QDialog::close);
    okButton->setFocus(Qt::OtherFocusReason);
}

void VictoryDialog::ShowModal(QWidget* owner) { RunFreshModal<VictoryDialog>(owner); }
