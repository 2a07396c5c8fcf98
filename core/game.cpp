#include "game.h"

#include <array>
#include <optional>

#include "text_rules.h"
#include "tile.h"

namespace quorvel {

void Game::Restart(BoardType type) {
    state_.boardType = type;
    SetUpBoard();
    view_.DrawBoard();
    // The Spanish board waits for its opening click only once the player
    // has read how to start.
    if (type == BoardType::Spanish) view_.ShowMessage(kOpeningMessage);
    state_.selection = SelectionAfterSetUp(type);
}

void Game::SetUpBoard() {
    GameState& s = state_;
    const Layout& layout = LayoutOf(s.boardType);

    // The caption goes up before the grid is filled; nothing is drawn until
    // the view's DrawBoard runs, so the order is invisible to the player.
    s.remaining = layout.count;
    view_.SetCountCaption(CountCaption(s.remaining));

    // Only the used grid is written: cells beyond it keep what an earlier,
    // larger layout left there, and no rule ever reads them.
    for (s.curRow = 0; s.curRow < layout.gridWidth; ++s.curRow) {
        const MarbleSpan span = layout.rows[s.curRow];
        for (s.curCol = 0; s.curCol < layout.gridWidth; ++s.curCol) {
            const bool marble = s.curCol >= span.first && s.curCol <= span.last;
            s.board.Set(s.curCol, s.curRow, marble ? CellState::Marble : CellState::OffBoard);
        }
    }
    if (layout.centreHole) s.board.Set(5, 5, CellState::Hole);

    s.record.clear();
    s.recordCaret = 0;
    view_.ShowRecord(s.record, s.recordCaret);
}

void Game::CanMove() {
    const Board& b = state_.board;
    const int c = state_.curCol;
    const int r = state_.curRow;
    // Two rings of OffBoard cells round every layout keep c +- 2 and r +- 2
    // inside the used grid, so no bounds check is needed here.
    auto open = [&](int beyondCol, int beyondRow, int nextCol, int nextRow) {
        return b.At(beyondCol, beyondRow) == CellState::Hole &&
               b.At(nextCol, nextRow) == CellState::Marble;
    };
    state_.checkResult = open(c, r - 2, c, r - 1) ||  // up
                         open(c, r + 2, c, r + 1) ||  // down
                         open(c - 2, r, c - 1, r) ||  // left
                         open(c + 2, r, c + 1, r);    // right
}

void Game::IsJumpTarget() {
    const int c = state_.curCol;
    const int r = state_.curRow;
    const int sc = state_.selCol;
    const int sr = state_.selRow;

    state_.checkResult = false;
    const bool inLine = (r == sr + 2 && c == sc) || (r == sr - 2 && c == sc) ||
                        (r == sr && c == sc + 2) || (r == sr && c == sc - 2);
    if (!inLine) return;
    if (state_.board.At((sc + c) / 2, (sr + r) / 2) != CellState::Marble) return;
    state_.checkResult = true;
}

void Game::CellClick(int k, int width) {
    GameState& s = state_;
    // Only the grid of the board in play is on screen; anything else, or an
    // index beyond the grid, is a click that reached no cell.
    if (width != GridWidthOf(s.boardType) || k < 0 || k >= width * width) return;

    s.curRow = static_cast<std::int16_t>(k / width);
    s.curCol = k % width;
    const CellState cell = s.board.At(s.curCol, s.curRow);

    if (cell == CellState::OffBoard) return;

    switch (s.selection) {
    case SelectionState::ChooseFirst:
        // The set-up already left this marble out of `remaining`.
        s.board.Set(s.curCol, s.curRow, CellState::Hole);
        s.selection = SelectionState::Idle;
        view_.PaintCell(k, width, Tile::Hole);
        return;

    case SelectionState::Idle:
        if (cell != CellState::Marble) return;
        CanMove();
        if (!s.checkResult) return;
        s.selection = SelectionState::Selected;
        s.selRow = s.curRow;
        s.selCol = s.curCol;
        view_.PaintCell(k, width, Tile::PickedUpMarble);
        return;

    case SelectionState::Selected:
        if (cell == CellState::Hole) {
            IsJumpTarget();
            if (s.checkResult) Jump(k, width);
            return;
        }
        if (s.curCol == s.selCol && s.curRow == s.selRow) {
            s.selection = SelectionState::Idle;
            view_.PaintCell(k, width, Tile::Marble);
        }
        return;
    }
}

void Game::Jump(int k, int width) {
    GameState& s = state_;
    s.selection = SelectionState::Idle;
    s.board.Set(s.selCol, s.selRow, CellState::Hole);
    s.board.Set(s.curCol, s.curRow, CellState::Marble);
    view_.PaintCell(s.selCol + width * s.selRow, width, Tile::Hole);
    view_.PaintCell(k, width, Tile::Marble);

    int overCol = s.curCol;
    int overRow = s.curRow;
    if (s.curRow == s.selRow)
        overCol = (s.selCol + s.curCol) / 2;
    else
        overRow = (s.selRow + s.curRow) / 2;
    view_.PaintCell(overCol + width * overRow, width, Tile::Hole);
    s.board.Set(overCol, overRow, CellState::Hole);

    AppendMoveRecord(s.selCol - 2, s.selRow - 2, s.curCol - 2, s.curRow - 2);
    s.remaining -= 1;
    view_.SetCountCaption(CountCaption(s.remaining));

    // The dialog is modal: this click ends only once the player closes it.
    if (s.remaining == 1) view_.ShowVictoryDialog();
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
        void PaintCell(int, int, Tile) override {}
        void DrawBoard() override {}
        void SetCountCaption(const std::string&) override {}
        void ShowRecord(const std::string&, std::size_t) override {}
        void ShowMessage(const std::string&) override {}
        void ShowVictoryDialog() override {}
    } unseen;
    Game game(unseen);
    game.Restart(type);

    std::array<bool, 4> shown{};
    const int width = GridWidthOf(type);
    for (int k = 0; k < width * width; ++k)
        if (const std::optional<Tile> tile = DrawnTile(type, game.State().board, k))
            shown[static_cast<std::size_t>(*tile)] = true;
    std::vector<Tile> tiles;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i]) tiles.push_back(static_cast<Tile>(i));
    return tiles;
}

}  // namespace quorvel
