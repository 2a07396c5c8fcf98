#include "visible_text.h"

#include <gtest/gtest.h>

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
