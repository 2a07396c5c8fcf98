#include "screen_pictures.h"

#include <future>
#include <map>
#include <stdexcept>
#include <system_error>
#include <utility>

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

QPixmap FilePicture(Picture picture, const QString& file) {
    auto& files = TheDrawn().files;
    const auto found = files.find(picture);
    if (found == files.end()) return QPixmap(file);
    const QImage image = found->second.get();
    files.erase(found);
    return image.isNull() ? QPixmap(file) : QPixmap::fromImage(image);
}

}  // namespace

bool FilesServe(qreal ratio) { return qFuzzyCompare(ratio, 1.0); }

QPixmap ScreenPicture(Picture picture, qreal ratio) {
    const QString file = QString::fromLatin1(FileOf(picture));
    if (FilesServe(ratio)) return FilePicture(picture, file);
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
        qWarning("%s; the picture %s is shown enlarged", e.what(), qPrintable(file));
        return QPixmap(file);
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
                drawn.files.emplace(picture, std::async(std::launch::async, [picture] {
                                        return QImage(QString::fromLatin1(FileOf(picture)));
                                    }));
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

QIcon ScreenIcon(qreal ratio) {
    if (FilesServe(ratio)) return QIcon(QString::fromLatin1(FileOf(Picture::Icon)));
    return QIcon(ScreenPicture(Picture::Icon, ratio));
}
