// What the help file tells the player about the three boards, proved on the
// game itself: the colour argument that stops the French board at two
// marbles, which first marbles of the square can still win (every position
// searched), and the English solution exactly as the help prints it, played
// click by click. The help file read is the one the build puts beside the
// program, with its pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game.h"
#include "game_driver.h"
#include "scratch_dir.h"
#include "read_whole_file.h"

namespace quorvel {
namespace {

const std::string kHelpFile = QUORVEL_BUILT_HELP;

std::string HelpText() {
    const std::string text = ReadWholeFile(kHelpFile);
    EXPECT_FALSE(text.empty()) << "no help file at " << kHelpFile;
    return text;
}

std::string HelpFolder() { return kHelpFile.substr(0, kHelpFile.rfind('/') + 1); }

// All a test needs to see of the window: the record, the caption and how
// often the victory dialog opened.
class TallyView : public GameView {
public:
    void PaintCell(int, Grid, Tile) override {}
    void DrawBoard(const BoardDrawing&) override {}
    void SetCountCaption(const std::string& text) override { caption = text; }
    void ShowRecord(const std::string& text, std::size_t) override { record = text; }
    void ShowMessage(const std::string&) override {}
    void ShowVictoryDialog() override { ++victories; }
    void TellClick(const ClickNews&) override {}

    std::string caption, record;
    int victories = 0;
};

void PlayByClicks(Game& game, const Move& m) {
    ClickJump(game, m.fromCol, m.fromRow, m.toCol, m.toRow);
}

// ---------------------------------------------------------------- French

// The help colours hole (x, y), counted from 0 at the top-left of the 7 x 7
// square, by the diagonal x + y: red (0), blue (1), yellow (2). The empty
// centre (3, 3) is red.
using ColourCounts = std::array<int, 3>;

ColourCounts CountColours(const GameState& s) {
    ColourCounts n{0, 0, 0};
    for (int row = 2; row <= 8; ++row)
        for (int col = 2; col <= 8; ++col)
            if (s.board.At(col, row) == CellState::Marble) ++n[(col - 2 + row - 2) % 3];
    return n;
}

TEST(HelpFactsTest, FrenchJumpsFlipEveryColourSoTheBestEndIsTwoMarblesOfOneColour) {
    TallyView view;
    Game game(view);
    game.Restart(BoardType::French);
    ColourCounts counts = CountColours(game.State());
    // "三色とも12個ずつ": 36 marbles, the red centre empty.
    EXPECT_EQ(counts, (ColourCounts{12, 12, 12}));

    const std::vector<Move> game2 = FindGameDownTo(game.State(), 2);
    ASSERT_EQ(game2.size(), 34u) << "two marbles cannot be reached";
    for (const Move& m : game2) {
        PlayByClicks(game, m);
        const ColourCounts after = CountColours(game.State());
        // Each colour gains or loses exactly one marble, so all three
        // change between even and odd together.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(std::abs(after[c] - counts[c]), 1) << "colour " << c;
        counts = after;
    }
    EXPECT_EQ(game.State().Remaining(), 2);
    EXPECT_EQ(view.caption, "あと 2個");
    EXPECT_EQ(view.victories, 0);
    // Two marbles with the start's even counts: both on one colour.
    std::multiset<int> left(counts.begin(), counts.end());
    EXPECT_EQ(left, (std::multiset<int>{0, 0, 2}));
}

// ---------------------------------------------------------------- square

TEST(HelpFactsTest, SquareCanBeWonOnlyAfterTakingAnEdgeMarbleThatIsNoCorner) {
    // 'w': the help says taking this marble first still lets the game end
    // with one marble; 'x': it never can.
    const std::array<const char*, 4> kOpenings = {"xwwx", "wxxw", "wxxw", "xwwx"};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            SCOPED_TRACE("first marble at column " + std::to_string(col) + ", row " +
                         std::to_string(row));
            TallyView view;
            Game game(view);
            game.Restart(BoardType::Spanish);
            game.CellClick(col + 2 + 8 * (row + 2), Grid::Square);
            ASSERT_EQ(game.State().board.At(col + 2, row + 2), CellState::Hole);
            // The search remembers every position it has given up on, and 15
            // marbles on 16 holes make fewer than 2^16 positions: within that
            // many steps it has seen them all, so "none" is the whole answer.
            const std::vector<Move> moves = FindWinningGame(game.State(), 1L << 16);
            const bool wins = kOpenings[row][col] == 'w';
            ASSERT_EQ(!moves.empty(), wins);
            for (const Move& m : moves) PlayByClicks(game, m);
            EXPECT_EQ(view.victories, wins ? 1 : 0);
        }
    }
}

// --------------------------------------------------------------- English

// The text of the topic that the anchor `name` opens, up to the next rule
// between topics.
std::string Topic(const std::string& html, const std::string& name) {
    const std::size_t start = html.find("<a name=\"" + name + "\">");
    if (start == std::string::npos) return {};
    const std::size_t end = html.find("<hr>", start);
    return html.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct ShownJump {
    std::string text;  // as the help shows it
    Move move;         // on the grid of the game
};

// The numbered jumps of the solution topic, in the record's own notation:
// columns and rows counted from the first hole inside the border, 0 to 6.
std::vector<ShownJump> SolutionInHelp(const std::string& html) {
    const std::string topic = Topic(html, "solution");
    const std::size_t open = topic.find("<ol>"), close = topic.find("</ol>");
    if (open == std::string::npos || close == std::string::npos) return {};
    const std::string list = topic.substr(open, close - open);
    const std::regex item("<li>([^<]*)</li>");
    const std::regex jump(R"(\(\s*(\d+),\s*(\d+)\)-\(\s*(\d+),\s*(\d+)\))");
    std::vector<ShownJump> jumps;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::string text = (*it)[1];
        std::smatch m;
        if (!std::regex_match(text, m, jump)) {
            ADD_FAILURE() << "not a jump: " << text;
            continue;
        }
        auto at = [&](int i) { return std::stoi(m[i]) + 2; };
        jumps.push_back({text, {at(1), at(2), at(3), at(4)}});
    }
    return jumps;
}

TEST(HelpFactsTest, EnglishSolutionInTheHelpWinsWithTheLastMarbleInTheCentre) {
    const std::vector<ShownJump> solution = SolutionInHelp(HelpText());
    ASSERT_EQ(solution.size(), 31u);  // 32 marbles down to one

    TallyView view;
    Game game(view);
    game.Restart(BoardType::English);
    std::string lines;
    for (const ShownJump& j : solution) {
        EXPECT_EQ(view.victories, 0) << "won before " << j.text;
        PlayByClicks(game, j.move);
        lines += j.text + "\r\n";
        // The game took the jump and wrote it down as the help shows it.
        ASSERT_EQ(view.record, lines) << "at " << j.text;
    }
    EXPECT_EQ(view.victories, 1);
    EXPECT_EQ(game.State().Remaining(), 1);
    EXPECT_EQ(game.State().board.At(5, 5), CellState::Marble);
}

// ---------------------------------------------------------------- markup

// Width and height from a PNG file's header (0, 0 when it is not one).
std::pair<int, int> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
        return static_cast<int>(v);
    };
    return {word(16), word(20)};
}

// The help viewer shows headings, paragraphs, lists, simple tables, links
// inside the file, pictures beside it and a few text styles; the file keeps
// to them.
TEST(HelpFactsTest, HelpFileUsesOnlyWhatTheViewerShows) {
    const std::string html = HelpText();
    const std::map<std::string, std::set<std::string>> allowed = {
        {"html", {"lang"}},
        {"head", {}},
        {"body", {}},
        {"meta", {"charset", "http-equiv", "content"}},
        {"title", {}},
        {"h1", {}},
        {"h2", {}},
        {"h3", {}},
        {"p", {}},
        {"ul", {}},
        {"ol", {}},
        {"li", {}},
        {"table", {"border", "cellspacing", "cellpadding"}},
        {"tr", {}},
        {"td", {}},
        {"th", {}},
        {"a", {"href", "name"}},
        {"img", {"src", "width", "height", "alt"}},
        {"b", {}},
        {"strong", {}},
        {"em", {}},
        {"i", {}},
        {"br", {}},
        {"hr", {}}};
    const std::regex tag(R"(<(/?)([a-zA-Z0-9]+)((?:\s+[a-zA-Z-]+="[^"]*")*)\s*>)");
    const std::regex attribute(R"(([a-zA-Z-]+)="([^"]*)\")");
    std::set<std::string> names, targets;
    int tables = 0, deepest = 0, tags = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag);
         it != std::sregex_iterator(); ++it) {
        ++tags;
        const bool closing = (*it)[1] == "/";
        const std::string element = (*it)[2], attributes = (*it)[3];
        ASSERT_TRUE(allowed.count(element)) << "<" << element << ">";
        if (element == "table") {
            tables += closing ? -1 : 1;
            deepest = std::max(deepest, tables);
        }
        std::map<std::string, std::string> given;
        for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
             a != std::sregex_iterator(); ++a) {
            EXPECT_TRUE(allowed.at(element).count((*a)[1])) << element << " " << (*a)[1];
            given[(*a)[1]] = (*a)[2];
        }
        if (given.count("name")) names.insert(given["name"]);
        if (given.count("href")) {
            EXPECT_EQ(given["href"].rfind('#', 0), 0u)
                << "a link out of the file: " << given["href"];
            targets.insert(given["href"].substr(1));
        }
        if (element == "img") {
            const std::string& src = given["src"];
            EXPECT_EQ(src.find('/'), std::string::npos) << src << " is not beside the help file";
            const std::pair<int, int> size = PngSize(ReadWholeFile(HelpFolder() + src));
            EXPECT_EQ(size, std::make_pair(std::atoi(given["width"].c_str()),
                                           std::atoi(given["height"].c_str())))
                << src << " beside " << kHelpFile;
        }
    }
    // Every tag was read: none slipped past the pattern above.
    EXPECT_EQ(tags, std::count(html.begin(), html.end(), '<') - 1) << "<!DOCTYPE> aside";
    EXPECT_LE(deepest, 3);
    for (const std::string& target : targets) EXPECT_TRUE(names.count(target)) << "#" << target;
}

// The solution is a topic of its own: not in the contents, reached only by
// its one link at the end of the hints.
TEST(HelpFactsTest, SolutionIsReachedOnlyFromTheHints) {
    const std::string html = HelpText();
    const std::string link = "<a href=\"#solution\">答えを見る</a>";
    EXPECT_NE(Topic(html, "hints").find(link), std::string::npos);
    std::size_t links = 0;
    for (std::size_t at = html.find("#solution"); at != std::string::npos;
         at = html.find("#solution", at + 1))
        ++links;
    EXPECT_EQ(links, 1u);
}

}  // namespace
}  // namespace quorvel
