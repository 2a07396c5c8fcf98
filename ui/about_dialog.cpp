#include "about_dialog.h"

#include <QLabel>
#include <QPixmap>

#include "dialog_frame.h"
#include "focus_button.h"
#include "screen_pictures.h"
#include "twips.h"

namespace {

// Opaque on the window colour, at a fixed place: no layout, so a label that
// reaches past the dialog's right edge is simply cut off there.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect rect,
                  Qt::Alignment alignment) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    label->setAlignment(alignment);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Window);
    label->setForegroundRole(QPalette::WindowText);
    label->setWordWrap(false);
    return label;
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Form3"));
    SetDialogFrame(*this, QStringLiteral("About Quorvel"), TwipsPoint(1425, 1530),
                   TwipsSize(3600, 2145));

    // Created in tab order: the picture first, so it holds the focus when the
    // dialog opens and Enter finds no button to press.
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("Picture1"));
    icon->setAccessibleName(QStringLiteral("Quorvel のアイコン"));
    icon->setGeometry(TwipsRect(120, 240, 615, 615));
    icon->setPixmap(ScreenPicture(quorvel::pictures::Picture::Icon, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setScaledContents(false);
    icon->setFocusPolicy(Qt::StrongFocus);

    auto* title = MakeLabel(this, "Label1", QStringLiteral("Quorvel  Ver 1.0"),
                            TwipsRect(840, 360, 3015, 375), Qt::AlignLeft | Qt::AlignTop);
    QFont gothic(QStringLiteral("ＭＳ ゴシック"), 12, QFont::Normal, false);
    gothic.setUnderline(false);
    gothic.setStrikeOut(false);
    title->setFont(gothic);

    // Short enough that, centred in a box that runs past the right edge, the
    // whole line still shows.
    MakeLabel(this, "Label2", QStringLiteral("© 2026 The Quorvel developers"),
              TwipsRect(120, 840, 3735, 495), Qt::AlignHCenter | Qt::AlignTop);

    auto* okButton = new FocusButton(QStringLiteral("Ok"), this);
    okButton->setObjectName(QStringLiteral("Command1"));
    okButton->setGeometry(TwipsRect(1200, 1440, 975, 375));
    connect(okButton, &QPushButton::clicked, this, &QDialog::close);

    setTabOrder(icon, okButton);
    icon->setFocus(Qt::OtherFocusReason);
}

void AboutDialog::ShowModal(QWidget* owner) { RunFreshModal<AboutDialog>(owner); }
