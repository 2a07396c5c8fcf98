// What a help file can cost the viewer. First the text layout's own cost
// per level of nested tables (the reason tables get a budget of their own),
// then the worst files the budgets let through, each shaped to spend one
// budget to the full, laid out as the viewer lays them out; last the HTML
// parse and document build of the worst sources the tag budgets allow.
//
// help_layout_bench [--quick]   (offscreen platform; prints TARGET lines)
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app_fonts.h"
#include "help_budget.h"
#include "help_document.h"
#include "help/help_file_reader.h"
#include "help/help_page.h"
#include "help/help_pictures.h"

namespace help = quorvel::help;

namespace {

constexpr int kViewerTextWidth = 540;  // the viewer's text area at its first size

// Gives an empty string when `n` is 0. Calls nest to build whole pages, the inner call making one
// row or chain and the outer one repeating it.
std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Takes its list by value because it sorts it. The list must hold at least one figure; with an
// even count the upper of the two middle ones is returned.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Times each run on its own and returns the median, so one stalled run does not move the figure:
// 10, 11, 90, 10 and 12 ms give 11. `times` must be at least 1.
double MillisecondsOf(const std::function<void()>& run, int times) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer clock;
        clock.start();
        run();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return Median(ms);
}

// The viewer's steps for a page: pictures, HTML, a full layout.
void LayOut(const HelpPage& page, const QString& folder) {
    // A new document for each call, so no run profits from a layout that an earlier one has
    // finished.
    QTextDocument document;
    document.setDefaultFont(QApplication::font());
    AddHelpPictures(document, folder, page.pictures);
    document.setHtml(page.text);
    document.setTextWidth(kViewerTextWidth);
    // The size itself is thrown away. Qt lays a document out lazily, and asking for its size
    // forces the layout through to the end; without this call part of the work would escape the
    // clock.
    document.documentLayout()->documentSize();
}

// Builds the tree from the leaves up: depth 0 is the bare leaf, and each level wraps `cells`
// copies of the level below in a one-row table. Depth 3 with 2 cells gives 7 tables, 2 + 4 + 8 =
// 14 cells and 8 leaves. The shapes labelled "8 cells" count on this, so those labels hold only
// while the depth is 3.
std::string TableTree(int depth, int cells, const std::string& leaf = "盤") {
    if (depth == 0) return leaf;
    std::string row;
    for (int i = 0; i < cells; ++i) row += "<td>" + TableTree(depth - 1, cells, leaf) + "</td>";
    return "<table border=\"1\" cellpadding=\"4\"><tr>" + row + "</tr></table>";
}

}  // namespace

int main(int argc, char* argv[]) {
    // Must come before the QApplication, which picks its platform plugin as it is constructed. It
    // also replaces any value set in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetUpAppFonts();
    const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
    const int times = quick ? 1 : 5;
    // The first layout pays one-off costs such as loading fonts. It is spent here, untimed, so
    // they do not land on the first row of the table.
    LayOut(PrepareHelpPage(QStringLiteral("<p>warm-up</p>")), QString());

    std::printf("Nested tables, one cell each, as the layout takes them (no budget):\n");
    double previous = 0;
    for (int depth = 1; depth <= (quick ? 10 : 13); ++depth) {
        // The tables are never closed, which leaves the HTML parser to close them at the end of
        // the text. The string goes straight to QTextDocument and not through PrepareHelpPage, so
        // no budget can refuse the deeper ones.
        const QString html = QString::fromStdString(
            Repeat("<table border=\"1\" cellpadding=\"4\"><tr><td>x", depth) + "core");
        const double ms = MillisecondsOf(
            [&] {
                QTextDocument document;
                document.setHtml(html);
                document.setTextWidth(kViewerTextWidth);
                document.documentLayout()->documentSize();
            },
            times);
        // The factor over the level before is shown only when that level took more than 0.05 ms,
        // as a ratio of shorter times would be mostly noise. 8 ms after 4 ms prints (x2.0); a
        // factor that stays near 2 means the cost doubles with each level.
        std::printf("  depth %2d: %8.2f ms%s\n", depth, ms,
                    previous > 0.05
                        ? qPrintable(QStringLiteral("  (x%1)").arg(ms / previous, 0, 'f', 1))
                        : "");
        previous = ms;
    }

    // A folder with one picture as large as the budgets let one be.
    QTemporaryDir folder;
    {
        // The inner scope frees the decoded image once it is on disk, so the measured layouts have
        // to load the picture from the file.
        QImage big(help::kMaxPictureSide, help::kMaxPictureSide, QImage::Format_RGB32);
        big.fill(Qt::darkGreen);
        big.save(folder.filePath(QStringLiteral("big.png")));
    }
    // The 32 counts characters. In UTF-8 each takes three bytes, so the string's size is 96, and
    // the byte counts printed later run well above the character counts in the labels.
    const std::string filler32 =
        "玉を跳ばせて一つずつ取っていき最後に一個だけ残せばあなたの勝ちで";  // 32
    const std::string spaced64 = Repeat("abcdefg ", 8);
    struct Shape {
        const char* name;
        std::string html;
    };
    // The widest tree of tables kMaxTableDepth deep within the cell budget.
    int branches = 1;
    // Adds up the cells of all levels, c + c^2 + and so on: at depth 3, c = 4 gives 4 + 16 + 64 =
    // 84. The loop below raises `branches` until one more cell a table would pass the budget.
    const auto treeCells = [](int c) {
        int cells = 0, level = 1;
        for (int d = 0; d < help::kMaxTableDepth; ++d) cells += (level *= c);
        return std::size_t(cells);
    };
    while (treeCells(branches + 1) <= help::kMaxTableCells) ++branches;
    // Each level of a chain spends three elements (table, tr, td) and one cell, so whichever
    // budget runs out first sets the number of chains.
    const std::size_t chains = std::min(help::kMaxElements / (3 * help::kMaxTableDepth),
                                        help::kMaxTableCells / help::kMaxTableDepth);
    const int rows = int(help::kMaxTableCells / help::kMaxTableColumns);
    const auto label = [](const char* format, auto... values) {
        static std::vector<std::string> kept;
        char text[120];
        std::snprintf(text, sizeof text, format, values...);
        kept.emplace_back(text);
        return kept.back().c_str();
    };
    // Sizes are worked out so that a budget is met and not passed. The line breaks stop one short
    // because the paragraph is an element too. A letter with its marks takes kMaxJoinedToALetter +
    // 1 characters. In the shape with direction controls each group is one control and seven
    // letters, so kMaxBidiControls / 8 groups fill kMaxBidiControls characters of a cell, and
    // groups of three fill the rest. The text per cell must therefore be no smaller than
    // kMaxBidiControls.
    const std::vector<Shape> shapes = {
        {label("tables %d deep, %d cells a table (%zu cells)", help::kMaxTableDepth, branches,
               treeCells(branches)),
         TableTree(help::kMaxTableDepth, branches)},
        {label("tables %d deep in chains (%zu chains)", help::kMaxTableDepth, chains),
         Repeat(Repeat("<table border=\"1\"><tr><td>", help::kMaxTableDepth) + "x" +
                    Repeat("</td></tr></table>", help::kMaxTableDepth),
                chains)},
        {label("one table of %d rows x %d", rows, help::kMaxTableColumns),
         "<table border=\"1\">" + Repeat("<tr>" + Repeat("<td>x", help::kMaxTableColumns), rows) +
             "</table>"},
        {label("%zu paragraphs of 32 characters", help::kMaxElements),
         Repeat("<p>" + filler32 + "</p>", help::kMaxElements)},
        {label("%zu list items of 64 characters", help::kMaxListItems),
         "<ul>" + Repeat("<li>" + filler32 + filler32, help::kMaxListItems) + "</ul>"},
        {"8 unbreakable words of 8192",
         Repeat("<p>" + std::string(help::kMaxParagraphChars, 'w') + "</p>", 8)},
        {"8 paragraphs of 8192 with blanks", Repeat("<p>" + Repeat(spaced64, 128) + "</p>", 8)},
        {label("%zu line breaks in one paragraph", help::kMaxElements - 1),
         "<p>" + Repeat("x<br>", help::kMaxElements - 1) + "</p>"},
        {"30 levels of quotes and lists",
         Repeat("<blockquote><ul><li>", 10) + Repeat(filler32, 100)},
        {"100 pictures at 2000 x 2000, one 2048 x 2048 decoded",
         Repeat("<img src=\"big.png\" width=\"2000\" height=\"2000\">", 100)},
        // The table text budget spent on the costliest text to lay out, in
        // eight cells of tables as deep as they may be: letters under as
        // many marks as one may carry, every direction control the document
        // may hold, Hebrew words.
        {label("tables %d deep, 8 cells of %zu: letters under %zu marks each", help::kMaxTableDepth,
               help::kMaxTableTextChars / 8, help::kMaxJoinedToALetter),
         TableTree(help::kMaxTableDepth, 2,
                   Repeat("a" + Repeat("\u0301", help::kMaxJoinedToALetter),
                          help::kMaxTableTextChars / 8 / (help::kMaxJoinedToALetter + 1)))},
        {label("tables %d deep, 8 cells of %zu: %zu direction controls in all, Hebrew",
               help::kMaxTableDepth, help::kMaxTableTextChars / 8, help::kMaxBidiControls),
         TableTree(help::kMaxTableDepth, 2,
                   Repeat("\u202E\u05D0\u05D1\u05D2\u05D3\u05D4\u05D5\u05D6",
                          help::kMaxBidiControls / 8) +
                       Repeat("\u05D0\u05D1 ",
                              (help::kMaxTableTextChars / 8 - help::kMaxBidiControls) / 3))},
        {label("tables %d deep, 8 cells of %zu: Hebrew words", help::kMaxTableDepth,
               help::kMaxTableTextChars / 8),
         TableTree(
             help::kMaxTableDepth, 2,
             Repeat("\u05D0\u05D1\u05D2 \u05D3\u05D4\u05D5 ", help::kMaxTableTextChars / 64))},
        {"every tag nested, 30 deep, 60 times",
         Repeat(Repeat("<b><i><em><strong><a name=\"x\">", 6) + "y", 1) +
             Repeat("<p>" + filler32 + "</p>", 60)},
    };
    std::printf("\nThe worst files within the budgets, built and laid out as the viewer does:\n");
    double worst = 0, worstTables = 0;
    for (const Shape& shape : shapes) {
        const QString text = QString::fromStdString(shape.html);
        // Prepared once outside the clock to learn whether the budgets accept the shape. A refused
        // one is reported and left out of the worst figures.
        const HelpPage page = PrepareHelpPage(text);
        if (!page.ok) {
            std::printf("  %-55s refused: %s\n", shape.name, qPrintable(page.fault));
            continue;
        }
        // The preparation is timed along with the layout, since the viewer pays for both.
        const double ms =
            MillisecondsOf([&] { LayOut(PrepareHelpPage(text), folder.path()); }, times);
        std::printf("  %-55s %8.1f ms  (%zu bytes)\n", shape.name, ms, shape.html.size());
        worst = std::max(worst, ms);
        // Tests for a name that begins with "tables". Only those shapes count towards the
        // nested-table target, so renaming one can drop it from that figure without notice; "one
        // table of" counts only in the overall worst.
        if (std::string(shape.name).rfind("tables", 0) == 0)
            worstTables = std::max(worstTables, ms);
    }

    std::printf("\nThe parse and build of the worst sources the tag budgets let through:\n");
    // These counts are written out and do not follow the budget constants. 363 rounds of 11 tags
    // make 3993, and 1333 rounds of 3 make 3999, both just under 4000.
    const std::vector<Shape> sources = {
        {"4000 nested <div>", Repeat("<div>", 4000)},
        {"formatting tags around every word",
         Repeat("<b><i><u><s><em><strong><big><small><tt><code><font>x", 363)},
        {"<a><div></a> over and over", Repeat("<a><div></a>", 1333)},
        {"4000 tags of 32 attributes",
         Repeat("<p a b c d e f g h i j k l m n o p q r s t u v w x y z A B C D E F>", 4000)},
        {"1 MiB of text, 4000 tags", Repeat("<b>" + std::string(256, 'x') + "</b>", 2000)},
    };
    double worstBuild = 0;
    for (const Shape& shape : sources) {
        const double ms = MillisecondsOf([&] { help::BuildHelpDocument(shape.html); }, times);
        const help::HelpDocument d = help::BuildHelpDocument(shape.html);
        std::printf("  %-55s %8.1f ms  (%zu bytes, %s)\n", shape.name, ms, shape.html.size(),
                    d.ok ? "shown" : d.fault.c_str());
        // A refused source counts here, unlike in the layout list: the time spent before refusing
        // it is a cost as well.
        worstBuild = std::max(worstBuild, ms);
    }

    // A current folder of 300,000 entries, the help file not among them.
    QTemporaryDir crowded(QDir::tempPath() + QStringLiteral("/help-lookup-XXXXXX"));
    const int entries = quick ? 30000 : 300000;
    for (int i = 0; i < entries; ++i) {
        // The file object goes at the end of each turn and closes its file, so the loop holds one
        // open file at a time and leaves empty entries behind.
        QFile f(crowded.filePath(QStringLiteral("entry-%1").arg(i)));
        f.open(QIODevice::WriteOnly);
    }
    const QStringList here = {crowded.path()};
    std::printf("\nLooking up the help file in a folder of %d entries:\n", entries);
    // The yardstick for the lookup below: what reading and sorting every entry, hidden ones
    // included, would cost.
    const double listed = MillisecondsOf(
        [&] {
            QDir(crowded.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name);
        },
        times);
    // No entry bears this name, as all are called entry-N, so the timing covers a search that
    // fails.
    const double exact =
        MillisecondsOf([&] { FindHelpFile(QStringLiteral("pelq.hlp"), here); }, times);
    std::printf("  the whole folder listed and sorted                      %8.1f ms\n", listed);
    std::printf("  not found: three spellings, then %d entries at most    %8.1f ms\n",
                kMaxListedEntries, exact);

    // The targets are only printed beside the figures. Missing one does not change the exit
    // status, which is 0 either way, and with --quick each figure rests on a single run.
    std::printf("\nTARGET help: worst nested-table file within budget %.1f ms (target < 100 ms)\n",
                worstTables);
    std::printf(
        "TARGET help: worst file within budget %.1f ms to lay out, %.1f ms to parse (target well "
        "under 1000 ms)\n",
        worst, worstBuild);
    return 0;
}
