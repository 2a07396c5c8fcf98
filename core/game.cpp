#include "game.h"

#include <array>
#include <optional>

#include "text_rules.h"
#include "tile.h"

namespace quorvel {

Selection Selection::AfterSetUp(BoardType type) {
    // The Spanish board waits for the marble to take off, the others for a
    // pick-up.
    return type == BoardType::Spanish ? ChooseFirst() : Idle();
}

int GameState::Remaining() const {
    const int width = GridWidthOf(boardType);
    int marbles = 0;
    for (int row = 0; row < width; ++row)
        for (int col = 0; col < width; ++col) marbles += board.At(col, row) == CellState::Marble;
    // The set-up's count already leaves out the marble the opening click
    // takes.
    return selection.Kind() == SelectionState::ChooseFirst ? marbles - 1 : marbles;
}

BoardDrawing DrawingOf(BoardType type, const Board& board) {
    const int width = GridWidthOf(type);
    BoardDrawing drawing{type, GridOf(type), {}};
    drawing.tiles.reserve(static_cast<std::size_t>(width * width));
    for (int k = 0; k < width * width; ++k)
        drawing.tiles.push_back(TileOfCell(type, board, std::nullopt, k));
    return drawing;
}

void Game::Restart(BoardType type) {
    state_.boardType = type;
    SetUpBoard();
    view_.DrawBoard(DrawingOf(type, state_.board));
    // The Spanish board waits for its opening click only once the player
    // has read how to start.
    if (type == BoardType::Spanish) view_.ShowMessage(kOpeningMessage);
    state_.selection = Selection::AfterSetUp(type);
}

void Game::SetUpBoard() {
    GameState& s = state_;
    const Layout& layout = LayoutOf(s.boardType);

    // The caption goes up before the grid is filled; nothing is drawn until
    // the view's DrawBoard runs, so the order is invisible to the player.
    // It shows the layout's count: the selection the count depends on on a
    // Spanish board is only set once the board is drawn.
    view_.SetCountCaption(CountCaption(layout.count));

    // Only the used grid is written: cells beyond it keep what an earlier,
    // larger layout left there, and no rule ever reads them.
    const int width = WidthOf(layout.grid);
    for (int row = 0; row < width; ++row) {
        const MarbleSpan span = layout.rows[row];
        for (int col = 0; col < width; ++col) {
            const bool marble = col >= span.first && col <= span.last;
            s.board.Set(col, row, marble ? CellState::Marble : CellState::OffBoard);
        }
    }
    if (layout.centreHole) s.board.Set(5, 5, CellState::Hole);

    s.record.clear();
    s.recordCaret = 0;
    view_.ShowRecord(s.record, s.recordCaret);
}

bool Game::CanMove(GridCell cell) const {
    const Board& b = state_.board;
    const int c = cell.col;
    const int r = cell.row;
    // Two rings of OffBoard cells round every layout keep c +- 2 and r +- 2
    // inside the used grid, so no bounds check is needed here.
    auto open = [&](int beyondCol, int beyondRow, int nextCol, int nextRow) {
        return b.At(beyondCol, beyondRow) == CellState::Hole &&
               b.At(nextCol, nextRow) == CellState::Marble;
    };
    return open(c, r - 2, c, r - 1) ||  // up
           open(c, r + 2, c, r + 1) ||  // down
           open(c - 2, r, c - 1, r) ||  // left
           open(c + 2, r, c + 1, r);    // right
}

bool Game::IsJumpTarget(GridCell from, GridCell cell) const {
    const int c = cell.col;
    const int r = cell.row;
    const int sc = from.col;
    const int sr = from.row;

    const bool inLine = (r == sr + 2 && c == sc) || (r == sr - 2 && c == sc) ||
                        (r == sr && c == sc + 2) || (r == sr && c == sc - 2);
    return inLine && state_.board.At((sc + c) / 2, (sr + r) / 2) == CellState::Marble;
}

void Game::PaintTileOf(GridCell cell) {
    const BoardType type = state_.boardType;
    const int k = cell.col + GridWidthOf(type) * cell.row;
    // Every cell the game paints is a hole of the board, so it has a tile.
    if (const std::optional<Tile> tile =
            TileOfCell(type, state_.board, state_.selection.PickedUp(), k))
        view_.PaintCell(k, GridOf(type), *tile);
}

void Game::CellClick(int k, Grid grid) {
    GameState& s = state_;
    // Only the grid of the board in play is on screen; anything else, or an
    // index beyond the grid, is a click that reached no cell.
    const int width = WidthOf(grid);
    if (grid != GridOf(s.boardType) || k < 0 || k >= width * width) return;

    const GridCell at = CellOfIndex(k, grid);
    const CellState cell = s.board.At(at.col, at.row);

    if (cell == CellState::OffBoard) return;

    switch (s.selection.Kind()) {
    case SelectionState::ChooseFirst:
        // `remaining` left this marble out while the board waited for it,
        // so taking it off leaves the count as it was.
        s.board.Set(at.col, at.row, CellState::Hole);
        s.selection = Selection::Idle();
        PaintTileOf(at);
        Tell(at, ClickAnswer::FirstMarbleOff);
        return;

    case SelectionState::Idle:
        if (cell != CellState::Marble) return Tell(at, ClickAnswer::EmptyHole);
        if (!CanMove(at)) return Tell(at, ClickAnswer::NoJumpOpen);
        s.selection = Selection::Holding(at);
        PaintTileOf(at);
        Tell(at, ClickAnswer::PickedUp);
        return;

    case SelectionState::Selected: {
        const GridCell picked = *s.selection.PickedUp();
        if (cell == CellState::Hole) {
            if (IsJumpTarget(picked, at))
                Jump(picked, at);
            else
                Tell(at, ClickAnswer::NoLandingHere);
            return;
        }
        if (at != picked) return Tell(at, ClickAnswer::AnotherPickedUp);
        s.selection = Selection::Idle();
        PaintTileOf(at);
        Tell(at, ClickAnswer::PutBack);
        return;
    }
    }
}

void Game::Jump(GridCell from, GridCell to) {
    GameState& s = state_;
    const GridCell over{(from.col + to.col) / 2, (from.row + to.row) / 2};
    s.selection = Selection::Idle();
    s.board.Set(from.col, from.row, CellState::Hole);
    s.board.Set(to.col, to.row, CellState::Marble);
    s.board.Set(over.col, over.row, CellState::Hole);
    PaintTileOf(from);
    PaintTileOf(to);
    PaintTileOf(over);

    AppendMoveRecord(from.col - 2, from.row - 2, to.col - 2, to.row - 2);
    // The board now holds one marble less.
    const int remaining = s.Remaining();
    view_.SetCountCaption(CountCaption(remaining));
    // Told before the victory dialog opens: the dialog speaks for itself.
    Tell(to, ClickAnswer::Jumped);

    // The dialog is modal: this click ends only once the player closes it.
    if (remaining == 1) view_.ShowVictoryDialog();
}

bool Game::AnyJumpOpen() const {
    const int width = GridWidthOf(state_.boardType);
    for (int row = 0; row < width; ++row)
        for (int col = 0; col < width; ++col)
            if (state_.board.At(col, row) == CellState::Marble && CanMove({col, row})) return true;
    return false;
}

void Game::Tell(GridCell cell, ClickAnswer answer) {
    const BoardType type = state_.boardType;
    const int k = cell.col + GridWidthOf(type) * cell.row;
    // Only a click that takes a marble off can leave the board stuck.
    const bool tookOff = answer == ClickAnswer::Jumped || answer == ClickAnswer::FirstMarbleOff;
    const int remaining = state_.Remaining();
    const bool deadEnd = tookOff && remaining > 1 && !AnyJumpOpen();
    // Every told cell is a hole of the board, so it has a tile.
    const std::optional<Tile> tile = TileOfCell(type, state_.board, state_.selection.PickedUp(), k);
    view_.TellClick({k, GridOf(type), answer, tile.value_or(Tile::Hole), remaining, deadEnd});
}

void Game::AppendMoveRecord(int fromCol, int fromRow, int toCol, int toRow) {
    std::string& record = state_.record;
    record += RecordLine(fromCol, fromRow, toCol, toRow);
    record += "\r\n";
    // Between the last CR and the last LF, where the record box has always
    // left its caret.
    state_.recordCaret = record.size() - 1;
    view_.ShowRecord(record, state_.recordCaret);
}

std::vector<Tile> TilesOfRestart(BoardType type) {
    class Unseen final : public GameView {
    public:
        void PaintCell(int, Grid, Tile) override {}
        void DrawBoard(const BoardDrawing& drawing) override { tiles = drawing.tiles; }
        void SetCountCaption(const std::string&) override {}
        void ShowRecord(const std::string&, std::size_t) override {}
        void ShowMessage(const std::string&) override {}
        void ShowVictoryDialog() override {}
        void TellClick(const ClickNews&) override {}
        std::vector<std::optional<Tile>> tiles;
    } unseen;
    Game game(unseen);
    game.Restart(type);

    std::array<bool, 4> shown{};
    for (const std::optional<Tile>& tile : unseen.tiles)
        if (tile) shown[static_cast<std::size_t>(*tile)] = true;
    std::vector<Tile> tiles;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i]) tiles.push_back(static_cast<Tile>(i));
    return tiles;
}

}  // namespace quorvel
