#include "screen_pictures.h"

#include <future>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <QImage>
#include <QImageReader>
#include <QtGlobal>

#include "picture_paths.h"

using quorvel::pictures::Picture;

namespace {

const char* FileOf(Picture picture) {
    namespace files = quorvel::pictures;
    switch (picture) {
    case Picture::Background:
    case Picture::Wood: return files::kBackground;
    case Picture::Marble: return files::kMarble;
    case Picture::PickedUpMarble: return files::kPickedUpMarble;
    case Picture::Hole: return files::kHole;
    case Picture::PlainWood: return files::kPlainWood;
    case Picture::Icon: return files::kIcon;
    case Picture::VictoryBanner: return files::kVictoryBanner;
    }
    return files::kBackground;
}

// Every picture file is a Windows bitmap, which the toolkit reads itself.
// Even with the format named, a reader left to find the format asks every
// image plugin whether it reads that format, and so loads all of them (and
// the libraries behind them) into the game: this one is told the format is
// settled.
QImage ReadFile(Picture picture) {
    QImageReader reader(QString::fromLatin1(FileOf(picture)), "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Only the thread that asks for pictures reads or writes this; the threads
// that draw ahead reach it only through their futures.
struct Drawn {
    // Each picture being drawn or drawn, at each ratio. Images, not pixmaps:
    // they may outlive the application object, and a thread other than the
    // window's may draw them.
    std::map<std::pair<Picture, qreal>, std::shared_future<QImage>> entries;
    // Files read ahead for ratio 1, each handed once, to the window that
    // opens first; every later asking reads its file as ever.
    std::map<Picture, std::future<QImage>> files;
};

Drawn& TheDrawn() {
    static Drawn drawn;
    return drawn;
}

QPixmap FilePicture(Picture picture) {
    auto& files = TheDrawn().files;
    const auto found = files.find(picture);
    QImage image;
    if (found != files.end()) {
        image = found->second.get();
        files.erase(found);
    }
    return QPixmap::fromImage(image.isNull() ? ReadFile(picture) : image);
}

}  // namespace

bool FilesServe(qreal ratio) { return qFuzzyCompare(ratio, 1.0); }

QPixmap ScreenPicture(Picture picture, qreal ratio) {
    if (FilesServe(ratio)) return FilePicture(picture);
    Drawn& drawn = TheDrawn();
    const std::pair<Picture, qreal> key{picture, ratio};
    auto found = drawn.entries.find(key);
    if (found == drawn.entries.end())
        found = drawn.entries
                    .emplace(key, std::async(std::launch::deferred, quorvel::pictures::DrawPicture,
                                             picture, ratio)
                                      .share())
                    .first;
    try {
        return QPixmap::fromImage(found->second.get());
    } catch (const std::runtime_error& e) {
        // Nothing is kept: a later asking tries the drawing again.
        drawn.entries.erase(found);
        qWarning("%s; the picture %s is shown enlarged", e.what(), FileOf(picture));
        return QPixmap::fromImage(ReadFile(picture));
    }
}

void DrawAhead(const std::vector<Picture>& pictures, qreal ratio) {
    Drawn& drawn = TheDrawn();
    const bool files = FilesServe(ratio);
    for (Picture picture : pictures) {
        const std::pair<Picture, qreal> key{picture, ratio};
        if (files ? drawn.files.count(picture) != 0 : drawn.entries.count(key) != 0) continue;
        try {
            if (files)
                drawn.files.emplace(picture, std::async(std::launch::async, ReadFile, picture));
            else
                drawn.entries.emplace(
                    key,
                    std::async(std::launch::async, quorvel::pictures::DrawPicture, picture, ratio)
                        .share());
        } catch (const std::system_error&) {
            // No thread to spare: the picture is made when it is asked for.
        }
    }
}

QIcon ScreenIcon(qreal ratio) { return QIcon(ScreenPicture(Picture::Icon, ratio)); }
