// Replays the fuzzer's committed corpus through the same decoding and checks,
// built with the ordinary compiler, so `make test` exercises them too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz_events.h"
#include "scratch_dir.h"
#include "watched_game.h"

namespace quorvel {
namespace {

const std::filesystem::path kCorpus = QUORVEL_FUZZ_CORPUS;

PlayResult Replay(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    ScratchDir scratch;
    return PlayEvents(DecodeEvents(bytes.data(), bytes.size()));
}

TEST(FuzzReplayTest, EveryCorpusFileKeepsTheInvariants) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        ++files;
        EXPECT_EQ(Replay(entry.path()).violation, "") << entry.path();
    }
    EXPECT_GT(files, 0) << "no corpus in " << kCorpus;
}

// The seeds must keep reaching the states they were written for, or the
// fuzzer starts from less than it seems to.
struct Seed {
    const char* file;
    int jumps;
    int victories;
    int saves;
};

// Named by its file in test listings instead of by its bytes.
void PrintTo(const Seed& seed, std::ostream* out) { *out << seed.file; }

class FuzzSeedTest : public ::testing::TestWithParam<Seed> {};

TEST_P(FuzzSeedTest, ReachesWhatItWasWrittenFor) {
    const Seed& seed = GetParam();
    const PlayResult r = Replay(kCorpus / seed.file);
    EXPECT_EQ(r.violation, "");
    EXPECT_EQ(r.jumps, seed.jumps);
    EXPECT_EQ(r.victories, seed.victories);
    EXPECT_EQ(r.saves, seed.saves);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, FuzzSeedTest,
    ::testing::Values(Seed{"english_first_move", 1, 0, 0}, Seed{"spanish_opening", 1, 0, 1},
                      Seed{"won_spanish_saved", 14, 1, 1}, Seed{"won_english_saved", 31, 1, 1},
                      Seed{"refused_everywhere", 0, 0, 1}),
    [](const ::testing::TestParamInfo<Seed>& info) { return std::string(info.param.file); });

TEST(FuzzEventsTest, DecodesClicksAndCommands) {
    const std::uint8_t bytes[] = {0x00, 38, 0xA0, 200, 0xC0, 0xC6, 0xC4, 0xFF, 0x10};
    const std::vector<Event> e = DecodeEvents(bytes, sizeof bytes);
    ASSERT_EQ(e.size(), 6u);  // the last click lacks its index
    EXPECT_EQ(e[0].kind, EventKind::Click);
    EXPECT_EQ(e[0].k, 38);
    EXPECT_FALSE(e[0].otherGrid);
    EXPECT_EQ(e[1].k, 200 % 144);
    EXPECT_TRUE(e[1].otherGrid);
    EXPECT_EQ(e[2].kind, EventKind::Initialize);
    EXPECT_EQ(e[3].kind, EventKind::English);  // 6 mod 5
    EXPECT_EQ(e[4].kind, EventKind::Save);
    EXPECT_EQ(e[5].kind, EventKind::French);  // 0x3F mod 5
}

}  // namespace
}  // namespace quorvel
