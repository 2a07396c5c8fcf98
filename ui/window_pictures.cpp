#include "window_pictures.h"

#include <vector>

#include <QEvent>
#include <QScreen>
#include <QWidget>

#include "background_area.h"
#include "cell_grid.h"
#include "image_cell.h"
#include "picture_drawing.h"
#include "screen_pictures.h"

using quorvel::pictures::Picture;

namespace {

constexpr std::array<Picture, 4> kTilePictures{Picture::Marble, Picture::PickedUpMarble,
                                               Picture::Hole, Picture::PlainWood};

// The ratio of the screen the window shows on, or will show on when it has
// not been shown yet.
qreal ScreenRatio(const QWidget* window) {
    const QScreen* screen = window->screen();
    return screen ? screen->devicePixelRatio() : window->devicePixelRatioF();
}

}  // namespace

WindowPictures::WindowPictures(QWidget* window, BackgroundArea* background,
                               const std::array<ImageCell*, 4>& holders,
                               std::array<CellGrid*, 2> grids)
    : QObject(window), window_(window), background_(background), holders_(holders), grids_(grids) {
    window_->installEventFilter(this);
    DrawFor(ScreenRatio(window_));
}

std::vector<Picture> WindowPictures::OpeningPictures(const std::vector<quorvel::Tile>& tiles,
                                                     qreal ratio) {
    std::vector<Picture> pictures{Picture::Wood};
    if (FilesServe(ratio)) {
        // The icon's file is read by the window icon itself, when needed.
        pictures.insert(pictures.end(), kTilePictures.begin(), kTilePictures.end());
    } else {
        pictures.push_back(Picture::Icon);
        for (quorvel::Tile tile : tiles)
            pictures.push_back(kTilePictures[static_cast<std::size_t>(tile)]);
    }
    return pictures;
}

const QPixmap& WindowPictures::Tile(quorvel::Tile tile) {
    const auto i = static_cast<std::size_t>(tile);
    if (holders_[i]->Picture().isNull())
        holders_[i]->SetPicture(ScreenPicture(kTilePictures[i], ratio_));
    return holders_[i]->Picture();
}

void WindowPictures::DrawFor(qreal ratio) {
    // The tiles that cells show now, to be given again in the new drawing.
    std::array<std::vector<ImageCell*>, 4> showing;
    for (CellGrid* grid : grids_)
        for (int k = 0; k < grid->Size(); ++k)
            for (std::size_t i = 0; i < holders_.size(); ++i)
                if (!holders_[i]->Picture().isNull() &&
                    grid->Cell(k)->Picture().cacheKey() == holders_[i]->Picture().cacheKey())
                    showing[i].push_back(grid->Cell(k));

    ratio_ = ratio;
    // At ratio 1 the wood is its file, the whole background; at most others
    // one period of it, laid side by side.
    namespace drawing = quorvel::drawing;
    background_->SetPicture(ScreenPicture(Picture::Wood, ratio),
                            QSize(drawing::kBackgroundWidth, drawing::kBackgroundHeight));
    window_->setWindowIcon(ScreenIcon(ratio));
    const bool files = FilesServe(ratio);
    for (std::size_t i = 0; i < holders_.size(); ++i) {
        // At ratio 1 every holder keeps its file, as it always has; at any
        // other a tile is drawn only once a cell shows it.
        const bool wanted = files || !showing[i].empty();
        holders_[i]->SetPicture(wanted ? ScreenPicture(kTilePictures[i], ratio) : QPixmap());
        for (ImageCell* cell : showing[i]) cell->SetPicture(holders_[i]->Picture());
    }
}

void WindowPictures::FollowScreen() {
    const qreal ratio = ScreenRatio(window_);
    if (!qFuzzyCompare(ratio, ratio_)) DrawFor(ratio);
}

bool WindowPictures::eventFilter(QObject* watched, QEvent* event) {
    // The toolkit tells a window of a new screen (and, from Qt 6.6, of a new
    // ratio on the same screen); on being shown it may have opened on
    // another screen than the one it was built for.
    if (watched == window_ &&
        (event->type() == QEvent::ScreenChangeInternal || event->type() == QEvent::Show
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
         || event->type() == QEvent::DevicePixelRatioChange
#endif
         ))
        FollowScreen();
    return QObject::eventFilter(watched, event);
}
