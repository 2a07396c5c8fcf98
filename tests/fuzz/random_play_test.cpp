// Seeded random play through the fuzzer's watcher: hundreds of thousands of
// clicks and commands on all three boards, every one checked against the
// watcher's model of the rules and the game's invariants.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "fuzz_events.h"
#include "scratch_dir.h"
#include "watched_game.h"

namespace quorvel {
namespace {

std::vector<Event> RandomPlay(unsigned seed) {
    std::mt19937 rng(seed);
    const EventKind boards[] = {EventKind::English, EventKind::Spanish, EventKind::French};
    std::vector<Event> events;
    for (int round = 0; round < 600; ++round) {
        const EventKind board = boards[rng() % 3];
        const int w = board == EventKind::Spanish ? 8 : 11;
        events.push_back({board});
        for (int i = 0; i < 400; ++i) {
            Event click{EventKind::Click};
            // Mostly cells of the grid in play, sometimes anything at all,
            // indices below 0 and past either grid included.
            click.k = rng() % 8 == 0 ? static_cast<int>(rng() % 150) - 3
                                     : static_cast<int>(rng() % (w * w));
            click.otherGrid = rng() % 16 == 0;
            events.push_back(click);
            if (rng() % 1000 == 0) events.push_back({EventKind::Initialize});
        }
        if (round % 40 == 0) events.push_back({EventKind::Save});
    }
    return events;
}

TEST(RandomPlayTest, EveryClickDoesWhatTheRulesSay) {
    ScratchDir scratch;
    const PlayResult result = PlayEvents(RandomPlay(20261220));
    EXPECT_EQ(result.violation, "");
    // The clicks must really have played: without jumps the checks prove little.
    EXPECT_GT(result.jumps, 1000);
    EXPECT_GT(result.saves, 10);
    RecordProperty("jumps", result.jumps);
    RecordProperty("wins", result.victories);
}

}  // namespace
}  // namespace quorvel
