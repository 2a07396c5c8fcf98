/*
 * Runs clicks, restarts and saves on a real Game whose window is a recording view, and stops at
 * the first broken check with a line naming the event that broke it. PlayEvents hands the events
 * one at a time to a Watcher. For a click, the Watcher observes the game, works out the expected
 * result from the rules by itself, lets the game act and compares the two; restarts and saves have
 * checks of their own. All three end in CheckAlways, which holds board, count, record, caption and
 * painted tiles against one another, using counters that Restart resets.
 */
#include "watched_game.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iterator>

#include "game.h"
#include "board_drawings.h"
#include "game_driver.h"
#include "history_file.h"
#include "recording_view.h"
#include "scratch_dir.h"
#include "text_rules.h"
#include "read_whole_file.h"

namespace quorvel {
namespace {

// Remembers how the game stood at the moment the victory dialog opened.
class VictoryWatchingView : public RecordingView {
public:
    // Set by Watcher's constructor, because the view has to exist before the game that draws on
    // it. It must point at the game before a dialog can open.
    const Game* game = nullptr;
    // -1 until a dialog opens. A restart does not reset it, so it is read only after a click that
    // raised the dialog count.
    int marblesAtVictory = -1;
    int remainingAtVictory = -1;

    // The base class records the dialog first. The counts are then taken while the game is still
    // inside the click, so a dialog opened before the last marble was removed shows up here even
    // if the board is right by the time the click returns.
    void ShowVictoryDialog() override {
        RecordingView::ShowVictoryDialog();
        marblesAtVictory = CountMarbles(game->State());
        remainingAtVictory = game->State().Remaining();
    }
};

// Everything an event may change.
struct Observed {
    Board board;
    BoardType boardType;
    SelectionState selection;
    // The picked-up cell means something only while the selection is Selected. Otherwise it may
    // hold a leftover or 0, 0.
    int selCol, selRow, remaining;
    std::string record, caption;
    std::size_t caret;
    int victories;
    // Compared as a sequence, so the order of the paints and any repeated paint count too.
    std::vector<RecordingView::Paint> paints;

    bool operator==(const Observed& o) const {
        // Predict leaves the old cell in place when a marble is put down, while Observe reports 0,
        // 0 when none is held. After putting back the marble at (5, 3) the two differ, yet
        // describe the same state, so the cell is ignored unless one is held.
        const bool sameSelected =
            selection != SelectionState::Selected || (selCol == o.selCol && selRow == o.selRow);
        return board == o.board && boardType == o.boardType && selection == o.selection &&
               sameSelected && remaining == o.remaining && record == o.record &&
               caption == o.caption && caret == o.caret && victories == o.victories &&
               paints == o.paints;
    }
};

// Owns one game and its view, and keeps a second account of the board's shape, the jumps and the
// victories, gathered from what the view showed and from the drawings.
class Watcher {
public:
    Watcher() : game_(view_) {
        view_.game = &game_;
        Restart(BoardType::English);  // what the main window's Load does
    }

    // False once a check has failed; `violation` says which.
    bool Play(const Event& e) {
        // An exception out of the game becomes a violation like a failed check, so PlayEvents can
        // still say which event caused it.
        try {
            switch (e.kind) {
            case EventKind::Click: {
                const Grid inPlay = GridOf(game_.State().boardType);
                const Grid other = inPlay == Grid::Cross ? Grid::Square : Grid::Cross;
                Click(e.k, e.otherGrid ? other : inPlay);
                break;
            }
            case EventKind::Initialize: Restart(game_.State().boardType); break;
            case EventKind::English: Restart(BoardType::English); break;
            case EventKind::Spanish: Restart(BoardType::Spanish); break;
            case EventKind::French: Restart(BoardType::French); break;
            case EventKind::Save: Save(); break;
            }
        } catch (const std::exception& ex) {
            Fail(std::string("threw: ") + ex.what());
        }
        return result.violation.empty();
    }

    PlayResult result;

private:
    Observed Observe() const {
        const GameState& s = game_.State();
        const GridCell picked = s.selection.PickedUp().value_or(GridCell{0, 0});
        return {s.board,     s.boardType,          s.selection.Kind(), picked.col,
                picked.row,  s.Remaining(),        view_.record,       view_.caption,
                view_.caret, view_.victoryDialogs, view_.paints};
    }

    // Checks go on after a failure within the same event. Keeping the first message leaves the
    // cause in the result and not its consequences.
    void Fail(const std::string& what) {
        if (result.violation.empty()) result.violation = what;
    }
    void Require(bool ok, const char* what) {
        if (!ok) Fail(what);
    }

    // Restarts through the game's own restart and checks it against the
    // board drawings and the restart's orders, worked out apart from it.
    void Restart(BoardType type) {
        // These counters run on across games, so the checks below compare them with their values
        // from before the restart.
        const std::size_t messagesBefore = view_.messages.size();
        const int drawingsBefore = view_.boardDrawings;
        game_.Restart(type);

        const std::vector<const char*>& drawing = DrawingOf(type);
        // The number of strings gives the width, and the columns are read up to the same number,
        // so a drawing has to be square.
        width_ = static_cast<int>(drawing.size());
        grid_ = width_ == 8 ? Grid::Square : Grid::Cross;
        Require(view_.drawing.board == type && view_.drawing.grid == grid_,
                "the restart drew another board or on another grid");
        int marbles = 0;
        for (int r = 0; r < width_; ++r)
            for (int c = 0; c < width_; ++c) {
                const char symbol = drawing[r][c];
                marbles += symbol == 'O';
                // Only cells within the new width are rewritten. CheckAlways reads no others, so
                // leftovers from a wider board do no harm.
                layout_.Set(c, r,
                            symbol == 'O'   ? CellState::Marble
                            : symbol == '.' ? CellState::Hole
                                            : CellState::OffBoard);
            }
        const bool spanish = type == BoardType::Spanish;
        // -1 marks a cell not painted since the set-up. Without this, tiles from the last game
        // would be compared with the new board.
        view_.tiles11.fill(-1);
        view_.tiles8.fill(-1);
        view_.ClearLog();
        jumpsSinceSetUp_ = 0;
        victoriesBeforeGame_ = view_.victoryDialogs;
        freshSpanish_ = spanish;

        const GameState& s = game_.State();
        bool laidOut = true;
        for (int r = 0; r < width_; ++r)
            for (int c = 0; c < width_; ++c)
                laidOut = laidOut && s.board.At(c, r) == layout_.At(c, r);
        Require(laidOut, "the restart did not lay out the board");
        // The Spanish count already leaves out the marble the opening click takes.
        Require(s.Remaining() == marbles - (spanish ? 1 : 0), "the restart left a wrong count");
        Require(view_.record.empty() && s.record.empty(), "the restart kept the move record");
        Require(view_.boardDrawings == drawingsBefore + 1,
                "the restart did not draw the board once");
        Require(view_.messages.size() == messagesBefore + (spanish ? 1 : 0),
                "the restart told the player how to start off the Spanish board, or not on it");
        Require(
            s.selection.Kind() == (spanish ? SelectionState::ChooseFirst : SelectionState::Idle),
            "the restart left a wrong selection");
        // Has to come last, since it relies on the layout, tiles and counters set above.
        CheckAlways();
    }

    // What the rules say a click does, worked out apart from the game.
    Observed Predict(const Observed& before, int k, Grid grid) const {
        // Starting from a copy makes "nothing happens" the default: each early return or break
        // below that changes nothing predicts an ignored click with no paint.
        Observed next = before;
        next.paints.clear();
        const int width = width_;
        // Tested before the division, so a negative index never becomes a cell. On an 11-wide
        // board, 120 is the last index and 121 is refused.
        if (grid != grid_ || k < 0 || k >= width * width) return next;  // reaches no cell

        // Indices run row by row: 38 on an 11-wide board is column 5, row 3.
        const int c = k % width, r = k / width;
        Board& b = next.board;
        auto is = [&](int col, int row, CellState st) { return b.At(col, row) == st; };
        auto paint = [&](int cell, Tile t) { next.paints.push_back({cell, grid, t}); };
        if (is(c, r, CellState::OffBoard)) return next;

        switch (before.selection) {
        case SelectionState::ChooseFirst:
            // The opening click is no jump: count, record and caption stay as they were.
            b.Set(c, r, CellState::Hole);
            next.selection = SelectionState::Idle;
            paint(k, Tile::Hole);
            break;
        case SelectionState::Idle: {
            bool open = false;
            // Read in pairs: up, down, left, right. A marble can be picked up only if one of them
            // has a marble next to it and a hole just behind. No range is tested here, so At has
            // to accept coordinates up to two away from a cell on the board.
            const int dc[] = {0, 0, -1, 1}, dr[] = {-1, 1, 0, 0};
            for (int d = 0; d < 4; ++d)
                open = open || (is(c + dc[d], r + dr[d], CellState::Marble) &&
                                is(c + 2 * dc[d], r + 2 * dr[d], CellState::Hole));
            if (!is(c, r, CellState::Marble) || !open) break;
            next.selection = SelectionState::Selected;
            next.selCol = c;
            next.selRow = r;
            paint(k, Tile::PickedUpMarble);
            break;
        }
        case SelectionState::Selected: {
            const int sc = before.selCol, sr = before.selRow;
            if (is(c, r, CellState::Marble)) {
                // Clicking another marble does not move the selection; the held one has to be put
                // back first.
                if (c != sc || r != sr) break;
                next.selection = SelectionState::Idle;
                paint(k, Tile::Marble);
                break;
            }
            // From (5, 3) to (5, 5) the distance is 2 and the middle is (5, 4). The diagonal (6,
            // 4) also has distance 2, which is why a shared row or column is required as well.
            const int dist = std::abs(c - sc) + std::abs(r - sr);
            const bool straight = (c == sc || r == sr) && dist == 2;
            const int oc = (c + sc) / 2, orow = (r + sr) / 2;
            if (!straight || !is(oc, orow, CellState::Marble)) break;
            next.selection = SelectionState::Idle;
            b.Set(sc, sr, CellState::Hole);
            b.Set(oc, orow, CellState::Hole);
            b.Set(c, r, CellState::Marble);
            // Start, landing cell, then the marble jumped over: the game has to paint in this
            // order for the comparison to hold.
            paint(sc + width * sr, Tile::Hole);
            paint(k, Tile::Marble);
            paint(oc + width * orow, Tile::Hole);
            // The record counts columns and rows two lower than the board, so board column 5 is
            // written as 3.
            next.record += RecordLine(sc - 2, sr - 2, c - 2, r - 2) + "\r\n";
            // The caret stands before the final line feed, not after it: with one 17-byte line it
            // is at 16.
            next.caret = next.record.size() - 1;
            next.remaining -= 1;
            next.caption = CountCaption(next.remaining);
            if (next.remaining == 1) next.victories += 1;
            break;
        }
        }
        return next;
    }

    // The prediction is made before the game acts, from the state the click will meet. The log is
    // cleared first so that only this click's paints are compared.
    void Click(int k, Grid grid) {
        view_.ClearLog();
        const Observed before = Observe();
        const Observed expected = Predict(before, k, grid);
        game_.CellClick(k, grid);
        const Observed after = Observe();

        // Any change of the count is taken for a jump. That it fell by exactly one is left to the
        // comparison with the prediction.
        if (after.remaining != before.remaining) ++jumpsSinceSetUp_, ++result.jumps;
        // Follows what the game did, not what was predicted, so CheckAlways stays independent of
        // Predict.
        if (before.selection == SelectionState::ChooseFirst &&
            after.selection != SelectionState::ChooseFirst)
            freshSpanish_ = false;
        const bool victory = after.victories != before.victories;
        result.victories += after.victories - before.victories;

        const bool outside = grid != grid_ || k < 0 || k >= width_ * width_;
        // Predict gives the same answer for such a click. Testing it first puts the more telling
        // message in the result.
        if (outside) Require(after == before, "a click outside the grid in play was not refused");
        Require(after == expected, "the click did not do what the rules say");
        if (victory)
            Require(view_.marblesAtVictory == 1 && view_.remainingAtVictory == 1,
                    "the victory dialog opened with more than one marble left");
        CheckAlways();
    }

    // Saves as the window's Process Save does, and checks the file and the
    // message against the record the watcher saw and the rules' wording.
    void Save() {
        view_.ClearLog();
        const Observed before = Observe();
        const SaveResult r = SaveHistoryFile(game_.State().record);
        ++result.saves;
        const std::string folder = std::filesystem::current_path().string();
        Require(r.saved, "the save failed in a writable scratch directory");
        // The message spells the name in capitals, while the file itself is looked for in lower
        // case.
        Require(r.message == folder + "/PELQ.HSTに保存しました", "the save said the wrong thing");
        // After two jumps the file holds 34 bytes of record and 2 more; with no jumps it holds
        // just the line end.
        Require(ReadWholeFile("pelq.hst") == before.record + "\r\n",
                "the history file does not hold the record and one more line end");
        // Catches a temporary file left behind. It holds over repeated saves too, as they must
        // reuse the one name.
        const auto entries = std::distance(std::filesystem::directory_iterator("."),
                                           std::filesystem::directory_iterator());
        Require(entries == 1, "the save left a file besides pelq.hst");
        Require(Observe() == before, "the save changed the game");
        CheckAlways();
    }

    // The game's invariants, checked against what the watcher saw rather
    // than against the rules.
    void CheckAlways() {
        const GameState& s = game_.State();
        bool sameShape = true;
        // Only the outline is compared, since marbles and holes change places during play.
        for (int r = 0; r < width_; ++r)
            for (int c = 0; c < width_; ++c)
                sameShape = sameShape && (s.board.At(c, r) == CellState::OffBoard) ==
                                             (layout_.At(c, r) == CellState::OffBoard);
        Require(sameShape, "a cell turned to or from OffBoard");
        // Until the opening click, a Spanish board holds one marble more than its count says.
        Require(CountMarbles(s) == s.Remaining() + (freshSpanish_ ? 1 : 0),
                "the marbles on the board do not match the count");
        Require(freshSpanish_ == (s.selection.Kind() == SelectionState::ChooseFirst),
                "the opening click is awaited off a fresh Spanish board");
        const auto lines = std::count(view_.record.begin(), view_.record.end(), '\n');
        // A line takes 17 bytes with its CR and LF, so three jumps must give 51 bytes; no jumps,
        // an empty record.
        Require(lines == jumpsSinceSetUp_ &&
                    view_.record.size() == 17u * static_cast<std::size_t>(lines),
                "the move record does not hold one line per jump");
        Require(view_.caption == CountCaption(s.Remaining()),
                "the caption does not match the count");
        Require(view_.record == s.record && view_.caret == s.recordCaret,
                "the record shown is not the game's");
        Require(view_.victoryDialogs - victoriesBeforeGame_ <= 1,
                "the victory dialog opened twice in one game");
        // Works both ways: the dialog must have opened once one marble is left, and must not have
        // opened while more remain.
        Require((view_.victoryDialogs > victoriesBeforeGame_) == (s.Remaining() == 1),
                "one marble is left but the victory dialog did not open");
        if (const std::optional<GridCell> held = s.selection.PickedUp())
            Require(s.board.At(held->col, held->row) == CellState::Marble,
                    "the picked-up marble is not on the board");

        // Every cell painted since the set-up shows what the board holds.
        const int* tiles = width_ == 11 ? view_.tiles11.data() : view_.tiles8.data();
        bool tilesAgree = true;
        for (int k = 0; k < width_ * width_; ++k) {
            if (tiles[k] < 0) continue;
            const int c = k % width_, r = k / width_;
            // An empty optional equals no cell, so this is false everywhere when nothing is held.
            const bool picked = s.selection.PickedUp() == GridCell{c, r};
            const CellState cell = s.board.At(c, r);
            switch (static_cast<Tile>(tiles[k])) {
            // A held marble has to show the picked-up tile, so a plain marble tile on its cell is
            // a failure.
            case Tile::Marble: tilesAgree &= cell == CellState::Marble && !picked; break;
            case Tile::PickedUpMarble: tilesAgree &= picked; break;
            case Tile::Hole: tilesAgree &= cell == CellState::Hole; break;
            case Tile::PlainWood: tilesAgree = false; break;  // plain wood is DrawBoard's alone
            }
        }
        Require(tilesAgree, "a painted cell does not show what the board holds");
    }

    // Must stay declared before game_, which takes it in its constructor.
    VictoryWatchingView view_;
    Game game_;
    // The board as last set up. Jumps do not update it.
    Board layout_;
    int width_ = 11;
    Grid grid_ = Grid::Cross;
    int jumpsSinceSetUp_ = 0;
    int victoriesBeforeGame_ = 0;
    // True from a Spanish restart until the opening click has taken its marble.
    bool freshSpanish_ = false;
};

const char* KindName(EventKind kind) {
    switch (kind) {
    case EventKind::Click: return "click";
    case EventKind::Initialize: return "Initialize";
    case EventKind::English: return "English";
    case EventKind::Spanish: return "Spanish";
    case EventKind::French: return "French";
    case EventKind::Save: return "Save";
    }
    return "?";
}

}  // namespace

// A failure on the thirtieth event reads, for instance, "event 29 (click k=38 on the other grid):
// " and then the check's message. Once the violation is set, the loop condition ends the run.
PlayResult PlayEvents(const std::vector<Event>& events) {
    Watcher w;
    // The constructor already restarts and checks, so a failure here belongs to no event, and the
    // loop is not entered.
    if (!w.result.violation.empty()) w.result.violation = "start-up: " + w.result.violation;
    for (std::size_t i = 0; i < events.size() && w.result.violation.empty(); ++i) {
        if (w.Play(events[i])) continue;
        const Event& e = events[i];
        std::string where = "event " + std::to_string(i) + " (" + KindName(e.kind);
        if (e.kind == EventKind::Click)
            where += " k=" + std::to_string(e.k) + (e.otherGrid ? " on the other grid" : "");
        w.result.violation = where + "): " + w.result.violation;
    }
    return w.result;
}

}  // namespace quorvel
