/*
 * Runs ScanTags over short pieces of HTML and checks two totals: the tags found and the largest
 * number of attributes on any one of them. The expected tag total counts each '<', even inside
 * comments and text elements, while attributes count only where markup is being read. So <title><p
 * a b c></title><p x> gives 4 tags and 1 attribute.
 */
#include "tag_scan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Case {
    const char* name;
    std::string html;
    std::size_t tags;
    std::size_t mostAttributes;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TagScanTest : public ::testing::TestWithParam<Case> {};

TEST_P(TagScanTest, CountsWhatTheParserWillRead) {
    const quorvel::help::TagScan scan = quorvel::help::ScanTags(GetParam().html);
    EXPECT_EQ(scan.tags, GetParam().tags);
    EXPECT_EQ(scan.mostAttributes, GetParam().mostAttributes);
}

// Several rows fix where a value ends: a quoted one at its closing quote, so a="1"b="2"c holds
// three attributes, and an unquoted one at the next blank, so a=1b=2 c holds two.
INSTANTIATE_TEST_SUITE_P(
    Tags, TagScanTest,
    ::testing::Values(
        Case{"no_tags", "plain text", 0, 0}, Case{"bare_names", "<p a b c>", 1, 3},
        Case{"most_of_several_tags", "<p a><td x y z w><br>", 3, 4},
        Case{"blanks_inside_quotes", "<p a=\"x y z\" b='1 2'>", 1, 2},
        Case{"gt_inside_quotes", "<p a='>' b c>", 1, 3},
        Case{"values_without_blank_between", "<p a=\"1\"b=\"2\"c>", 1, 3},
        Case{"unquoted_value_runs_to_blank", "<p a=1b=2 c>", 1, 2},
        Case{"quote_inside_unquoted_value", "<p a=x\"y b c>", 1, 3},
        Case{"slashes_separate", "<p/a/b/>", 1, 2},
        Case{"end_tag_attributes", "</p a b c d>", 1, 4},
        Case{"every_lt_counts", "a < b <3 <<", 4, 0},
        Case{"comment_is_not_a_tag", "<!-- <p a b c> -->", 2, 0},
        Case{"comment_closed_at_once", "<!--><p a b>", 2, 2},
        Case{"doctype", "<!DOCTYPE html PUBLIC \"x\"><p a>", 2, 1},
        Case{"title_text", "<title><p a b c></title><p x>", 4, 1},
        Case{"script_quote_does_not_open_a_value", "<script>\"</script><p a b>", 3, 2},
        Case{"style_ends_only_at_its_own_end_tag", "<style></styles><i a b c></style><b x>", 5, 1},
        Case{"unclosed_text_element", "<textarea><p a b c d>", 2, 0},
        Case{"plaintext_to_the_end", "<plaintext><p a b c>", 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
