// The game's message box beside the About and victory dialogs: its OK
// button looks like theirs (a caption only, their font, the victory
// dialog's size) and its text starts at the margin, not indented.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>

#include "app_fonts.h"
#include "about_dialog.h"
#include "victory_dialog.h"
#include "message_box.h"
#include "modal_watch.h"

namespace {

// What desktops that give message box buttons stock icons tell the toolkit;
// the offscreen platform alone would not.
class StockIconStyle : public QProxyStyle {
public:
    StockIconStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }
};

QPushButton* Command1(QDialog& dialog) {
    return dialog.findChild<QPushButton*>(QStringLiteral("Command1"));
}

struct SeenBox {
    bool shown = false;
    QString buttonText;
    bool buttonHasIcon = true;
    QSize buttonSize;
    QFont buttonFont;
    int textLeft = -1, buttonRowLeft = -1, marginLeft = -1;
    int iconRight = -1;  // -1: no icon shown
};

// Shows the game's message box, reads it while it is open and closes it
// from its OK button.
SeenBox Show(QWidget* owner, QMessageBox::Icon icon) {
    SeenBox seen;
    ModalWatch watch([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        const auto* text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const auto* picture = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
        seen.shown = true;
        seen.buttonText = ok->text();
        seen.buttonHasIcon = !ok->icon().isNull();
        seen.buttonSize = ok->size();
        seen.buttonFont = ok->font();
        seen.textLeft = text->mapTo(box, QPoint(0, 0)).x();
        seen.buttonRowLeft = ok->parentWidget()->mapTo(box, QPoint(0, 0)).x();
        seen.marginLeft = box->layout()->contentsMargins().left();
        if (picture && picture->isVisible())
            seen.iconRight = picture->mapTo(box, QPoint(picture->width(), 0)).x();
        ok->click();
    });
    ShowMessage(owner, QStringLiteral("はじめにとるグラス玉をクリックしてからゲーム開始です。"),
                icon);
    if (watch.timedOut()) seen.shown = false;
    return seen;
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpAppFonts();
        QApplication::setStyle(new StockIconStyle);
        // The toolkit's own box now carries the stock icon this test is about.
        QMessageBox stock(QMessageBox::NoIcon, QString(), QStringLiteral("x"), QMessageBox::Ok);
        QVERIFY(!stock.button(QMessageBox::Ok)->icon().isNull());
        owner_.resize(320, 200);
        owner_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner_));
    }

    void okButtonLooksLikeTheDialogsButtons() {
        AboutDialog about;
        VictoryDialog victory;
        QPushButton* aboutOk = Command1(about);
        QPushButton* victoryOk = Command1(victory);
        QVERIFY(aboutOk && victoryOk);

        const SeenBox seen = Show(&owner_, QMessageBox::NoIcon);
        QVERIFY(seen.shown);
        QCOMPARE(seen.buttonText, QStringLiteral("OK"));
        QVERIFY(!seen.buttonHasIcon);
        // The victory dialog's "OK" is 1215 x 375 twips; the About dialog's
        // "Ok" is as high.
        QCOMPARE(seen.buttonSize, QSize(81, 25));
        QCOMPARE(victoryOk->size(), QSize(81, 25));
        QCOMPARE(aboutOk->height(), 25);
        QCOMPARE(seen.buttonFont, victoryOk->font());
        QCOMPARE(seen.buttonFont, aboutOk->font());
        QCOMPARE(QFontInfo(seen.buttonFont).family(), QFontInfo(QApplication::font()).family());
    }

    void textStartsAtTheMargin() {
        const SeenBox seen = Show(&owner_, QMessageBox::NoIcon);
        QVERIFY(seen.shown);
        QCOMPARE(seen.iconRight, -1);
        QCOMPARE(seen.textLeft, seen.marginLeft);
        QCOMPARE(seen.buttonRowLeft, seen.marginLeft);
    }

    // A box with an icon keeps the icon in front of its text.
    void textFollowsAnIcon() {
        const SeenBox seen = Show(&owner_, QMessageBox::Warning);
        QVERIFY(seen.shown);
        QVERIFY(seen.iconRight > seen.marginLeft);
        QVERIFY2(
            seen.textLeft > seen.iconRight,
            qPrintable(
                QStringLiteral("text at %1, icon to %2").arg(seen.textLeft).arg(seen.iconRight)));
        QVERIFY(!seen.buttonHasIcon);
        QCOMPARE(seen.buttonSize, QSize(81, 25));
    }

private:
    QWidget owner_;
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
