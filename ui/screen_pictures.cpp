#include "screen_pictures.h"

#include <map>
#include <stdexcept>

#include <QImage>
#include <QtGlobal>

#include "picture_paths.h"

using quorvel::pictures::Picture;

namespace {

const char* FileOf(Picture picture) {
    namespace files = quorvel::pictures;
    switch (picture) {
    case Picture::Background: return files::kBackground;
    case Picture::Marble: return files::kMarble;
    case Picture::PickedUpMarble: return files::kPickedUpMarble;
    case Picture::Hole: return files::kHole;
    case Picture::PlainWood: return files::kPlainWood;
    case Picture::Icon: return files::kIcon;
    case Picture::VictoryBanner: return files::kVictoryBanner;
    }
    return files::kBackground;
}

// Images, not pixmaps: they may outlive the application object.
struct Drawn {
    std::map<std::pair<Picture, qreal>, QImage> images;
    std::vector<std::pair<Picture, qreal>> order;
};

Drawn& TheDrawn() {
    static Drawn drawn;
    return drawn;
}

}  // namespace

QPixmap ScreenPicture(Picture picture, qreal ratio) {
    const QString file = QString::fromLatin1(FileOf(picture));
    if (qFuzzyCompare(ratio, 1.0)) return QPixmap(file);
    Drawn& drawn = TheDrawn();
    const std::pair<Picture, qreal> key{picture, ratio};
    auto found = drawn.images.find(key);
    if (found == drawn.images.end()) {
        try {
            found = drawn.images.emplace(key, quorvel::pictures::DrawPicture(picture, ratio)).first;
        } catch (const std::runtime_error& e) {
            qWarning("%s; the picture %s is shown enlarged", e.what(), qPrintable(file));
            return QPixmap(file);
        }
        drawn.order.push_back(key);
    }
    return QPixmap::fromImage(found->second);
}

QIcon ScreenIcon(qreal ratio) {
    if (qFuzzyCompare(ratio, 1.0)) return QIcon(QString::fromLatin1(FileOf(Picture::Icon)));
    return QIcon(ScreenPicture(Picture::Icon, ratio));
}

std::vector<std::pair<Picture, qreal>> DrawnScreenPictures() { return TheDrawn().order; }
