#include "cell_place.h"

namespace quorvel {

PlayingArea PlayingAreaOf(BoardType type) {
    // Read off the layout rather than fixed: the rings of OffBoard cells
    // round a board are a property of its layout, not of this numbering.
    const Layout& layout = LayoutOf(type);
    const int w = WidthOf(layout.grid);
    int left = w, right = -1, top = w, bottom = -1;
    for (int row = 0; row < w; ++row) {
        const MarbleSpan span = layout.rows[row];
        if (span.first > span.last) continue;
        if (row < top) top = row;
        bottom = row;
        if (span.first < left) left = span.first;
        if (span.last > right) right = span.last;
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

std::optional<CellPlace> PlaceOfCell(BoardType type, int k) {
    const Layout& layout = LayoutOf(type);
    const int w = WidthOf(layout.grid);
    if (k < 0 || k >= w * w) return std::nullopt;
    const int col = k % w;
    const int row = k / w;
    if (!IsPlayingCell(layout, col, row)) return std::nullopt;
    const PlayingArea area = PlayingAreaOf(type);
    return CellPlace{col - area.left, row - area.top};
}

}  // namespace quorvel
