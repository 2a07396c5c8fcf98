#include "visible_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string in;
    std::string shown;
};

// Cases print by their names; their bytes are often not printable.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class VisibleTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(VisibleTextTest, ShowsEveryCharacterAsItself) {
    EXPECT_EQ(quorvel::VisibleText(GetParam().in), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, VisibleTextTest,
    ::testing::Values(
        Case{"plain", "/home/a/遊び <h1>BIG", "/home/a/遊び <h1>BIG"},
        Case{"newline_and_tab", "a\nb\tc\rd", "a\\nb\\tc\\rd"},
        Case{"other_c0_and_del", std::string("x\x01y\x1b", 4) + "\x7f", "x\\u0001y\\u001B\\u007F"},
        Case{"nul_inside", std::string("a\0b", 3), "a\\u0000b"},
        Case{"c1_control", "a\xC2\x85z", "a\\u0085z"},
        Case{"right_to_left_override", "abc\xE2\x80\xAEgpj.exe", "abc\\u202Egpj.exe"},
        Case{"isolates_and_marks", "\xE2\x81\xA6\xE2\x80\x8F\xD8\x9C", "\\u2066\\u200F\\u061C"},
        Case{"zero_width_and_separators", "\xE2\x80\x8B\xEF\xBB\xBF\xE2\x80\xA8",
             "\\u200B\\uFEFF\\u2028"},
        Case{"invalid_bytes", "a\xFF\xC3", "a\\xFF\\xC3"},
        Case{"overlong_slash", "\xC0\xAF", "\\xC0\\xAF"},
        Case{"surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
        Case{"four_byte_kept", "\xF0\x9F\x8E\xB2", "\xF0\x9F\x8E\xB2"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// UTF-8 of one code point, written out here apart from the decoder.
std::string Utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

std::string Escaped(char32_t cp) {
    switch (cp) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    }
    char escape[16];
    std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
    return escape;
}

// Every character that hides itself, as runs of code points, first to last.
struct HiddenRun {
    char32_t first, last;
};
constexpr HiddenRun kHidden[] = {
    {0x0000, 0x001F},  // C0 controls
    {0x007F, 0x009F},  // DEL and C1 controls
    {0x061C, 0x061C},  // Arabic letter mark
    {0x200B, 0x200F},  // zero width space, non-joiner, joiner; LRM, RLM
    {0x2028, 0x202E},  // line and paragraph separators; embeddings, overrides
    {0x2066, 0x2069},  // isolates
    {0xFEFF, 0xFEFF},  // zero width no-break space
};

TEST(VisibleTextRangeTest, EveryHiddenCharacterIsEscapedAndItsNeighboursAreNot) {
    for (const HiddenRun& run : kHidden) {
        for (char32_t cp = run.first; cp <= run.last; ++cp)
            EXPECT_EQ(quorvel::VisibleText("a" + Utf8(cp) + "b"), "a" + Escaped(cp) + "b")
                << std::hex << static_cast<unsigned>(cp);
        // The characters just outside each run show as themselves.
        for (const char32_t cp : {run.first - 1, run.last + 1}) {
            if (run.first == 0 && cp == run.first - 1) continue;
            EXPECT_EQ(quorvel::VisibleText(Utf8(cp)), Utf8(cp))
                << std::hex << static_cast<unsigned>(cp);
        }
    }
}

}  // namespace
