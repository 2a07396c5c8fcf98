// A save under what the player's session may impose on it or do beside it:
// a file size limit smaller than the record, a kernel file bound over the
// name or linked to, the folder renamed while the save runs, a close that
// fails, a folder crowded with names, thousands of failed saves in one
// game. Each ends in a save that says what happened, with the old file
// whole wherever the save could not be made.
#include <gtest/gtest.h>

#include <dirent.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <set>
#include <string>

#include "careful_save.h"
#include "history_file.h"
#include "private_mounts.h"
#include "read_whole_file.h"
#include "save_scene.h"
#include "scratch_dir.h"

namespace quorvel {
namespace {

// An earlier save of three jumps: 53 bytes.
const std::string kOld = "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n( 4, 2)-( 2, 2)\r\n\r\n";
// Eight jumps' record: 136 bytes, 138 in the file.
std::string EightJumps() {
    std::string record;
    for (int i = 0; i < 8; ++i) record += "( 3, 1)-( 3, 3)\r\n";
    return record;
}

// EFBIG's reason, in whichever language the save gives reasons in: which
// language that is, the reason tests check; these check which reason.
std::string FileTooLarge() { return ReasonText(EFBIG); }

// What a save in a child process ended in: how the child ended, and the
// message it was given.
struct ChildSave {
    int status = 0;
    std::string message;
};

// Runs `save` in a child process with SIGXFSZ as a program gets it (ending
// the process), and `limit` bytes as its file size limit. The child writes
// the save's message to a pipe.
ChildSave SaveInAChild(rlim_t limit, SaveResult (*save)()) {
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::signal(SIGXFSZ, SIG_DFL);
        const struct rlimit small = {limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(2);
        const SaveResult r = save();
        const std::string said = (r.saved ? "saved: " : "not saved: ") + r.message;
        if (::write(pipe[1], said.data(), said.size()) < 0) ::_exit(3);
        ::_exit(0);
    }
    ::close(pipe[1]);
    ChildSave seen;
    char block[4096];
    for (ssize_t n; (n = ::read(pipe[0], block, sizeof block)) > 0;) seen.message.append(block, n);
    ::close(pipe[0]);
    EXPECT_EQ(::waitpid(child, &seen.status, 0), child);
    return seen;
}

SaveResult SaveEightJumps() { return SaveHistoryFile(EightJumps()); }

// A limit of 100 bytes, the record 138: the save is refused before a byte is
// written, also where the file is written in place, which would otherwise
// be left cut at 100 bytes.
class FileSizeLimitTest : public ::testing::TestWithParam<bool> {};

TEST_P(FileSizeLimitTest, RecordLongerThanTheLimitIsRefusedAndTheOldFileKept) {
    const bool secondName = GetParam();
    ScratchDir scratch;
    WriteFile(kHistoryFileName, kOld);
    if (secondName) {
        ASSERT_EQ(::link(kHistoryFileName, "other.hst"), 0);
    }
    const std::set<std::string> before = EntriesHere();

    const ChildSave seen = SaveInAChild(100, SaveEightJumps);
    ASSERT_TRUE(WIFEXITED(seen.status)) << "ended by signal " << WTERMSIG(seen.status);
    EXPECT_EQ(WEXITSTATUS(seen.status), 0);
    EXPECT_EQ(seen.message,
              "not saved: " + Here() + "/PELQ.HSTを保存できませんでした。\n" + FileTooLarge());
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOld);
    EXPECT_EQ(EntriesHere(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, FileSizeLimitTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WrittenInPlace" : "Replaced";
                         });

// The limit lowered under a running save (by another program, prlimit):
// the write past it fails instead of ending the game.
TEST(FileSizeLimitLoweredTest, WhileTheTextIsWritten) {
    ScratchDir scratch;
    WriteFile(kHistoryFileName, kOld);
    const ChildSave seen = SaveInAChild(RLIM_INFINITY, [] {
        return SaveHistoryFile(EightJumps(), [](int fd, const char* data, std::size_t size) {
            const struct rlimit small = {10, 10};
            if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return errno;
            const ssize_t n = ::write(fd, data, size);  // 10 bytes
            return n >= 0 && ::write(fd, data + n, size - n) < 0 ? errno : 0;
        });
    });
    ASSERT_TRUE(WIFEXITED(seen.status)) << "ended by signal " << WTERMSIG(seen.status);
    EXPECT_EQ(seen.message,
              "not saved: " + Here() + "/PELQ.HSTを保存できませんでした。\n" + FileTooLarge());
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOld);
    EXPECT_EQ(EntriesHere(), std::set<std::string>{kHistoryFileName});
}

// A file the kernel makes up, bound over "pelq.hst" in an ordinary folder:
// refused for what the file is, not only for the folder it is in.
TEST(KernelFileTest, BoundOverTheNameInAnOrdinaryFolder) {
    ScratchDir scratch;
    WriteFile(kHistoryFileName, "");
    const std::string name = ReadWholeFile("/proc/self/comm");
    PrivateMount bound("/proc/self/comm", kHistoryFileName);
    if (!bound.mounted()) GTEST_SKIP() << "no file can be bound here: " << bound.why();
    const SaveResult r = SaveHistoryFile(EightJumps());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, Here() + "/PELQ.HSTを保存できませんでした。\n" + NotARegularFileText());
    EXPECT_EQ(ReadWholeFile("/proc/self/comm"), name) << "the process's name";
}

// The kernel's switch of the binary formats it runs (binfmt_misc's
// "status": "0" turns them all off, "-1" removes them): a link to it is
// refused before anything is written, and the formats stay on.
TEST(KernelFileTest, LinkToTheBinaryFormatsSwitch) {
    ScratchDir scratch;
    ASSERT_EQ(::mkdir("formats", 0755), 0);
    PrivateMount formats("quorvel-test", "formats", "binfmt_misc");
    if (!formats.mounted()) GTEST_SKIP() << "no binfmt_misc can be mounted here: " << formats.why();
    const std::string before = ReadWholeFile("formats/status");
    ASSERT_EQ(::symlink("formats/status", kHistoryFileName), 0);
    const SaveResult r = SaveHistoryFile(EightJumps());
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message, Here() + "/PELQ.HSTを保存できませんでした。\n" + NotARegularFileText());
    EXPECT_EQ(ReadWholeFile("formats/status"), before);
}

// The message names the folder as it is called when the save is done.
TEST(RenamedFolderTest, MessageNamesTheFolderByItsNewName) {
    ScratchDir scratch;
    ASSERT_EQ(::mkdir("game", 0755), 0);
    ASSERT_EQ(::chdir("game"), 0);
    const SaveResult r =
        SaveHistoryFile("( 3, 1)-( 3, 3)\r\n", [](int fd, const char* data, std::size_t size) {
            if (::rename("../game", "../renamed") != 0) return errno;
            return ::write(fd, data, size) == static_cast<ssize_t>(size) ? 0 : EIO;
        });
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.message, scratch.path() + "/renamed/PELQ.HSTに保存しました");
    EXPECT_EQ(ReadWholeFile(scratch.path() + "/renamed/pelq.hst"), "( 3, 1)-( 3, 3)\r\n\r\n");
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
}

// Where the current folder is no longer the one saved in, no folder is named.
TEST(RenamedFolderTest, NoFolderNamedWhereTheCurrentOneIsAnother) {
    ScratchDir scratch;
    ASSERT_EQ(::mkdir("game", 0755), 0);
    ASSERT_EQ(::chdir("game"), 0);
    const SaveResult r =
        SaveHistoryFile("( 3, 1)-( 3, 3)\r\n", [](int fd, const char* data, std::size_t size) {
            if (::chdir("..") != 0) return errno;
            return ::write(fd, data, size) == static_cast<ssize_t>(size) ? 0 : EIO;
        });
    EXPECT_TRUE(r.saved);
    EXPECT_EQ(r.message, "現在のフォルダーのPELQ.HSTに保存しました");
    EXPECT_EQ(ReadWholeFile(scratch.path() + "/game/pelq.hst"), "( 3, 1)-( 3, 3)\r\n\r\n");
}

// A file is closed before it counts as saved: a failed close (a lost
// network server, a full disk that only shows there) fails the save, and a
// file that was to replace the old one does not, on both kinds of temporary.
struct CloseCase {
    const char* name;
    bool secondName;  // written in place
    bool unnamedTemporary;
};

// Test names in ctest's list say which case, not the bytes of its object.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseFailsTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseFailsTest, SaveFailsAndTheOldFileStays) {
    const CloseCase& c = GetParam();
    ScratchDir scratch;
    WriteFile(kHistoryFileName, kOld);
    if (c.secondName) {
        ASSERT_EQ(::link(kHistoryFileName, "other.hst"), 0);
    }
    const std::set<std::string> before = EntriesHere();
    CarefulSaveOptions options;
    options.unnamedTemporary = c.unnamedTemporary;
    options.close = [](int fd) {
        ::close(fd);
        return EIO;
    };
    EXPECT_EQ(SaveFileCarefully(kHistoryFileName, "new\r\n", {}, options), EIO);
    // Written in place, the file holds the new text before it is closed.
    if (!c.secondName) {
        EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOld);
    }
    EXPECT_EQ(EntriesHere(), before);
}

INSTANTIATE_TEST_SUITE_P(Files, CloseFailsTest,
                         ::testing::Values(CloseCase{"WrittenInPlace", true, true},
                                           CloseCase{"ReplacedFromAnUnnamedFile", false, true},
                                           CloseCase{"ReplacedFromANamedFile", false, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return info.param.name;
                         });

// A folder of 20,000 other names and eight temporaries of killed saves
// among them: the save reads the folder's first 10,000 entries ("." and
// ".." count) and removes the temporaries among those only.
TEST(SweepBoundTest, OnlyTheFirstTenThousandEntriesAreLookedAt) {
    ScratchDir scratch;
    WriteFile(kHistoryFileName, kOld);
    char name[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(name, sizeof name, "other-%05d", i);
        WriteFile(name, "");
        if (i % 2500 == 1250) {
            std::snprintf(name, sizeof name, ".pelq.hst.saving-%06d", i);
            WriteFile(name, "");
        }
    }
    // Where they lie in the folder's order, which the save reads the same.
    std::set<std::string> early, late;
    DIR* folder = ::opendir(".");
    ASSERT_NE(folder, nullptr);
    int position = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strncmp(entry->d_name, ".pelq.hst.saving-", 17) == 0)
            (position < 10000 ? early : late).insert(entry->d_name);
        ++position;
    }
    ::closedir(folder);
    ASSERT_EQ(early.size() + late.size(), 8u);
    if (late.empty()) GTEST_SKIP() << "this file system lists all eight within 10,000 entries";

    ASSERT_EQ(SaveFileCarefully(kHistoryFileName, "new\r\n"), 0);
    const std::set<std::string> now = EntriesHere();
    for (const std::string& temporary : early) EXPECT_EQ(now.count(temporary), 0u) << temporary;
    for (const std::string& temporary : late) EXPECT_EQ(now.count(temporary), 1u) << temporary;
}

// Every failed save looks its reason up in a locale of its own, which it
// must give back: 2,000 reasons may not keep 2,000 locales (about 250 bytes
// each). LOCPATH, which the C library copies on every look-up and never
// frees, is set aside while they are counted: no player's game has it. In
// the sanitized build the allocator keeps no such count, and the leak check
// at the end of every test sees the same.
TEST(ReasonMemoryTest, ReasonsLeaveNoMemoryBehind) {
    const std::string messages = std::setlocale(LC_MESSAGES, nullptr);
    const char* path = std::getenv("LOCPATH");
    const std::string locales = path ? path : "";
    for (const char* language : {"C", "ja_JP.UTF-8"}) {
        if (!std::setlocale(LC_MESSAGES, language)) continue;  // not made in this build
        ::unsetenv("LOCPATH");
        ReasonText(EISDIR);  // whatever the C library keeps once for good
        const std::size_t before = ::mallinfo2().uordblks;
        for (int i = 0; i < 2000; ++i) ReasonText(EISDIR);
        const std::size_t after = ::mallinfo2().uordblks;
        EXPECT_LT(after - std::min(before, after), 64u * 1024) << language;
        if (path) ::setenv("LOCPATH", locales.c_str(), 1);
    }
    std::setlocale(LC_MESSAGES, messages.c_str());
}

}  // namespace
}  // namespace quorvel
