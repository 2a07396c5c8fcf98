// The help fuzzer's seeds and the game's own help file through the same
// build and checks, with the ordinary compiler, so `make test` runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "help_document_check.h"
#include "help_budget.h"
#include "scratch_dir.h"
#include "read_whole_file.h"

namespace quorvel::help {
namespace {

// A seed may also be refused, as long as the refusal gives a reason and leaves the document empty.
TEST(HelpFuzzReplayTest, EverySeedKeepsThePromises) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(QUORVEL_HELP_FUZZ_CORPUS)) {
        ++files;
        const HelpDocument document = BuildHelpDocument(ReadWholeFile(entry.path().string()));
        EXPECT_EQ(CheckHelpDocument(document), "") << entry.path();
    }
    // An empty corpus folder would otherwise pass without checking anything.
    EXPECT_GT(files, 0);
}

// Stricter than the seeds' test: the game's own help must be accepted, not just refused properly.
TEST(HelpFuzzReplayTest, TheGameHelpIsShownWhole) {
    const std::string text = ReadWholeFile(QUORVEL_HELP_FILE);
    ASSERT_FALSE(text.empty());
    const HelpDocument document = BuildHelpDocument(text);
    ASSERT_TRUE(document.ok) << document.fault;
    EXPECT_EQ(CheckHelpDocument(document), "");
}

// The checks must see what they are there for: each of these documents
// breaks one promise.
TEST(HelpFuzzReplayTest, TheChecksCatchBrokenDocuments) {
    // Gives the body a valid frame, ok set and no fault, so that a failure comes from the body or
    // its pictures.
    const auto shown = [](std::string body, std::vector<std::string> pictures = {}) {
        HelpDocument d;
        d.ok = true;
        d.html = "<html><body>" + body + "</body></html>";
        d.pictures = std::move(pictures);
        return d;
    };
    std::string deep, tables;
    // With html and body counted, kMaxDepth - 1 open tags reach kMaxDepth + 1 levels, one too
    // many.
    for (int i = 0; i < kMaxDepth - 1; ++i) deep += "<b>";
    for (int i = 0; i < kMaxDepth - 1; ++i) deep += "</b>";
    for (int i = 0; i < kMaxTableDepth + 1; ++i) tables += "<table><tr><td>";
    for (int i = 0; i < kMaxTableDepth + 1; ++i) tables += "</td></tr></table>";
    const HelpDocument broken[] = {
        shown("<div>x</div>"),
        shown("<p onclick=\"x\">a</p>"),
        shown("<a href=\"http://x\">a</a>"),
        shown("<img src=\"a.png\">", {"a.png"}),
        shown("<img src=\"help-picture:1\">", {"a.png"}),
        shown("<table border=\"9\"><tr><td>x</td></tr></table>"),
        shown("<td>x</td>"),
        shown("<table>x<tr><td>y</td></tr></table>"),
        shown("<p>a<b</p>"),
        shown("<p>a &copy;</p>"),
        shown("<p><b>x</p></b>"),
        shown("<p>" + std::string(kMaxParagraphChars + 1, 'a') + "</p>"),
        shown(deep),
        shown(tables),
    };
    // Any complaint passes, whichever check makes it, so a new case should be sound apart from the
    // one promise it breaks.
    for (const HelpDocument& d : broken)
        EXPECT_NE(CheckHelpDocument(d), "") << d.html.substr(0, 80);
}

}  // namespace
}  // namespace quorvel::help
