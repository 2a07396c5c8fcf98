// The main window's pictures at the device pixel ratio of its screen: the
// background, the window icon and the four tiles that its holders keep.  At
// ratio 1 the holders keep the four files, as they always have; at any other
// ratio a tile is drawn when a cell first shows it.  When the window comes
// to a screen of another ratio, what it shows is drawn again for that ratio,
// once.
#pragma once

#include <array>
#include <vector>

#include <QObject>
#include <QPixmap>

#include "drawn_picture.h"
#include "tile.h"

class BackgroundArea;
class CellGrid;
class ImageCell;
class QWidget;

class WindowPictures : public QObject {
    Q_OBJECT
public:
    // `window` is watched for its screen; `background` and `holders` (in the
    // order of quorvel::Tile) get their pictures now, and the cells of
    // `grids` follow the holders when the ratio changes.
    WindowPictures(QWidget* window, BackgroundArea* background,
                   const std::array<ImageCell*, 4>& holders, std::array<CellGrid*, 2> grids);

    // What a main window at `ratio` takes as it opens on a board drawn with
    // `tiles`: the background, the icon and those tiles' pictures; at ratio
    // 1 the background's and every tile's file, which its holder keeps from
    // the start.
    static std::vector<quorvel::pictures::Picture> OpeningPictures(
        const std::vector<quorvel::Tile>& tiles, qreal ratio);

    // The ratio the pictures are drawn at.
    qreal Ratio() const { return ratio_; }

    // The picture of `tile` that its holder keeps, drawn first if the holder
    // has none yet.
    const QPixmap& Tile(quorvel::Tile tile);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DrawFor(qreal ratio);
    void FollowScreen();

    QWidget* window_;
    BackgroundArea* background_;
    std::array<ImageCell*, 4> holders_;
    std::array<CellGrid*, 2> grids_;
    qreal ratio_ = 0;
};
