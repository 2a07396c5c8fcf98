/*
 * Checks what the help builder keeps of markup and what it refuses. One table pairs input HTML
 * with the exact body and picture list expected back, a second holds inputs beyond a limit with a
 * piece of the fault they must give, and a third holds inputs within the limits that must pass.
 * The last tests put plain text through CheckPlainHelpText, which returns its fault as a string,
 * and expect the limits of markup there. The second and third tables belong together: changing a
 * limit means moving the cases in both.
 */
#include "help_document.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "help_budget.h"

namespace help = quorvel::help;

namespace {

// Builds inputs whose size is the point of the test; a count of 0 gives an empty string.
std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// The result is expected to have this frame whether or not the input had its own html and body
// tags, and never a head.
std::string Body(const std::string& inner) { return "<html><body>" + inner + "</body></html>"; }

// One input and what must come back from it. The name becomes part of the test's name, so it must
// be unique in the table and hold only letters, digits and underscores.
struct Kept {
    const char* name;
    std::string html;
    std::string body;  // what the document's body holds
    // In order of first use: the number in "help-picture:1" is the index into this list.
    std::vector<std::string> pictures;
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of Kept. Without it a
// failure would print the raw bytes of the struct.
void PrintTo(const Kept& c, std::ostream* os) { *os << c.name; }

class KeptTest : public ::testing::TestWithParam<Kept> {};

TEST_P(KeptTest, KeepsOnlyWhatTheHelpUses) {
    const help::HelpDocument d = help::BuildHelpDocument(GetParam().html);
    // Stops the test here if the document was refused, so the fault is shown instead of two
    // mismatches that follow from it.
    ASSERT_TRUE(d.ok) << d.fault;
    // Compares the whole string, so the order of attributes, the quoting and the closing tags are
    // fixed by the table too.
    EXPECT_EQ(d.html, Body(GetParam().body));
    EXPECT_EQ(d.pictures, GetParam().pictures);
}

// Numbers are clamped, not refused: border 99999 becomes 8, rowspan 0 becomes 1 and width
// 9999999px becomes 2000, while cellspacing -4 is dropped. A picture used twice keeps its first
// number, so the third image points to help-picture:0 again. The value limit includes the "#" of a
// link: "#" and 255 letters make 256 bytes and stay, one letter more and the href goes. An image
// without a usable src disappears altogether, but an anchor keeps its text when it loses its
// attributes.
INSTANTIATE_TEST_SUITE_P(
    Html, KeptTest,
    ::testing::Values(
        Kept{"heading_with_anchor",
             "<h1><a name=\"contents\"></a>目次</h1>",
             "<h1><a name=\"contents\"></a>目次</h1>",
             {}},
        Kept{"lists_and_emphasis",
             "<ul><li><b>a</b><ol><li><strong>b</strong> <i>c</i> <em>d</em></li></ol></li></ul>",
             "<ul><li><b>a</b><ol><li><strong>b</strong> <i>c</i> <em>d</em></li></ol></li></ul>",
             {}},
        Kept{
            "head_is_not_shown",
            "<html lang=\"ja\"><head><meta charset=\"utf-8\"><title>T</title></head><body><p>x</p>",
            "<p>x</p>",
            {}},
        Kept{"other_tags_leave_their_text",
             "<div class=\"c\"><span style=\"font-size:999px\">a</span><font size=\"99\">b</font>"
             "<pre>c</pre></div>",
             "abc",
             {}},
        Kept{"scripts_and_styles_leave_nothing",
             "<p>a<script>alert(1)</script><style>p{}</style><template>t</template>b</p>",
             "<p>ab</p>",
             {}},
        Kept{"attributes_not_used_are_dropped",
             "<p align=\"right\" onclick=\"x()\" style=\"margin:9999px\">a</p>",
             "<p>a</p>",
             {}},
        Kept{"links_only_inside_the_document",
             "<a href=\"#rules\">r</a><a href=\"https://x.invalid/\">w</a><a "
             "href=\"javascript:x\">j</a>"
             "<a href=\"other.html#x\">o</a>",
             "<a href=\"#rules\">r</a><a>w</a><a>j</a><a>o</a>",
             {}},
        Kept{"rules_and_breaks", "<p>a<br>b</p><hr>", "<p>a<br>b</p><hr>", {}},
        Kept{"blockquote",
             "<blockquote><p>q</p></blockquote>",
             "<blockquote><p>q</p></blockquote>",
             {}},
        Kept{"table_as_our_help_writes_it",
             "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr><th>h</th></tr>"
             "<tr><td rowspan=\"4\">d</td></tr></table>",
             "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr><th>h</th></tr>"
             "<tr><td rowspan=\"4\">d</td></tr></table>",
             {}},
        Kept{"extreme_numbers_clamped",
             "<table border=\"99999\" cellspacing=\"-4\" cellpadding=\"123456789012\" "
             "width=\"999%\">"
             "<tr><td colspan=\"100000\" rowspan=\"0\" width=\"9999999px\">x</td></tr></table>",
             "<table border=\"8\" cellpadding=\"16\" width=\"100%\">"
             "<tr><td colspan=\"16\" rowspan=\"1\" width=\"2000\">x</td></tr></table>",
             {}},
        Kept{"pictures_named_once_each",
             "<img src=\"a.png\" width=\"64\" height=\"48\" alt=\"盤\"><img src=\"b.png\">"
             "<img src=\"a.png\" width=\"0\" height=\"99999\">",
             "<img src=\"help-picture:0\" width=\"64\" height=\"48\" alt=\"盤\">"
             "<img src=\"help-picture:1\"><img src=\"help-picture:0\" width=\"1\" height=\"2000\">",
             {"a.png", "b.png"}},
        Kept{"picture_names_kept_as_written",
             "<img src=\"/dev/zero\"><img src=\"file:///etc/shadow\"><img src=\"\"><img>",
             "<img src=\"help-picture:0\"><img src=\"help-picture:1\">",
             {"/dev/zero", "file:///etc/shadow"}},
        Kept{"markup_in_text_and_values_escaped",
             "<p>&lt;h1&gt; &amp; \"q\"</p><a name=\"a&quot;b&lt;\"></a><img src=\"x\" "
             "alt='\"&gt;<b>'>",
             "<p>&lt;h1&gt; &amp; \"q\"</p><a name=\"a&quot;b&lt;\"></a>"
             "<img src=\"help-picture:0\" alt=\"&quot;&gt;&lt;b&gt;\">",
             {"x"}},
        Kept{"misnested_tags_made_whole",
             "<p><b>a<i>b</b>c</p>",
             "<p><b>a<i>b</i></b><i>c</i></p>",
             {}},
        Kept{"stray_table_text_moved_before_it",
             "<table>x<tr><td>y</td></tr></table>",
             "x<table><tr><td>y</td></tr></table>",
             {}},
        // Values of text are kept up to 256 bytes.
        Kept{"long_values_dropped",
             "<a name=\"" + std::string(257, 'n') + "\" href=\"#" + std::string(256, 'h') +
                 "\">x</a><img src=\"" + std::string(257, 'p') + "\">",
             "<a>x</a>",
             {}},
        Kept{"values_at_the_limit_kept",
             "<a name=\"" + std::string(256, 'n') + "\" href=\"#" + std::string(255, 'h') +
                 "\">x</a><img src=\"" + std::string(256, 'p') + "\">",
             "<a href=\"#" + std::string(255, 'h') + "\" name=\"" + std::string(256, 'n') +
                 "\">x</a><img src=\"help-picture:0\">",
             {std::string(256, 'p')}}),
    [](const auto& info) { return std::string(info.param.name); });

// One input that goes beyond a limit. The limit stands in the expected text, so a changed number
// fails here even if the input is still refused.
struct Refused {
    const char* name;
    std::string html;
    std::string says;  // part of the fault, the limit included
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class BudgetTest : public ::testing::TestWithParam<Refused> {};

// A refusal needs all three: ok is false, the fault names the right limit, and no HTML is handed
// out, not even the part that was within bounds.
TEST_P(BudgetTest, RefusesWhatGoesBeyond) {
    const help::HelpDocument d = help::BuildHelpDocument(GetParam().html);
    EXPECT_FALSE(d.ok);
    EXPECT_NE(d.fault.find(GetParam().says), std::string::npos) << d.fault;
    EXPECT_TRUE(d.html.empty());
}

// Nests tables of one cell each with a single "x" in the innermost. That "x" counts as one
// character in the cases that limit text in tables.
std::string Tables(int depth) {
    return Repeat("<table><tr><td>", depth) + "x" + Repeat("</td></tr></table>", depth);
}

// Most cases pass their limit by little: 31 divs with html and body are 33 levels, 8000 letters
// and 193 breaks are 8193 characters, and 2048 + 1 + 2048 are 4097 in tables. Cells are counted on
// the full grid: 32 ragged rows padded to 32 columns make 1024, and a rowspan of 16 under a row of
// 16 cells makes 17 rows, 272 cells a table and 544 for two. Twenty-five nested tables also exceed
// the 32 levels, yet must be reported by the table limit.
INSTANTIATE_TEST_SUITE_P(
    Html, BudgetTest,
    ::testing::Values(
        Refused{"tags", Repeat("<b>", 4001), "タグが多すぎます（4000 個まで"},
        Refused{"lt_signs_in_text", "<p>" + std::string(4000, '<') + "</p>", "4000 個"},
        Refused{"attributes", "<p" + Repeat(" a", 16) + Repeat(" b", 17) + ">",
                "属性が多すぎます（32 個"},
        Refused{"depth", Repeat("<div>", 31) + "x", "入れ子が深すぎます（32 段"},
        Refused{"tables_four_deep", Tables(4), "表の中の表が深すぎます（3 段"},
        Refused{"tables_25_deep", Tables(25), "3 段"},
        Refused{"elements", "<p>" + Repeat("<br>", 1500) + "</p>", "要素が多すぎます（1500 個"},
        Refused{"list_items", "<ul>" + Repeat("<li>x", 501) + "</ul>",
                "リストの項目が多すぎます（500 個"},
        Refused{"columns", "<table><tr>" + Repeat("<td>x", 33) + "</tr></table>",
                "表の列が多すぎます（32 列"},
        Refused{"spans_widen_the_grid",
                "<table><tr><td colspan=\"16\">a<td colspan=\"16\">b<td>c</table>", "32 列"},
        Refused{"cells",
                Repeat("<table>" + Repeat("<tr><td>x<td>y", 50) + "</table>", 5) +
                    "<table><td>y</table>",
                "表のます目が多すぎます（500 個"},
        Refused{"ragged_rows_are_padded",
                "<table><tr>" + Repeat("<td>a", 32) + Repeat("<tr><td>b", 31) + "</table>",
                "500 個"},
        Refused{"rowspans_count",
                Repeat("<table><tr>" + Repeat("<td>a", 16) + "<tr><td rowspan=\"16\">b</table>", 2),
                "500 個"},
        Refused{"paragraph", "<p>" + std::string(8193, 'a') + "</p>",
                "段落が長すぎます（8192 文字"},
        Refused{"paragraph_of_many_runs",
                "<p>" + Repeat("<b>" + std::string(100, 'a') + "</b>", 82) + "</p>", "8192 文字"},
        Refused{"paragraph_of_breaks",
                "<p>" + std::string(8000, 'a') + Repeat("<br>", 193) + "</p>", "8192 文字"},
        Refused{"text", Repeat("<p>" + std::string(8192, 'a') + "</p>", 8) + "<p>a</p>",
                "文字が多すぎます（65536 文字"},
        Refused{"pictures", Repeat("<img src=\"a.png\">", 101), "絵が多すぎます（100 枚"},
        Refused{"marks_on_one_letter", "<p>a" + Repeat("\u0301", 4) + Repeat("\u20D0", 5) + "</p>",
                "一つの文字に付く記号が多すぎます（8 個"},
        Refused{"marks_across_runs", "<p>a" + Repeat("<b>\u0316</b>", 9) + "</p>", "8 個"},
        Refused{"marks_before_a_letter", "<p>a" + Repeat("\u0301", 9) + "b</p>",
                "一つの文字に付く記号が多すぎます（8 個"},
        // Whatever joins a letter counts, of every script and kind: variation
        // selectors, a voiced-sound mark, Arabic and Thai marks, Devanagari's
        // spacing vowel signs, tag characters, Hangul jamo of one syllable.
        Refused{"variation_selectors", "<p>a" + Repeat("\uFE00", 9) + "</p>",
                "記号が多すぎます（8 個"},
        Refused{"ideographic_variation_selectors", "<p>\u8FBA" + Repeat("\U000E0100", 9) + "</p>",
                "記号が多すぎます（8 個"},
        Refused{"voiced_sound_marks", "<p>\u304B" + Repeat("\u3099", 9) + "</p>", "8 個"},
        Refused{"arabic_extended_marks", "<p>\u0628" + Repeat("\u08E3", 9) + "</p>", "8 個"},
        Refused{"thai_signs", "<p>\u0E01" + Repeat("\u0E31\u0E33", 5) + "</p>", "8 個"},
        Refused{"devanagari_vowel_signs", "<p>\u0915" + Repeat("\u093E", 9) + "</p>", "8 個"},
        Refused{"tag_characters", "<p>\U0001F3F4" + Repeat("\U000E0067", 9) + "</p>", "8 個"},
        Refused{"hangul_jamo", "<p>\u1100" + Repeat("\u1161", 9) + "</p>", "8 個"},
        // A joiner goes on the cluster rather than ending it.
        Refused{"marks_and_a_joiner_over_and_over",
                "<p>a" + Repeat(Repeat("\u0301", 4) + "\u200D", 2) + "</p>",
                "記号が多すぎます（8 個"},
        Refused{"emoji_joined_in_a_chain", "<p>" + Repeat("\U0001F468\u200D", 9) + "\U0001F468</p>",
                "記号が多すぎます（8 個"},
        Refused{"emoji",
                Repeat("<p>" + Repeat("\U0001F468", 128) + "</p>", 2) + "<p>\U0001F469</p>",
                "絵文字が多すぎます（256 個"},
        Refused{"emoji_in_tables",
                "<table>" + Repeat("<tr><td>\U0001F468</td></tr>", 32) +
                    "<tr><td>\u2764\uFE0F</td></tr></table>",
                "表の中の絵文字が多すぎます（32 個"},
        // A flag is two letters, each drawn as a picture where no flag is known.
        Refused{"flags", "<p>" + Repeat("\U0001F1EF\U0001F1F5", 128) + "\U0001F1EF</p>", "256 個"},
        Refused{"keycaps", "<p>" + Repeat("1\uFE0F\u20E3", 257) + "</p>",
                "絵文字が多すぎます（256 個"},
        Refused{
            "direction_controls",
            "<p>" + Repeat("\u202E\u05D0", 33) + "</p><p>" + Repeat("\u2067\u05D1", 32) + "</p>",
            "文字の向きを変える制御文字が多すぎます（64 個"},
        Refused{"text_in_tables",
                "<table><tr><td>" + std::string(2048, 'a') + "<td>" + Tables(2) +
                    std::string(2048, 'b') + "</table>",
                "表の中の文字が多すぎます（4096 文字"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the other side of the refusals: a check that refuses at the limit, instead of beyond it,
// fails here.
TEST(BudgetTest, TakesEverythingAtItsLimit) {
    // Some cases show what is counted. A hundred letters with 8 marks each pass, so the mark count
    // starts anew at each letter. The emoji sequences hold 9 base emoji in each of 27 repeats, 243
    // in all; with their skin tones counted too they would be 405 and exceed 256. In tables, 2048
    // + 1 + 2047 gives exactly 4096, and the long paragraph after them shows that text outside
    // does not add to it.
    const std::vector<std::pair<const char*, std::string>> atLimit = {
        {"depth", Repeat("<div>", 30) + "x"},  // with <html> and <body>: 32
        {"tables", Tables(3)},
        {"list items", "<ul>" + Repeat("<li>x", 500) + "</ul>"},
        {"columns", "<table><tr>" + Repeat("<td>x", 32) + "</tr></table>"},
        {"cells", Repeat("<table>" + Repeat("<tr><td>x<td>y", 50) + "</table>", 5)},
        {"paragraph", "<p>" + std::string(8192, 'a') + "</p>"},
        {"paragraph in characters, not bytes", "<p>" + Repeat("あ", 8192) + "</p>"},
        {"text", Repeat("<p>" + std::string(8192, 'a') + "</p>", 8)},
        {"pictures", Repeat("<img src=\"a.png\">", 100)},
        {"attributes", "<p" + Repeat(" a", 16) + Repeat(" b", 16) + ">"},
        {"elements", "<p>" + Repeat("<br>", 1499) + "</p>"},  // with <p>: 1500
        {"tags", Repeat("<!---->", 4000)},
        {"marks on one letter", "<p>" + Repeat("a" + Repeat("\u0301", 8), 100) + "</p>"},
        {"every kind joined to one letter",
         "<p>a\uFE00\U000E0100\u3099\u08E3\u0E31\u093E\U000E0067\u0301</p>"},
        // The longest emoji sequences: a kiss with two skin tones (6 joined),
        // a family of four with theirs (7), a flag of tag characters (6).
        {"emoji sequences",
         "<p>" +
             Repeat("\U0001F469\U0001F3FB\u200D\u2764\uFE0F\u200D\U0001F48B\u200D\U0001F468"
                    "\U0001F3FC \U0001F468\U0001F3FB\u200D\U0001F469\U0001F3FB\u200D\U0001F467"
                    "\U0001F3FB\u200D\U0001F466\U0001F3FB \U0001F3F4\U000E0067\U000E0062\U000E0073"
                    "\U000E0063\U000E0074\U000E007F ",
                    27) +
             "</p>"},
        {"Hangul, Devanagari, half-width katakana",
         "<p>" +
             Repeat("\uD55C\uAD6D\u1112\u1161\u11AB \u0915\u094D\u0937\u093F \uFF72\uFF77\uFF9E"
                    "\uFF98\uFF7D\uFF80\uFF72\uFF8C\uFF9F ",
                    100) +
             "</p>"},
        {"emoji", "<p>" + Repeat("\U0001F468", 224) + "</p><table>" +
                      Repeat("<tr><td>\U0001F468</td></tr>", 32) + "</table>"},
        {"direction controls", "<p>" + Repeat("\u200F\u05D0", 64) + "</p>"},
        {"text in tables", "<table><tr><td>" + std::string(2048, 'a') + "<td>" + Tables(2) +
                               std::string(2047, 'b') + "</table><p>" + std::string(8192, 'c') +
                               "</p>"},
    };
    for (const auto& [name, html] : atLimit) {
        const help::HelpDocument d = help::BuildHelpDocument(html);
        // Does not stop at a failure, so one run lists all the cases refused, each with its fault.
        EXPECT_TRUE(d.ok) << name << ": " << d.fault;
    }
}

TEST(PlainTextTest, LinesAreParagraphs) {
    // An empty string means no fault. Together the lines hold more than one paragraph may, so this
    // passes only if the line feed starts a new one.
    EXPECT_EQ(help::CheckPlainHelpText(std::string(8192, 'a') + "\n" + std::string(8192, 'b')), "");
    // The long line comes second, so looking at the first line alone would not find it.
    EXPECT_NE(help::CheckPlainHelpText("short\n" + std::string(8193, 'a')).find("8192 文字"),
              std::string::npos);
    // 66 lines of 1000 letters are 66000 characters. No line is near the paragraph limit, so only
    // the limit on the whole text can refuse them.
    EXPECT_NE(
        help::CheckPlainHelpText(Repeat(std::string(1000, 'a') + "\n", 66)).find("65536 文字"),
        std::string::npos);
}

// Plain text is shaped as markup's text is, within the same limits.
TEST(PlainTextTest, ShapingHasTheLimitsOfMarkup) {
    // Both counts are exactly at their limits, 8 marks on one letter and 64 direction controls.
    EXPECT_EQ(
        help::CheckPlainHelpText("a" + Repeat("\u0301", 8) + "\n" + Repeat("\u202E\u05D0", 64)),
        "");
    // A letter after the marks starts a new count but does not excuse the nine before it.
    EXPECT_NE(
        help::CheckPlainHelpText("a" + Repeat("\u0301", 9) + "b").find("記号が多すぎます（8 個"),
        std::string::npos);
    EXPECT_NE(
        help::CheckPlainHelpText(Repeat("\u202E\u05D0", 65)).find("制御文字が多すぎます（64 個"),
        std::string::npos);
    EXPECT_EQ(help::CheckPlainHelpText(Repeat(Repeat("\U0001F468", 128) + "\n", 2)), "");
    // The 257th emoji stands alone on a third line, so the count has to run over the whole text
    // and not start again with each line.
    EXPECT_NE(help::CheckPlainHelpText(Repeat(Repeat("\U0001F468", 128) + "\n", 2) + "\U0001F468")
                  .find("絵文字が多すぎます（256 個"),
              std::string::npos);
    // Variation selectors count as joined marks here too, although they have no shape of their
    // own.
    EXPECT_NE(
        help::CheckPlainHelpText("a" + Repeat("\U000E0100", 9)).find("記号が多すぎます（8 個"),
        std::string::npos);
}

}  // namespace
