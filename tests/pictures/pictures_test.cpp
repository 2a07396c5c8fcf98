// The pictures as the windows load them from the compiled resources: sizes,
// colour tables, the shared wood and the shapes the player sees.

#include <QColor>
#include <QImage>
#include <QSet>
#include <QTest>

#include <functional>

#include "help_pictures.h"
#include "picture_paths.h"

namespace {

// Ends the whole run through qFatal when a picture cannot be loaded, so callers use the result
// without checking it for null.
QImage Load(const char* path) {
    QImage img(QString::fromLatin1(path));
    if (img.isNull()) qFatal("cannot load %s", path);
    return img;
}

// Longest run of pixels along one row (or column) that `inside` accepts.
int LongestRun(const QImage& img, int line, bool alongRow,
               const std::function<bool(QRgb)>& inside) {
    // A rejected pixel sets the run back to 0 while best keeps the longest so far: runs of 3 and 5
    // with a gap between them give 5, not 8.
    int best = 0, run = 0;
    const int n = alongRow ? img.width() : img.height();
    for (int i = 0; i < n; ++i) {
        const QRgb c = alongRow ? img.pixel(i, line) : img.pixel(line, i);
        run = inside(c) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// The slack of 2 admits near greys: red 100 with blue 98 passes. Wood, with red at least 156 and
// blue at most 82, does not.
bool Glass(QRgb c) { return qBlue(c) + 2 >= qRed(c); }  // wood is far redder than blue
// The limit on red keeps out the wood, and the lead of red over blue keeps out black and grey.
bool DarkBrown(QRgb c) { return qRed(c) < 125 && qRed(c) > qBlue(c) + 15; }
// The red and blue ranges are those backgroundIsNineShadesRepeating demands of the background; a
// change to one belongs in the other. Green is not looked at.
bool Wood(QRgb c) { return qRed(c) >= 156 && qRed(c) <= 173 && qBlue(c) >= 66 && qBlue(c) <= 82; }

using quorvel::help_pictures::BoardDiagram;

// The help's diagrams are files beside the help file, not resources.
QImage LoadDiagram(const BoardDiagram& diagram) {
    // The bytes behind qPrintable last until the end of this statement, long enough for Load to
    // use the pointer.
    return Load(qPrintable(QStringLiteral(QUORVEL_PICTURES_DIR "/") + QLatin1String(diagram.file)));
}

// The pixel `dx`, `dy` from the centre of cell (col, row).
QRgb InCell(const QImage& img, const BoardDiagram& d, int col, int row, double dx = 0,
            double dy = 0) {
    // The half cell moves from a cell's corner to its centre: with left 20 and cell 40, column 2
    // would be at 20 + 2.5 * 40 = 120. The cast drops any fraction.
    return img.pixel(int(d.left + (col + 0.5) * d.cell + dx),
                     int(d.top + (row + 0.5) * d.cell + dy));
}

// The boards as the game lays them out: 'o' a marble, '.' the empty hole,
// ' ' no hole.
const char* const kFrench[7] = {"  ooo  ", " ooooo ", "ooooooo", "ooo.ooo",
                                "ooooooo", " ooooo ", "  ooo  "};
// Indexed by row first, then column, like the French board. It differs from that one only in
// lacking the cells (1,1), (5,1), (1,5) and (5,5).
const char* const kEnglish[7] = {"  ooo  ", "  ooo  ", "ooooooo", "ooo.ooo",
                                 "ooooooo", "  ooo  ", "  ooo  "};

}  // namespace

// Qt Test runs the private slots as tests; one ending in _data fills the table for the slot it is
// named after, which then runs once per row. The tests load their own pictures and share no
// members, so they do not depend on their order. Q_OBJECT in a .cpp file is why the moc file is
// included at the end.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    // Column names and types must agree with the QFETCH lines of the test, which look values up by
    // name; a mismatch shows only when the test runs. The values of a row follow the order of the
    // columns.
    void loadsWithSizeAndColourTable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("tableSize");
        using namespace quorvel::pictures;
        QTest::newRow("background") << kBackground << 310 << 340 << 256;
        QTest::newRow("ball") << kMarble << 32 << 32 << 256;
        QTest::newRow("ball2") << kPickedUpMarble << 32 << 32 << 256;
        QTest::newRow("ball3") << kHole << 32 << 32 << 256;
        QTest::newRow("ball4") << kPlainWood << 32 << 32 << 256;
        QTest::newRow("icon") << kIcon << 32 << 32 << 16;
        QTest::newRow("banner") << kVictoryBanner << 290 << 66 << 256;
    }
    void loadsWithSizeAndColourTable() {
        QFETCH(QString, path);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, tableSize);
        // Loaded without Load, so a missing picture fails its own row and the other rows still
        // run.
        const QImage img(path);
        QVERIFY2(!img.isNull(), qPrintable(path));
        QCOMPARE(img.size(), QSize(width, height));
        QCOMPARE(img.format(), QImage::Format_Indexed8);
        QCOMPARE(img.colorCount(), tableSize);
        // For an indexed picture Qt answers from the colour table, so a single translucent entry
        // would fail this.
        QVERIFY(!img.hasAlphaChannel());
    }

    void backgroundIsNineShadesRepeating() {
        const QImage bg = Load(quorvel::pictures::kBackground);
        QSet<QRgb> shades;
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < bg.height(); ++y) {
            for (int x = 0; x < bg.width(); ++x) {
                const QRgb c = bg.pixel(x, y);
                shades.insert(c);
                r += qRed(c);
                g += qGreen(c);
                b += qBlue(c);
                // Comparing each pixel with the one 32 to the right and the one 31 below carries
                // the pattern across the whole picture step by step. The guards leave out the last
                // 32 columns and the last 31 rows, which have no such partner.
                if (x + 32 < bg.width()) QCOMPARE(bg.pixel(x + 32, y), c);
                if (y + 31 < bg.height()) QCOMPARE(bg.pixel(x, y + 31), c);
            }
        }
        QCOMPARE(shades.size(), 9);
        for (QRgb c : shades) {
            QVERIFY(qRed(c) >= 156 && qRed(c) <= 173);
            QVERIFY(qGreen(c) >= 132 && qGreen(c) <= 148);
            QVERIFY(qBlue(c) >= 66 && qBlue(c) <= 82);
        }
        // The mean is taken over all pixels, not over the nine shades, so it also notices a change
        // in how often each shade occurs.
        const double n = double(bg.width()) * bg.height();
        QVERIFY(qAbs(r / n - 163) < 1.0);
        QVERIFY(qAbs(g / n - 139) < 1.0);
        QVERIFY(qAbs(b / n - 75) < 1.0);
    }

    // A tile laid on the first playing cell (40, 40) matches the wood under it.
    void tilesLieOnTheBackgroundWood() {
        // Takes columns and rows 40 to 71. As the wood repeats every 32 across and 31 down, this
        // is the same wood as at (8, 9).
        const QImage bg = Load(quorvel::pictures::kBackground).copy(40, 40, 32, 32);
        // Converting both to RGB32 compares the colours themselves, whatever index each picture's
        // table gives them.
        QCOMPARE(Load(quorvel::pictures::kPlainWood).convertToFormat(QImage::Format_RGB32),
                 bg.convertToFormat(QImage::Format_RGB32));
        for (const char* path : {quorvel::pictures::kMarble, quorvel::pictures::kPickedUpMarble,
                                 quorvel::pictures::kHole}) {
            const QImage tile = Load(path);
            for (int i = 0; i < 32; ++i) {  // the tile's edges are bare wood
                QCOMPARE(tile.pixel(i, 0), bg.pixel(i, 0));
                QCOMPARE(tile.pixel(0, i), bg.pixel(0, i));
                QCOMPARE(tile.pixel(i, 31), bg.pixel(i, 31));
                QCOMPARE(tile.pixel(31, i), bg.pixel(31, i));
            }
        }
    }

    void discsHaveTheirSizes_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("hole");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("marble") << quorvel::pictures::kMarble << false << 25 << 25;
        QTest::newRow("picked-up marble")
            << quorvel::pictures::kPickedUpMarble << false << 25 << 25;
        QTest::newRow("hole") << quorvel::pictures::kHole << true << 19 << 17;
    }
    void discsHaveTheirSizes() {
        QFETCH(QString, path);
        QFETCH(bool, hole);
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage tile(path);
        // Marbles are told from the wood by their glass, the hole by its dark brown, so the run
        // measured covers the disc and stops at bare wood.
        const auto inside = hole ? DarkBrown : Glass;
        // A tile of 32 pixels has no single middle line, so both lines beside the middle are
        // measured, along the row and down the column. One pixel either way is allowed: a width of
        // 25 accepts 24 to 26.
        for (int line : {15, 16}) {
            QVERIFY2(qAbs(LongestRun(tile, line, true, inside) - width) <= 1, "width");
            QVERIFY2(qAbs(LongestRun(tile, line, false, inside) - height) <= 1, "height");
        }
    }

    void pickedUpMarbleIsDarker() {
        // Mean grey of the middle 16 x 16 pixels, hence the division by 256. This square stays
        // clear of the tile's bare wood edges.
        auto brightness = [](const QImage& img) {
            double sum = 0;
            for (int y = 8; y < 24; ++y)
                for (int x = 8; x < 24; ++x) sum += qGray(img.pixel(x, y));
            return sum / 256;
        };
        const double light = brightness(Load(quorvel::pictures::kMarble));
        const double dark = brightness(Load(quorvel::pictures::kPickedUpMarble));
        // The two bounds leave a gap, so the marbles differ by more than 80 levels of grey and not
        // just by a shade.
        QVERIFY2(light > 150 && dark < 70, qPrintable(QString("%1 / %2").arg(light).arg(dark)));
    }

    void bannerUsesYellowWhiteAndBlackOnly() {
        const QImage banner = Load(quorvel::pictures::kVictoryBanner);
        QHash<QRgb, int> counts;
        // pixel() returns an alpha byte of 255 above the colour; the mask drops it so that the
        // keys can be compared with plain 0xRRGGBB numbers.
        for (int y = 0; y < banner.height(); ++y)
            for (int x = 0; x < banner.width(); ++x) ++counts[banner.pixel(x, y) & 0xFFFFFF];
        QCOMPARE(counts.size(), 3);
        const int all = banner.width() * banner.height();
        // With 290 x 66 = 19140 pixels, each colour must cover more than 1914 of them, so a few
        // stray dots do not count as a colour in use.
        for (QRgb c : {0xFFFF00u, 0xFFFFFFu, 0x000000u}) QVERIFY(counts.value(c) > all / 10);
        QCOMPARE(banner.pixel(0, 0) & 0xFFFFFF, 0xFFFF00u);
    }

    void helpDiagramsHaveTheirSizes_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("French colours") << 0;
        QTest::newRow("square openings") << 1;
        QTest::newRow("English holes") << 2;
    }
    void helpDiagramsHaveTheirSizes() {
        QFETCH(int, which);
        using namespace quorvel::help_pictures;
        // Any number but 0 and 1 ends at the English board, so a new diagram needs a branch here
        // as well as a row in the table.
        const BoardDiagram& d = which == 0   ? kFrenchColours
                                : which == 1 ? kSquareOpenings
                                             : kEnglishHoles;
        const QImage img = LoadDiagram(d);
        QCOMPARE(img.size(), QSize(d.width, d.height));
        QVERIFY(!img.hasAlphaChannel());
        // The whole grid of cells has to lie inside the picture, because InCell turns cell numbers
        // into pixel positions without checking them.
        QVERIFY(d.left + d.side * d.cell <= d.width && d.top + d.side * d.cell <= d.height);
        QVERIFY(Wood(img.pixel(0, 0)));
    }

    // The colour argument of the help: holes along a diagonal (column + row
    // the same) share one of three colours, and the empty centre is red.
    void frenchHolesAreColouredAlongTheDiagonals() {
        const BoardDiagram& d = quorvel::help_pictures::kFrenchColours;
        const QImage img = LoadDiagram(d);
        // Zero means no cell of this group has been seen yet. It cannot be a real colour, since
        // pixels of an opaque picture carry alpha 255.
        QRgb colour[3] = {0, 0, 0};
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 7; ++col) {
                const char cell = kFrench[row][col];
                // Inside the disc but off the centre, where the empty hole keeps its
                // colour as a ring.
                const QRgb ring = InCell(img, d, col, row, 0, -(d.radius - 2.5));
                if (cell == ' ') {
                    QVERIFY2(Wood(InCell(img, d, col, row)),
                             qPrintable(QString("%1,%2").arg(col).arg(row)));
                    continue;
                }
                // The first hole of each group sets the colour and the later ones must equal it
                // exactly. The centre (3, 3) gives 6 % 3 = 0, so colour[0] is the one checked for
                // red below, while its neighbour (4, 3) gives 7 % 3 = 1.
                QRgb& seen = colour[(col + row) % 3];
                if (!seen) seen = ring;
                QCOMPARE(ring, seen);
                const QRgb middle = InCell(img, d, col, row);
                if (cell == '.')
                    QVERIFY(qGray(middle) < 60);
                else
                    QCOMPARE(middle, seen);
            }
        }
        // The loop only proves that each group agrees within itself; three groups of one colour
        // would get through it.
        QVERIFY(colour[0] != colour[1] && colour[1] != colour[2] && colour[0] != colour[2]);
        QVERIFY2(qRed(colour[0]) > 150 && qGreen(colour[0]) < 100 && qBlue(colour[0]) < 100,
                 "centre not red");
    }

    // Green with a white ring where taking the first marble off can still win
    // (the edge marbles that are not corners), grey with a dark cross elsewhere.
    void squareMarksTheFirstMarblesThatCanWin() {
        const BoardDiagram& d = quorvel::help_pictures::kSquareOpenings;
        const QImage img = LoadDiagram(d);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                // Of the 16 cells, 12 lie on the edge and 4 of those are corners, which leaves 8
                // winning ones: (1, 0) is one, (0, 0) and (1, 1) are not.
                const bool edge = row == 0 || row == 3 || col == 0 || col == 3;
                const bool corner = (row == 0 || row == 3) && (col == 0 || col == 3);
                const bool wins = edge && !corner;
                // The ring is sampled 6 pixels to the right of the centre, a fixed distance that
                // does not grow with the cell, so a redrawn diagram of another size needs a new
                // number.
                const QRgb middle = InCell(img, d, col, row), ring = InCell(img, d, col, row, 6, 0);
                const QString where = QString("%1,%2").arg(col).arg(row);
                if (wins) {
                    QVERIFY2(
                        qGreen(middle) > qRed(middle) + 60 && qGreen(middle) > qBlue(middle) + 40,
                        qPrintable(where));
                    QVERIFY2(qGray(ring) > 230, qPrintable(where));
                } else {
                    QVERIFY2(qGray(middle) < 80, qPrintable(where));
                    // Red and green nearly equal with a middling brightness make this grey, and
                    // keep it apart from the white ring above 230.
                    QVERIFY2(qAbs(qRed(ring) - qGreen(ring)) < 8 && qGray(ring) > 120 &&
                                 qGray(ring) < 180,
                             qPrintable(where));
                }
            }
        }
    }

    // The English board as it starts, its columns numbered above and its
    // rows to the left.
    void englishBoardStartsWithItsCentreEmptyAndNumbered() {
        const BoardDiagram& d = quorvel::help_pictures::kEnglishHoles;
        const QImage img = LoadDiagram(d);
        // Counts the pixels darker than 80 in a rectangle; each comparison adds 0 or 1.
        auto inkIn = [&](int x0, int y0, int w, int h) {
            int n = 0;
            for (int y = y0; y < y0 + h; ++y)
                for (int x = x0; x < x0 + w; ++x) n += qGray(img.pixel(x, y)) < 80;
            return n;
        };
        for (int i = 0; i < 7; ++i) {
            // The same value serves as x for the column numbers and as y for the row numbers,
            // which relies on the board's left and top margins being about equal.
            const int middle = int(d.left + (i + 0.5) * d.cell);
            // Only the margin is searched, in a strip centred on the column or row. Six dark
            // pixels show that something is written there, not which number.
            QVERIFY2(inkIn(middle - 4, 0, 8, d.top) >= 6, qPrintable(QString("column %1").arg(i)));
            QVERIFY2(inkIn(0, middle - 6, d.left, 12) >= 6, qPrintable(QString("row %1").arg(i)));
            for (int row = 0; row < 7; ++row) {
                const char cell = kEnglish[row][i];
                const QRgb middlePixel = InCell(img, d, i, row);
                if (cell == ' ') QVERIFY(Wood(middlePixel));
                // Glass alone would also accept black, whose blue is no less than its red, so the
                // brightness is what tells a marble from the empty hole.
                if (cell == 'o') QVERIFY(Glass(middlePixel) && qGray(middlePixel) > 150);
                if (cell == '.') QVERIFY(qGray(middlePixel) < 60);
            }
        }
    }

    void iconUsesTheClassicSixteenColours() {
        const QImage icon = Load(quorvel::pictures::kIcon);
        const QRgb classic[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                  0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                  0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        // Compares entry by entry, so the order of the table matters as well as its colours.
        for (int i = 0; i < 16; ++i) QCOMPARE(icon.color(i) & 0xFFFFFF, classic[i]);
        QCOMPARE(icon.pixel(0, 0) & 0xFFFFFF, 0xC0C0C0u);
        QCOMPARE(icon.pixel(16, 11) & 0xFFFFFF, 0xFFFFFFu);  // inside the disc, above the emblem
        // The top 7 rows hold 7 x 32 = 224 pixels, of which more than 40 must be pure blue.
        int blueInName = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 32; ++x) blueInName += (icon.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
        QVERIFY(blueInName > 40);
    }
};

// Starts a QCoreApplication only, so no display is needed. QImage works that way; a test using
// QPixmap or widgets would need another main.
QTEST_GUILESS_MAIN(PicturesTest)
#include "pictures_test.moc"
