// The pictures as the windows load them from the compiled resources: sizes,
// colour tables, the shared wood and the shapes the player sees.

#include <QColor>
#include <QImage>
#include <QSet>
#include <QTest>

#include <functional>

#include "picture_paths.h"

namespace {

// A picture that cannot be loaded ends the whole program through qFatal, so callers use the result
// without a null check.
QImage Load(const char* path) {
  QImage img(QString::fromLatin1(path));
  if (img.isNull()) qFatal("cannot load %s", path);
  return img;
}

// Longest run of pixels along one row (or column) that `inside` accepts.
int LongestRun(const QImage& img, int line, bool alongRow, const std::function<bool(QRgb)>& inside) {
  // `run` is the length of the run ending at pixel i and drops to 0 at a rejected pixel, so a gap
  // splits a shape: accepted, accepted, rejected, accepted gives 2, not 3.
  int best = 0, run = 0;
  const int n = alongRow ? img.width() : img.height();
  for (int i = 0; i < n; ++i) {
    const QRgb c = alongRow ? img.pixel(i, line) : img.pixel(line, i);
    run = inside(c) ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

// The background test holds the wood's red at 156 or more and its blue at 82 or less, a gap of at
// least 74, so wood does not pass.
bool Glass(QRgb c) { return qBlue(c) + 2 >= qRed(c); }  // wood is far redder than blue
// Wood fails the first condition, since its red starts at 156; the second keeps out greys, whose
// red and blue are nearly equal.
bool DarkBrown(QRgb c) { return qRed(c) < 125 && qRed(c) > qBlue(c) + 15; }

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs a `_data` slot with the slot of the same name and runs that one once per row.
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
    const QImage img(path);
    QVERIFY2(!img.isNull(), qPrintable(path));
    QCOMPARE(img.size(), QSize(width, height));
    QCOMPARE(img.format(), QImage::Format_Indexed8);
    QCOMPARE(img.colorCount(), tableSize);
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
        // Compares each pixel with the one a full period to the right, and next with the one a
        // period down. Beyond x = 277 or y = 308 that partner would lie outside the picture.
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
    const double n = double(bg.width()) * bg.height();
    // The ranges above bound single shades; the mean also depends on how often each shade occurs,
    // and so pins the overall tone.
    QVERIFY(qAbs(r / n - 163) < 1.0);
    QVERIFY(qAbs(g / n - 139) < 1.0);
    QVERIFY(qAbs(b / n - 75) < 1.0);
  }

  // A tile laid on the first playing cell (40, 40) matches the wood under it.
  void tilesLieOnTheBackgroundWood() {
    // After the copy, pixel (0, 0) is window pixel (40, 40), so tile and wood share coordinates
    // below.
    const QImage bg = Load(quorvel::pictures::kBackground).copy(40, 40, 32, 32);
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
    QTest::newRow("picked-up marble") << quorvel::pictures::kPickedUpMarble << false << 25 << 25;
    QTest::newRow("hole") << quorvel::pictures::kHole << true << 19 << 17;
  }
  void discsHaveTheirSizes() {
    QFETCH(QString, path);
    QFETCH(bool, hole);
    QFETCH(int, width);
    QFETCH(int, height);
    const QImage tile(path);
    const auto inside = hole ? DarkBrown : Glass;
    // A side of 32 pixels has no single middle pixel, so both central rows and columns are
    // measured. One pixel of tolerance lets a marble measure 24 to 26.
    for (int line : {15, 16}) {
      QVERIFY2(qAbs(LongestRun(tile, line, true, inside) - width) <= 1, "width");
      QVERIFY2(qAbs(LongestRun(tile, line, false, inside) - height) <= 1, "height");
    }
  }

  void pickedUpMarbleIsDarker() {
    // Mean grey of the middle 16 x 16 pixels, hence the 256. The square's corners lie about 11
    // pixels from the tile's centre, inside a disc 25 across, so no wood enters the mean.
    auto brightness = [](const QImage& img) {
      double sum = 0;
      for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) sum += qGray(img.pixel(x, y));
      return sum / 256;
    };
    const double light = brightness(Load(quorvel::pictures::kMarble));
    const double dark = brightness(Load(quorvel::pictures::kPickedUpMarble));
    QVERIFY2(light > 150 && dark < 70, qPrintable(QString("%1 / %2").arg(light).arg(dark)));
  }

  void bannerUsesYellowWhiteAndBlackOnly() {
    const QImage banner = Load(quorvel::pictures::kVictoryBanner);
    QHash<QRgb, int> counts;
    for (int y = 0; y < banner.height(); ++y)
      for (int x = 0; x < banner.width(); ++x) ++counts[banner.pixel(x, y) & 0xFFFFFF];
    QCOMPARE(counts.size(), 3);
    const int all = banner.width() * banner.height();
    // Each colour must cover more than 1914 of the 19140 pixels. `value` gives 0 for a colour that
    // is absent, so that fails too.
    for (QRgb c : {0xFFFF00u, 0xFFFFFFu, 0x000000u}) QVERIFY(counts.value(c) > all / 10);
    QCOMPARE(banner.pixel(0, 0) & 0xFFFFFF, 0xFFFF00u);
  }

  void iconUsesTheClassicSixteenColours() {
    const QImage icon = Load(quorvel::pictures::kIcon);
    // The order matters as much as the colours: the drawing code names entries by index, such as 4
    // for navy and 12 for blue.
    const QRgb classic[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                              0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                              0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) QCOMPARE(icon.color(i) & 0xFFFFFF, classic[i]);
    QCOMPARE(icon.pixel(0, 0) & 0xFFFFFF, 0xC0C0C0u);
    QCOMPARE(icon.pixel(16, 11) & 0xFFFFFF, 0xFFFFFFu);  // inside the disc, above the emblem
    int blueInName = 0;
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 32; ++x) blueInName += (icon.pixel(x, y) & 0xFFFFFF) == 0x0000FF;
    QVERIFY(blueInName > 40);
  }
};

// The class is declared in a .cpp file, so its moc output has to be included below for the slots
// to be found and linked.
QTEST_GUILESS_MAIN(PicturesTest)
#include "pictures_test.moc"
