// The main window and its dialogs on a screen of the device pixel ratio that
// QT_SCALE_FACTOR sets (run at 1, 1.5 and 2): every picture at the screen's
// own resolution, close to its file, with no pixel row or column repeated
// the way a picture blown up from its file repeats them; at 1 the files.
#include <QIcon>
#include <QLabel>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app_fonts.h"
#include "background_area.h"
#include "board_diagrams.h"
#include "main_window.h"
#include "about_dialog.h"
#include "victory_dialog.h"
#include "game.h"
#include "image_cell.h"
#include "modal_watch.h"
#include "screen_pictures.h"
#include "window_pictures.h"
#include "picture_draws.h"
#include "window_driver.h"

using quorvel::pictures::Picture;
using namespace window_test;

namespace {

// What each ratio the suite runs at must give: the pictures' files are 32 x 32
// (tiles, icon), 310 x 340 (background) and 290 x 66 (banner) pixels, times
// the ratio.
struct AtRatio {
    const char* scaleFactor;  // QT_SCALE_FACTOR, empty for none
    qreal ratio;
    int tile;
    QSize background;
    QSize banner;
    // What the client area keeps of its wood: the file at 1; at 2, where
    // the wood's 32 x 31 pixels make whole device pixels, one period; at
    // 1.5, where 31 does not, the whole background.
    QSize wood;
};
constexpr AtRatio kRatios[] = {
    {"", 1.0, 32, {310, 340}, {290, 66}, {310, 340}},
    {"1.5", 1.5, 48, {465, 510}, {435, 99}, {465, 510}},
    {"2", 2.0, 64, {620, 680}, {580, 132}, {64, 62}},
};

const AtRatio& Expected() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    for (const AtRatio& at : kRatios)
        if (factor == at.scaleFactor) return at;
    qFatal("no expectations for QT_SCALE_FACTOR=%s", factor.constData());
}

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }
QImage Rgb(const QPixmap& pixmap) { return Rgb(pixmap.toImage()); }

// `image` reduced to `size` by averaging the part of every source pixel
// that each target pixel covers.
QImage Reduced(const QImage& image, QSize size) {
    QImage out(size, QImage::Format_RGB32);
    const double fx = double(image.width()) / size.width(),
                 fy = double(image.height()) / size.height();
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            double r = 0, g = 0, b = 0, weight = 0;
            for (int sy = int(y * fy); sy < std::min(image.height(), int(std::ceil((y + 1) * fy)));
                 ++sy)
                for (int sx = int(x * fx);
                     sx < std::min(image.width(), int(std::ceil((x + 1) * fx))); ++sx) {
                    const double w =
                        (std::min(sx + 1.0, (x + 1) * fx) - std::max(double(sx), x * fx)) *
                        (std::min(sy + 1.0, (y + 1) * fy) - std::max(double(sy), y * fy));
                    const QRgb c = image.pixel(sx, sy);
                    r += w * qRed(c);
                    g += w * qGreen(c);
                    b += w * qBlue(c);
                    weight += w;
                }
            out.setPixel(x, y,
                         qRgb(int(r / weight + 0.5), int(g / weight + 0.5), int(b / weight + 0.5)));
        }
    return out;
}

struct Difference {
    double mean = 0;  // per channel
    int largest = 0;
};

Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (int delta : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(delta);
                d.largest = std::max(d.largest, std::abs(delta));
            }
        }
    d.mean = sum / (3.0 * a.width() * a.height());
    return d;
}

// The share of pixel rows (and, apart, of columns) that repeat the one
// before them exactly; the larger of the two.
double RepeatedShare(const QImage& image) {
    int rows = 0, columns = 0;
    for (int y = 1; y < image.height(); ++y) {
        bool same = true;
        for (int x = 0; x < image.width() && same; ++x)
            same = image.pixel(x, y) == image.pixel(x, y - 1);
        rows += same;
    }
    for (int x = 1; x < image.width(); ++x) {
        bool same = true;
        for (int y = 0; y < image.height() && same; ++y)
            same = image.pixel(x, y) == image.pixel(x - 1, y);
        columns += same;
    }
    return std::max(double(rows) / (image.height() - 1), double(columns) / (image.width() - 1));
}

const QPixmap& HolderPicture(const MainWindow& window, const QString& holder) {
    return window.ClientArea()->findChild<ImageCell*>(holder)->Picture();
}

// The client area's wood as it is laid: its picture repeated side by side
// from the corner over the laid area, at the picture's own resolution.
QImage Background(const MainWindow& window) {
    const auto* area = static_cast<const BackgroundArea*>(window.ClientArea());
    const QImage step = area->Picture().toImage();
    const qreal ratio = step.devicePixelRatio();
    QImage laid(area->Laid() * ratio, QImage::Format_RGB32);
    for (int y = 0; y < laid.height(); ++y)
        for (int x = 0; x < laid.width(); ++x)
            laid.setPixel(x, y, step.pixel(x % step.width(), y % step.height()));
    laid.setDevicePixelRatio(ratio);
    return laid;
}

// The picture a dialog shows, caught while it is open.
QPixmap DialogPicture(QWidget* owner, bool about) {
    QPixmap shown;
    ModalWatch watch([&](QWidget* dialog) {
        const char* label = about ? "Picture1" : "Image1";
        if (auto* picture = dialog->findChild<QLabel*>(QLatin1String(label)))
            shown = picture->pixmap();
        dialog->close();
    });
    if (about)
        AboutDialog::ShowModal(owner);
    else
        VictoryDialog::ShowModal(owner);
    return shown;
}

const char* const kPictureNames[] = {"background", "ball", "ball2",  "ball3",
                                     "ball4",      "icon", "banner", "wood"};

// Every drawing at `ratio` so far, by name, sorted: a picture drawn twice
// is named twice.
QStringList DrawnAt(qreal ratio) {
    QStringList drawn;
    for (const auto& [picture, at] : window_test::PictureDraws())
        if (qFuzzyCompare(at, ratio)) drawn << QLatin1String(kPictureNames[int(picture)]);
    drawn.sort();
    return drawn;
}

QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

}  // namespace

class HighDensityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SetUpAppFonts();
        at_ = Expected();
    }
    void init() {
        window_ = std::make_unique<MainWindow>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        QCOMPARE(window_->devicePixelRatioF(), at_.ratio);
    }
    void cleanup() { window_.reset(); }

    // First, while nothing else has asked for a picture: at start-up the
    // English board needs three tiles besides the background and the icon;
    // the picked-up marble comes with the first pick-up and the banner with
    // the first victory dialog, the About dialog reuses the icon, and a
    // second showing draws nothing again. At ratio 1 nothing is drawn.
    void onlyPicturesShownAreDrawn() {
        const bool files = at_.ratio == 1.0;
        const auto expect = [files](const QStringList& names) {
            return files ? QStringList{} : Sorted(names);
        };
        const QStringList atStart{"wood", "icon", "ball", "ball3", "ball4"};
        QCOMPARE(DrawnAt(at_.ratio), expect(atStart));
        QCOMPARE(HolderPicture(*window_, "ball2").isNull(), !files);

        Run(*window_, "click 38");
        const QStringList withPickUp = atStart + QStringList{"ball2"};
        QCOMPARE(DrawnAt(at_.ratio), expect(withPickUp));

        QVERIFY(!DialogPicture(window_.get(), true).isNull());
        QCOMPARE(DrawnAt(at_.ratio), expect(withPickUp));
        QVERIFY(!DialogPicture(window_.get(), false).isNull());
        QCOMPARE(DrawnAt(at_.ratio), expect(withPickUp + QStringList{"banner"}));
        const std::size_t count = window_test::PictureDraws().size();
        DialogPicture(window_.get(), false);
        DialogPicture(window_.get(), true);
        QCOMPARE(window_test::PictureDraws().size(), count);
    }

    // Every cell keeps its design rectangle in device-independent pixels
    // and shows its tile at the screen's own resolution, pixel for pixel.
    void cellsShowTilesAtTheScreensResolution() {
        Run(*window_, "click 38");
        QCOMPARE(Diagram(*window_, "Image1"), kEnglishPicked);
        int shown = 0;
        for (ImageCell* cell : Cells(*window_, "Image1")) {
            QCOMPARE(cell->geometry(), ExpectedCellRect(11, cell->Index()));
            if (cell->Picture().isNull()) continue;
            ++shown;
            QCOMPARE(cell->Picture().devicePixelRatio(), at_.ratio);
            QCOMPARE(cell->Picture().size(), QSize(at_.tile, at_.tile));
        }
        QCOMPARE(shown, 37);
        ImageCell* picked = Cells(*window_, "Image1")[38];
        const QImage onScreen = Rgb(picked->grab());
        QCOMPARE(onScreen.size(), QSize(at_.tile, at_.tile));
        QCOMPARE(onScreen, Rgb(picked->Picture()));
    }

    // The client area paints the background, pixel for pixel (at ratio 1
    // its file, at others its drawing), keeping no more of it than the
    // wood's period where that is whole.
    void woodIsPaintedAsTheWholeBackground() {
        auto* area = static_cast<BackgroundArea*>(window_->ClientArea());
        QCOMPARE(area->Picture().size(), at_.wood);
        const QImage background =
            Rgb(at_.ratio == 1.0 ? QImage(QStringLiteral(":/pictures/background.bmp"))
                                 : window_test::DrawUntallied(Picture::Background, at_.ratio));
        // The whole area, and a repaint that starts inside a period of the
        // wood, as a cell's does (in whole device pixels at 1.5 too).
        for (const QRect& part : {area->rect(), QRect(46, 50, 40, 40)}) {
            QImage painted(part.size() * at_.ratio, QImage::Format_RGB32);
            painted.setDevicePixelRatio(at_.ratio);
            painted.fill(Qt::black);
            // The area alone, without the cells and captions over it.
            area->render(&painted, QPoint(), QRegion(part), QWidget::DrawWindowBackground);
            const QRect device(part.topLeft() * at_.ratio, painted.size());
            QVERIFY2(Rgb(painted) == background.copy(device), qPrintable(QDebug::toString(part)));
        }
    }

    void windowPicturesAtTheScreensResolution() {
        QCOMPARE(Background(*window_).devicePixelRatio(), at_.ratio);
        QCOMPARE(Background(*window_).size(), at_.background);
        QVERIFY2(window_->windowIcon().availableSizes().contains(QSize(at_.tile, at_.tile)),
                 qPrintable(QDebug::toString(window_->windowIcon().availableSizes())));
        const QPixmap icon = DialogPicture(window_.get(), true);
        QCOMPARE(icon.devicePixelRatio(), at_.ratio);
        QCOMPARE(icon.size(), QSize(at_.tile, at_.tile));
        const QPixmap banner = DialogPicture(window_.get(), false);
        QCOMPARE(banner.devicePixelRatio(), at_.ratio);
        QCOMPARE(banner.size(), at_.banner);
    }

    // Reduced to the file's size, a drawn picture is its file but for the
    // file's palette: its 256 colours round the tiles' colours by up to a
    // few steps, its wood by half of one of its nine shades. A mean of 2
    // steps per channel allows that and nothing else: a marble drawn a few
    // pixels off, too large or in other colours differs by tens. Where
    // device pixels fall whole into the file's pixels (ratio 2) no pixel
    // may be off by more than 10; at 1.5 a device pixel straddles two of
    // them and edges blur more. At ratio 1 the pictures are the files.
    void drawnPicturesAreCloseToTheirFiles_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("file");
        QTest::newRow("ball") << "ball"
                              << ":/pictures/ball.bmp";
        QTest::newRow("ball2") << "ball2"
                               << ":/pictures/ball2.bmp";
        QTest::newRow("ball3") << "ball3"
                               << ":/pictures/ball3.bmp";
        QTest::newRow("ball4") << "ball4"
                               << ":/pictures/ball4.bmp";
        QTest::newRow("background") << ""
                                    << ":/pictures/background.bmp";
    }
    void drawnPicturesAreCloseToTheirFiles() {
        QFETCH(QString, holder);
        QFETCH(QString, file);
        Run(*window_, "click 38");
        const QImage drawn =
            holder.isEmpty() ? Rgb(Background(*window_)) : Rgb(HolderPicture(*window_, holder));
        const QImage original = Rgb(QImage(file));
        if (at_.ratio == 1.0) {
            QCOMPARE(drawn, original);
            return;
        }
        const Difference d = Compare(Reduced(drawn, original.size()), original);
        QVERIFY2(d.mean <= 2.0, qPrintable(QString::number(d.mean)));
        if (at_.ratio == std::floor(at_.ratio))
            QVERIFY2(d.largest <= 10, qPrintable(QString::number(d.largest)));
    }

    // An enlarged file repeats every second row and column (at 2) or every
    // third (at 1.5) besides those its file repeats. The tiles' and the
    // wood's files repeat none, and their drawings may repeat one at most.
    // The icon and the banner have flat stretches (grey, yellow) that
    // repeat rows in the file too; at a finer resolution each stretch
    // spans a few more rows, which a tenth more of the rows allows for,
    // still far from the third that an enlargement adds.
    void drawnPicturesRepeatNoMoreRowsThanTheirFiles_data() {
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("file");
        QTest::newRow("ball") << int(Picture::Marble) << ":/pictures/ball.bmp";
        QTest::newRow("ball2") << int(Picture::PickedUpMarble) << ":/pictures/ball2.bmp";
        QTest::newRow("ball3") << int(Picture::Hole) << ":/pictures/ball3.bmp";
        QTest::newRow("ball4") << int(Picture::PlainWood) << ":/pictures/ball4.bmp";
        QTest::newRow("background") << int(Picture::Background) << ":/pictures/background.bmp";
        QTest::newRow("icon") << int(Picture::Icon) << ":/pictures/icon.bmp";
        QTest::newRow("banner") << int(Picture::VictoryBanner) << ":/pictures/congratulation.bmp";
    }
    void drawnPicturesRepeatNoMoreRowsThanTheirFiles() {
        QFETCH(int, picture);
        QFETCH(QString, file);
        if (at_.ratio == 1.0) {
            // At ratio 1 nothing is drawn: the pictures are their files.
            QCOMPARE(Rgb(ScreenPicture(Picture(picture), 1.0)), Rgb(QImage(file)));
            return;
        }
        const double natural = RepeatedShare(Rgb(QImage(file)));
        const double drawn = RepeatedShare(Rgb(ScreenPicture(Picture(picture), at_.ratio)));
        QVERIFY2(drawn <= natural + (natural > 0 ? 0.1 : 0.02),
                 qPrintable(QStringLiteral("%1 of the rows or columns repeat, %2 in the file")
                                .arg(drawn)
                                .arg(natural)));
    }

    // The program makes ahead, while it builds its window, exactly what the
    // window opens with: at ratio 1 the files of the background and of the
    // holders, at others the pictures the first test sees drawn at start-up.
    // A picture drawn ahead is drawn once, and handing it draws it no
    // more; it is tried at a ratio no other test draws at, a quarter above
    // the screen's. At ratio 1 a file read ahead is the file, pixel for
    // pixel, and nothing is drawn.
    void picturesDrawnAheadAreHandedAsDrawn() {
        QStringList opening;
        for (Picture picture : WindowPictures::OpeningPictures(
                 quorvel::TilesOfRestart(quorvel::kOpeningBoard), at_.ratio))
            opening << QLatin1String(kPictureNames[int(picture)]);
        QCOMPARE(Sorted(opening), at_.ratio == 1.0
                                      ? Sorted({"wood", "ball", "ball2", "ball3", "ball4"})
                                      : Sorted({"wood", "icon", "ball", "ball3", "ball4"}));

        if (at_.ratio == 1.0) {
            DrawAhead({Picture::Marble, Picture::Hole}, 1.0);
            const QImage file = Rgb(QImage(QStringLiteral(":/pictures/ball.bmp")));
            QCOMPARE(Rgb(ScreenPicture(Picture::Marble, 1.0)), file);
            QCOMPARE(Rgb(ScreenPicture(Picture::Marble, 1.0)), file);
            QCOMPARE(Rgb(ScreenPicture(Picture::Hole, 1.0)),
                     Rgb(QImage(QStringLiteral(":/pictures/ball3.bmp"))));
            QCOMPARE(DrawnAt(1.0), QStringList{});
            return;
        }
        const qreal ahead = at_.ratio + 0.25;
        DrawAhead({Picture::Marble, Picture::Hole}, ahead);
        const QPixmap marble = ScreenPicture(Picture::Marble, ahead);
        QCOMPARE(marble.devicePixelRatio(), ahead);
        QCOMPARE(Rgb(marble), Rgb(window_test::DrawUntallied(Picture::Marble, ahead)));
        ScreenPicture(Picture::Marble, ahead);
        ScreenPicture(Picture::Hole, ahead);
        ScreenPicture(Picture::Hole, ahead);
        QCOMPARE(DrawnAt(ahead), Sorted({"ball", "ball3"}));
    }

private:
    AtRatio at_{};
    std::unique_ptr<MainWindow> window_;
};

QTEST_MAIN(HighDensityTest)
#include "high_density_test.moc"
