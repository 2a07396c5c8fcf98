// The pictures at ratio 1 are the game's own bitmap files: each is read as
// the bitmap it is, so reading them loads none of the toolkit's image
// plugins (nor the libraries behind them) into the game. This program reads
// them before anything else in it can load a plugin.
#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QStringList>
#include <QTest>

#include "screen_pictures.h"

using quorvel::pictures::Picture;

namespace {

// The image plugins mapped into this process.
QStringList ImagePlugins() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("(no /proc/self/maps)")};
    QStringList plugins;
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (line.contains("/imageformats/")) {
            const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            if (!plugins.contains(path)) plugins << path;
        }
    return plugins;
}

}  // namespace

class PictureFilesTest : public QObject {
    Q_OBJECT

private slots:
    // Each picture at its file's size in pixels, read with no image plugin.
    void readWithNoImagePlugin_data() {
        QTest::addColumn<Picture>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("background.bmp") << Picture::Background << QSize(310, 340);
        QTest::newRow("ball.bmp") << Picture::Marble << QSize(32, 32);
        QTest::newRow("ball2.bmp") << Picture::PickedUpMarble << QSize(32, 32);
        QTest::newRow("ball3.bmp") << Picture::Hole << QSize(32, 32);
        QTest::newRow("ball4.bmp") << Picture::PlainWood << QSize(32, 32);
        QTest::newRow("icon.bmp") << Picture::Icon << QSize(32, 32);
        QTest::newRow("congratulation.bmp") << Picture::VictoryBanner << QSize(290, 66);
    }
    void readWithNoImagePlugin() {
        QFETCH(Picture, picture);
        QFETCH(QSize, size);
        QCOMPARE(ImagePlugins(), QStringList());
        const QPixmap read = ScreenPicture(picture, 1.0);
        QCOMPARE(read.size(), size);
        QCOMPARE(ImagePlugins(), QStringList());
    }

    // Read ahead on threads of their own, the same.
    void readAheadWithNoImagePlugin() {
        DrawAhead({Picture::Background, Picture::Marble, Picture::Icon}, 1.0);
        QCOMPARE(ScreenPicture(Picture::Background, 1.0).size(), QSize(310, 340));
        QCOMPARE(ScreenIcon(1.0).availableSizes(), QList<QSize>{QSize(32, 32)});
        QCOMPARE(ImagePlugins(), QStringList());
    }
};

QTEST_MAIN(PictureFilesTest)
#include "picture_files_test.moc"
