// The About and victory dialogs as the player meets them: where they open,
// what they show, which keys close them and that nothing outlives a showing.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QWindow>

#include "app_fonts.h"
#include "font_names.h"
#include "about_dialog.h"
#include "victory_dialog.h"
#include "modal_watch.h"

namespace {

// Any name but Form3 opens the victory dialog. The tests expect the call to return only once the
// dialog has closed, so a ModalWatch has to be in place before it.
void ShowDialog(const QString& name, QWidget* owner) {
    if (name == QLatin1String("Form3"))
        AboutDialog::ShowModal(owner);
    else
        VictoryDialog::ShowModal(owner);
}

// Pictures and grabs are brought to one pixel format, with the alpha byte fixed at 0xFF, so that
// their pixel values can be compared directly. A resource that does not load gives a null image.
QImage Picture(const QString& resource) {
    return QImage(resource).convertToFormat(QImage::Format_RGB32);
}

// The widget's own pixels as drawn on screen.
QImage Grab(QWidget* widget) {
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `at` is the place in `shown` where the picture's top left pixel is expected. An empty picture
// matches anything because the loops never run, which is why the callers check the picture's size
// first.
bool SamePixels(const QImage& shown, const QImage& picture, QPoint at) {
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (shown.pixel(at.x() + x, at.y() + y) != picture.pixel(x, y)) return false;
    return true;
}

// Draws push buttons as the application's style does, noting the cache key
// of the palette each is drawn with, or, when told, drawing each with the
// button's own palette instead of the one it was handed.
class PaletteNotingStyle : public QProxyStyle {
public:
    // Switched between two grabs of the same button, so that both pictures come from the same code
    // and differ only if the palettes do.
    bool drawWithOwnPalette = false;
    // One key for each push button drawn, in drawing order.
    QList<qint64> drawnWith;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Only whole push buttons are noted. The parts a button is made of come through here as
        // other elements and pass on unchanged, so one drawing of a button adds one key.
        if (element != CE_PushButton || !widget)
            return QProxyStyle::drawControl(element, option, painter, widget);
        // drawControl is const in the base class, yet the log has to grow; the style objects in
        // the tests are not const, so the cast is allowed.
        auto* self = const_cast<PaletteNotingStyle*>(this);
        self->drawnWith << option->palette.cacheKey();
        // The change is made to a copy because the option handed in is const and belongs to the
        // caller. The key was taken above, before any swap, so it names the palette handed in even
        // when the button's own one is drawn.
        QStyleOptionButton own = *qstyleoption_cast<const QStyleOptionButton*>(option);
        if (drawWithOwnPalette) own.palette = widget->palette();
        QProxyStyle::drawControl(element, &own, painter, widget);
    }
};

}  // namespace

// Each test sets up a ModalWatch whose callback works on the dialog while it is open, copies what
// it sees into locals and closes it. The checks come after the showing has returned: a failing
// QVERIFY only leaves the function it stands in, which inside the callback would be the callback
// itself and not the test. timedOut() is looked at first, since the locals may otherwise hold
// nothing but their starting values.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the owner window and its button are shared
    // by them all.
    void initTestCase() {
        // The fonts the game sets up at start-up, the Gothic substitution among them.
        SetUpAppFonts();
        owner_.resize(320, 200);
        // The owner stands well away from the places the dialogs should open at. Its middle is
        // near (760, 500), so a 240 x 143 dialog centred on it would start near (640, 429) and not
        // at (95, 102).
        owner_.move(600, 400);
        ownerButton_ = new QPushButton(QStringLiteral("Exit"), &owner_);
        ownerButton_->setGeometry(10, 10, 80, 25);
        owner_.show();
        // ownerTakesNoClickWhileOpen sends clicks through the owner's window handle, which needs
        // the window to be up.
        QVERIFY(QTest::qWaitForWindowExposed(&owner_));
    }

    // Qt Test calls a function named like a test plus _data first, then runs the test once for
    // each row. The column names and types here must match the QFETCH lines of the test.
    void opensAtItsDesignPlaceAndSize_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("client");
        QTest::newRow("About") << "Form3" << QStringLiteral("About Quorvel") << QPoint(95, 102)
                               << QSize(240, 143);
        QTest::newRow("victory") << "Form4" << QStringLiteral("やったね！！") << QPoint(32, 163)
                                 << QSize(339, 118);
    }
    void opensAtItsDesignPlaceAndSize() {
        QFETCH(QString, dialog);
        QFETCH(QString, title);
        QFETCH(QPoint, position);
        QFETCH(QSize, client);
        // Only compared with null after the showing, never followed, because the dialog may be
        // gone by then.
        QWidget* seen = nullptr;
        Qt::WindowFlags flags;
        QRect frame, inner;
        Qt::WindowModality modality = Qt::NonModal;
        QString seenTitle, seenName;
        ModalWatch watch([&](QWidget* w) {
            seen = w;
            flags = w->windowFlags();
            // The frame includes the title bar and borders and gives the position; rect() is the
            // inside only and gives the client size.
            frame = w->frameGeometry();
            inner = w->rect();
            modality = w->windowModality();
            seenTitle = w->windowTitle();
            seenName = w->objectName();
            w->close();
        });
        ShowDialog(dialog, &owner_);
        QVERIFY(!watch.timedOut());
        QVERIFY(seen);
        QCOMPARE(seenName, dialog);
        QCOMPARE(seenTitle, title);
        QCOMPARE(frame.topLeft(), position);
        QCOMPARE(inner.size(), client);
        QCOMPARE(modality, Qt::ApplicationModal);
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    }

    void controlsSitAtTheirDesignRects_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("rect");  // pixels: the design twips / 15
        QTest::newRow("About picture") << "Form3"
                                       << "Picture1" << QRect(8, 16, 41, 41);
        QTest::newRow("About title") << "Form3"
                                     << "Label1" << QRect(56, 24, 201, 25);
        QTest::newRow("About notice") << "Form3"
                                      << "Label2" << QRect(8, 56, 249, 33);
        QTest::newRow("About button") << "Form3"
                                      << "Command1" << QRect(80, 96, 65, 25);
        QTest::newRow("victory banner") << "Form4"
                                        << "Image1" << QRect(24, 0, 290, 66);
        QTest::newRow("victory button") << "Form4"
                                        << "Command1" << QRect(136, 72, 81, 25);
    }
    void controlsSitAtTheirDesignRects() {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(QRect, rect);
        // These stay empty if the control is not found, and an empty rectangle equals none of the
        // expected ones, so a missing control fails the test.
        QRect before, afterDrag;
        QSize draggedTo;
        ModalWatch watch([&](QWidget* w) {
            QWidget* c = w->findChild<QWidget*>(control);
            if (c) before = c->geometry();
            // Dragging the frame changes the window, not its controls.
            w->resize(500, 400);
            // Lets the events of the resize be handled before the geometry is read; a layout that
            // moved the controls would have done so by then.
            QApplication::processEvents();
            draggedTo = w->size();
            if (c) afterDrag = c->geometry();
            w->close();
        });
        ShowDialog(dialog, &owner_);
        QVERIFY(!watch.timedOut());
        QCOMPARE(before, rect);
        // Shows that the resize really took effect. Had the window kept its size, unmoved controls
        // would prove nothing.
        QCOMPARE(draggedTo, QSize(500, 400));
        QCOMPARE(afterDrag, rect);
    }

    void aboutShowsNameVersionAndNotice() {
        QFont label1Font;
        QString label1Text, label2Text, buttonText, actualFamily;
        Qt::Alignment label1Align, label2Align;
        bool opaque = false;
        int label2Right = 0, clientWidth = 0, noticeWidth = 0;
        double noticeCentre = 0;
        ModalWatch watch([&](QWidget* w) {
            auto* label1 = w->findChild<QLabel*>("Label1");
            auto* label2 = w->findChild<QLabel*>("Label2");
            auto* button = w->findChild<QPushButton*>("Command1");
            // The comma expression closes the dialog and returns no value, as the callback must.
            // The locals then keep their starting values and the comparisons below fail, instead
            // of a null pointer being followed.
            if (!label1 || !label2 || !button) return w->close(), void();
            label1Font = label1->font();
            // font() holds the family asked for, while QFontInfo tells which family the system
            // really draws with. The two are checked apart below.
            actualFamily = QFontInfo(label1->font()).family();
            label1Text = label1->text();
            label2Text = label2->text();
            buttonText = button->text();
            label1Align = label1->alignment();
            label2Align = label2->alignment();
            // Opaque here means that both labels fill their own background, and do so with the
            // window colour.
            opaque = label1->autoFillBackground() && label2->autoFillBackground() &&
                     label1->backgroundRole() == QPalette::Window &&
                     label2->backgroundRole() == QPalette::Window;
            // QRect::right() is x + width - 1, so a label at x 8 with width 249 ends at 256,
            // beyond the client width of 240.
            label2Right = label2->geometry().right();
            // The text is centred in the label, not in the window. With the label at x 8 and 249
            // wide the centre is 132.5, which leaves 107.5 pixels up to the edge at 240, so the
            // notice may be at most 215 pixels wide.
            noticeCentre = label2->geometry().x() + label2->width() / 2.0;
            noticeWidth = label2->fontMetrics().horizontalAdvance(label2->text());
            clientWidth = w->width();
            w->close();
        });
        AboutDialog::ShowModal(&owner_);
        QVERIFY(!watch.timedOut());
        QCOMPARE(label1Text, QStringLiteral("Quorvel  Ver 1.0"));
        QCOMPARE(label1Font.family(), QStringLiteral("ＭＳ ゴシック"));
        QVERIFY2(GothicSubstituteNames().contains(actualFamily), qPrintable(actualFamily));
        QCOMPARE(label1Font.pointSize(), 12);
        QCOMPARE(label1Font.weight(), QFont::Normal);
        QVERIFY(!label1Font.italic() && !label1Font.underline() && !label1Font.strikeOut());
        QVERIFY(label1Align.testFlag(Qt::AlignLeft));
        QVERIFY(label2Align.testFlag(Qt::AlignHCenter));
        QVERIFY(label2Text.startsWith(QStringLiteral("© 2026")));
        // A single line is needed for the width check below, which measures the text as one run.
        QVERIFY(!label2Text.contains(QLatin1Char('\n')));
        // Centred in its box, the whole line stays left of the window's edge.
        QVERIFY2(noticeCentre + noticeWidth / 2.0 <= clientWidth,
                 qPrintable(QString::number(noticeWidth)));
        QCOMPARE(buttonText, QStringLiteral("Ok"));
        QVERIFY(opaque);
        // The labels reach past the right edge and are cut off there.
        QVERIFY(label2Right >= clientWidth);
    }

    void aboutPictureIsTheIconAtItsCorner() {
        QImage shown;
        QColor window;
        ModalWatch watch([&](QWidget* w) {
            if (auto* picture = w->findChild<QWidget*>("Picture1")) shown = Grab(picture);
            // Read while the dialog is open, to compare with the pixel beside the icon later.
            window = w->palette().color(QPalette::Window);
            w->close();
        });
        AboutDialog::ShowModal(&owner_);
        QVERIFY(!watch.timedOut());
        const QImage icon = Picture(QStringLiteral(":/pictures/icon.bmp"));
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(shown.size(), QSize(41, 41));
        QVERIFY(SamePixels(shown, icon, QPoint(0, 0)));
        // The icon covers pixels 0 to 31 of the 41 x 41 box both ways, so (36, 36) lies outside it
        // and must show the plain window colour.
        QCOMPARE(QColor(shown.pixel(36, 36)), window);
    }

    void victoryShowsTheBannerOnYellow() {
        QImage shown;
        QString caption;
        ModalWatch watch([&](QWidget* w) {
            shown = Grab(w);
            if (auto* button = w->findChild<QPushButton*>("Command1")) caption = button->text();
            w->close();
        });
        VictoryDialog::ShowModal(&owner_);
        QVERIFY(!watch.timedOut());
        const QImage banner = Picture(QStringLiteral(":/pictures/congratulation.bmp"));
        QCOMPARE(banner.size(), QSize(290, 66));
        QCOMPARE(caption, QStringLiteral("OK"));
        // The banner's own place in the dialog, so the grab of the whole window must hold it pixel
        // for pixel from (24, 0).
        QVERIFY(SamePixels(shown, banner, QPoint(24, 0)));
        // The banner covers x 24 to 313 and y 0 to 65. This point is below it and to its left, and
        // the next one, at x 330, is to its right, so both must show the background.
        QCOMPARE(QColor(shown.pixel(5, 100)), QColor(255, 255, 0));
        QCOMPARE(QColor(shown.pixel(330, 5)), QColor(255, 255, 0));
    }

    // The style keeps a button's pictures under its palette's cache key:
    // buttons of fresh dialogs, drawn exactly as their own palettes would
    // draw them, are drawn with one palette, so that no won game adds
    // pictures of its own.
    void freshDialogsDrawTheirButtonWithOnePaletteAsTheirOwn_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("About") << "Form3";
        QTest::newRow("victory") << "Form4";
    }
    void freshDialogsDrawTheirButtonWithOnePaletteAsTheirOwn() {
        QFETCH(QString, dialog);
        QList<qint64> keys;
        // Two showings, because one palette shared by fresh dialogs can only be seen by comparing
        // the keys of separate dialogs.
        for (int showing = 0; showing < 2; ++showing) {
            QImage asDrawn, withOwnPalette;
            PaletteNotingStyle style;
            ModalWatch watch([&](QWidget* w) {
                if (auto* button = w->findChild<QPushButton*>("Command1")) {
                    // setStyle does not take ownership, so the style stays a local of this round
                    // and has to outlive its use by the button.
                    button->setStyle(&style);
                    asDrawn = Grab(button);
                    style.drawWithOwnPalette = true;
                    withOwnPalette = Grab(button);
                    // Takes the button off the local style before that is destroyed, so the button
                    // never keeps a pointer to it.
                    button->setStyle(nullptr);
                }
                w->close();
            });
            ShowDialog(dialog, &owner_);
            QVERIFY(!watch.timedOut());
            // The image stays null when the button was not found, and two null images would pass
            // the comparisons that follow.
            QVERIFY2(!asDrawn.isNull(), "the dialog has no Command1");
            QCOMPARE(asDrawn.size(), withOwnPalette.size());
            QVERIFY2(asDrawn == withOwnPalette,
                     "the button is not drawn as its own palette draws it");
            // One key for each of the two grabs. The first belongs to the ordinary drawing, which
            // is the one to compare between dialogs.
            QCOMPARE(style.drawnWith.size(), 2);
            keys << style.drawnWith.first();
        }
        QVERIFY2(keys[0] == keys[1],
                 "each fresh dialog draws its button with a palette of its own");
    }

    void aboutEnterDoesNotCloseTabThenSpaceDoes() {
        QString focusAtOpen;
        QStringList focusAfterTabs;
        bool openAfterKeys = false, closedBySpace = false;
        bool anyDefault = true;  // until the buttons have been looked at
        ModalWatch watch([&](QWidget* w) {
            // Turns null if the dialog is deleted, so the checks after the key presses can tell
            // without touching a dead object.
            QPointer<QWidget> dialog = w;
            focusAtOpen = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            anyDefault = false;
            for (auto* b : w->findChildren<QPushButton*>())
                anyDefault = anyDefault || b->isDefault() || b->autoDefault();
            for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(w->focusWidget(), Qt::Key(key));
            QApplication::processEvents();
            openAfterKeys = dialog && dialog->isVisible();
            // If one of the keys did close the dialog, w may no longer exist, and the empty tab
            // list fails the test below.
            if (!openAfterKeys) return;
            // Tab goes round the two focus stops and back to the button.
            for (int tab = 0; tab < 3; ++tab) {
                QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
                focusAfterTabs << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
            }
            QTest::keyClick(w->focusWidget(), Qt::Key_Space);
            // The null test comes first, so isVisible() is only asked of a dialog that still
            // exists.
            closedBySpace = !dialog || !dialog->isVisible();
        });
        AboutDialog::ShowModal(&owner_);
        QVERIFY(!watch.timedOut());
        QCOMPARE(focusAtOpen, QStringLiteral("Picture1"));
        QVERIFY(openAfterKeys);
        // In a QDialog a default or autoDefault button can be pressed by Enter without having the
        // focus, so no button here may be either.
        QVERIFY(!anyDefault);
        // From Picture1 the first Tab reaches the button, the second goes back to the picture and
        // the third returns to the button, where Space then presses it.
        QCOMPARE(focusAfterTabs, QStringList({"Command1", "Picture1", "Command1"}));
        QVERIFY(closedBySpace);
    }

    void focusedButtonIsPressedBySpaceOrEnter_data() {
        QTest::addColumn<QString>("dialog");
        // How many Tab presses bring the focus to the button: none in the victory dialog, which
        // opens with it there, and one in the About dialog, which opens on the picture.
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::newRow("victory Space") << "Form4" << 0 << int(Qt::Key_Space);
        QTest::newRow("victory Return") << "Form4" << 0 << int(Qt::Key_Return);
        QTest::newRow("victory Enter") << "Form4" << 0 << int(Qt::Key_Enter);
        QTest::newRow("About Ok Return") << "Form3" << 1 << int(Qt::Key_Return);
    }
    // The counterpart of the test above: Return does close the About dialog once its button has
    // the focus.
    void focusedButtonIsPressedBySpaceOrEnter() {
        QFETCH(QString, dialog);
        QFETCH(int, tabs);
        QFETCH(int, key);
        QString focused;
        bool closed = false;
        ModalWatch watch([&](QWidget* w) {
            QPointer<QWidget> open = w;
            for (int i = 0; i < tabs; ++i) QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            focused = w->focusWidget() ? w->focusWidget()->objectName() : QString();
            QTest::keyClick(w->focusWidget(), Qt::Key(key));
            closed = !open || !open->isVisible();
        });
        ShowDialog(dialog, &owner_);
        QVERIFY(!watch.timedOut());
        QCOMPARE(focused, QStringLiteral("Command1"));
        QVERIFY(closed);
    }

    // Neither dialog has a cancel button: Escape leaves the victory dialog
    // open, and Tab cannot move the focus off its one button.
    void victoryKeepsFocusOnItsButtonAndIgnoresEscape() {
        // Filled in two steps: first every child that Tab can reach, then the widget holding the
        // focus after a Tab. Command1 twice therefore means that it is the only stop and that Tab
        // stayed on it.
        QStringList stops;
        bool openAfterEscape = false;
        ModalWatch watch([&](QWidget* w) {
            for (auto* c : w->findChildren<QWidget*>())
                if (c->focusPolicy() & Qt::TabFocus) stops << c->objectName();
            QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
            openAfterEscape = w->isVisible();
            QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
            stops << (w->focusWidget() ? w->focusWidget()->objectName() : QString());
            w->close();
        });
        VictoryDialog::ShowModal(&owner_);
        QVERIFY(!watch.timedOut());
        QVERIFY(openAfterEscape);
        QCOMPARE(stops, QStringList({"Command1", "Command1"}));
    }

    // The title bar's close and the button both end the showing, and the next
    // showing starts from the design again whatever the last one did.
    void everyShowingIsFreshAndDiscarded_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("byTitleBar");
        QTest::newRow("About, button") << "Form3" << false;
        QTest::newRow("About, title bar") << "Form3" << true;
        QTest::newRow("victory, button") << "Form4" << false;
        QTest::newRow("victory, title bar") << "Form4" << true;
    }
    void everyShowingIsFreshAndDiscarded() {
        QFETCH(QString, dialog);
        QFETCH(bool, byTitleBar);
        const QString initialFocus = dialog == "Form3" ? "Picture1" : "Command1";
        // The second round would show anything the first one left behind, since each round moves,
        // resizes and refocuses its dialog before closing it.
        for (int showing = 0; showing < 2; ++showing) {
            QPointer<QWidget> seen;
            QString focus;
            QPoint position;
            QSize size;
            ModalWatch watch([&](QWidget* w) {
                seen = w;
                // Focus, place and size are read before the changes below, so they describe the
                // dialog as it opened.
                focus = w->focusWidget() ? w->focusWidget()->objectName() : QString();
                position = w->frameGeometry().topLeft();
                size = w->size();
                // Leave the window changed: moved, resized, focus moved on.
                w->move(300, 300);
                w->resize(400, 300);
                QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
                // The title bar's close is imitated by closing the native window rather than the
                // widget; the other way is a real click on the button.
                if (byTitleBar)
                    w->windowHandle()->close();
                else if (auto* button = w->findChild<QPushButton*>("Command1"))
                    QTest::mouseClick(button, Qt::LeftButton);
            });
            ShowDialog(dialog, &owner_);
            QVERIFY(!watch.timedOut());
            // Without this check the next one could pass for the wrong reason: `seen` is also null
            // when the callback never ran.
            QVERIFY(watch.acted());
            // The pointer must be null as soon as the showing returns, so a dialog that is merely
            // hidden, or left for a later deletion, fails.
            QVERIFY2(seen.isNull(), "the closed dialog is discarded");
            QCOMPARE(focus, initialFocus);
            QCOMPARE(size, dialog == "Form3" ? QSize(240, 143) : QSize(339, 118));
            QCOMPARE(position, dialog == "Form3" ? QPoint(95, 102) : QPoint(32, 163));
            QCOMPARE(QApplication::activeModalWidget(), nullptr);
        }
    }

    void ownerTakesNoClickWhileOpen_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("About") << "Form3";
        QTest::newRow("victory") << "Form4";
    }
    void ownerTakesNoClickWhileOpen() {
        QFETCH(QString, dialog);
        QSignalSpy clicks(ownerButton_, &QPushButton::clicked);
        // In the owner's coordinates, which the window handle uses too, because the button is a
        // direct child. For the rectangle 10, 10, 80, 25 this is (49, 22).
        const QPoint onButton = ownerButton_->geometry().center();
        ModalWatch watch([&](QWidget* w) {
            // Through the window system, as a real click comes.
            QTest::mouseClick(owner_.windowHandle(), Qt::LeftButton, {}, onButton);
            // A click still waiting in the queue must be handled while the dialog is open, or it
            // would be counted after the closing.
            QApplication::processEvents();
            w->close();
        });
        ShowDialog(dialog, &owner_);
        QVERIFY(!watch.timedOut());
        QCOMPARE(clicks.count(), 0);
        // The same click reaches the button once the dialog has gone.
        QTest::mouseClick(owner_.windowHandle(), Qt::LeftButton, {}, onButton);
        // Proves that the click was aimed right, so that the count of 0 above comes from the open
        // dialog and not from a miss.
        QCOMPARE(clicks.count(), 1);
    }

private:
    // A widget held by value, so a QApplication must exist before the test object is made;
    // QTEST_MAIN creates them in that order.
    QWidget owner_;
    // Owned by owner_ as its child, so it is never deleted here.
    QPushButton* ownerButton_ = nullptr;
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
