// Saves killed part-way, over and over: "pelq.hst" is one whole record
// after every kill, and whatever a killed save left behind is gone after
// the next save. Saves running at once leave each other's files alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <ostream>
#include <string>
#include <vector>

#include "history_file.h"
#include "save_scene.h"
#include "scratch_dir.h"
#include "read_whole_file.h"

namespace quorvel {
namespace {

const std::string kRecords[2] = {"( 3, 1)-( 3, 3)\r\n", "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n"};
const std::string kFiles[2] = {"( 3, 1)-( 3, 3)\r\n\r\n",
                               "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n\r\n"};
constexpr int kKills = 60;

struct KillCase {
    const char* name;
    bool unnamedTemporary;
};

// Test names in ctest's list say which case, not the bytes of its object.
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.name; }

int Save(const KillCase& c, int which) {
    // The game's own save, where the file system has unnamed files.
    if (c.unnamedTemporary) return SaveHistoryFile(kRecords[which]).saved ? 0 : -1;
    return SaveFileCarefully(kHistoryFileName, kFiles[which], {}, CarefulSaveOptions{false});
}

class KilledSaveTest : public ::testing::TestWithParam<KillCase> {};

TEST_P(KilledSaveTest, FileStaysWholeAndTheNextSaveLeavesNothingElse) {
    const KillCase& c = GetParam();
    ScratchDir scratch;
    ASSERT_EQ(Save(c, 0), 0);
    std::mt19937 random(16);  // the same kill times every run
    int leftBehind = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0)
            for (int i = 0;; i ^= 1) Save(c, i);
        // Up to a few saves' time: some kills land in the first save, some later.
        ::usleep(200 + random() % 5000);
        ASSERT_EQ(::kill(saver, kill % 2 ? SIGTERM : SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string now = ReadWholeFile(kHistoryFileName);
        EXPECT_TRUE(now == kFiles[0] || now == kFiles[1]) << "after kill " << kill << ": " << now;
        if (EntriesHere().size() > 1) ++leftBehind;
        ASSERT_EQ(Save(c, 0), 0);
        EXPECT_EQ(EntriesHere(), std::set<std::string>{kHistoryFileName}) << "after kill " << kill;
    }
    std::printf("%d kills, %d left a temporary file behind, which the next save removed\n", kKills,
                leftBehind);
}

// Saves of one file running at once in several processes, with named
// temporary files: each save's sweep meets the others' live files, and
// none of them may take one for a killed save's.
TEST(ConcurrentSaveTest, NoSaveRemovesAnotherOnesLiveFile) {
    ScratchDir scratch;
    ASSERT_EQ(SaveFileCarefully(kHistoryFileName, kFiles[0], {}, CarefulSaveOptions{false}), 0);
    constexpr int kSavers = 8, kSaves = 100;
    std::vector<pid_t> savers;
    for (int i = 0; i < kSavers; ++i) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            int failed = 0;
            for (int n = 0; n < kSaves; ++n)
                failed += SaveFileCarefully(kHistoryFileName, kFiles[n % 2], {},
                                            CarefulSaveOptions{false}) != 0;
            ::_exit(std::min(failed, 255));
        }
        savers.push_back(saver);
    }
    int failed = 0;
    for (const pid_t saver : savers) {
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFEXITED(status));
        failed += WEXITSTATUS(status);
    }
    EXPECT_EQ(failed, 0) << "of " << kSavers * kSaves << " saves";
    const std::string now = ReadWholeFile(kHistoryFileName);
    EXPECT_TRUE(now == kFiles[0] || now == kFiles[1]) << now;
    EXPECT_EQ(EntriesHere(), std::set<std::string>{kHistoryFileName});
}

INSTANTIATE_TEST_SUITE_P(Temporaries, KilledSaveTest,
                         ::testing::Values(KillCase{"Unnamed", true}, KillCase{"Named", false}),
                         [](const ::testing::TestParamInfo<KillCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quorvel
