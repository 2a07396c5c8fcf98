// Saving the history file where it cannot be saved: each fault must be
// reported as a failure with its reason, never as a success, and must leave
// the old file, the directory and the move record as they were.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "deep_directory.h"
#include "game.h"
#include "game_driver.h"
#include "history_file.h"
#include "private_mounts.h"
#include "recording_view.h"
#include "save_scene.h"
#include "scratch_dir.h"
#include "read_whole_file.h"

namespace quorvel {
namespace {

// What an earlier save left: one jump and the closing empty line.
const std::string kOldFile = "( 3, 1)-( 3, 3)\r\n\r\n";

// The message for a folder of an ordinary name and the system's reason.
std::string NotSaved(const std::string& folder, int err) {
    return folder + "/PELQ.HSTを保存できませんでした。\n" + std::strerror(err);
}

// The record that the fixture's two jumps leave, as the file holds it.
const std::string kTwoJumpsFile = "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n\r\n";

// Takes every block left on the current folder's file system.
void FillTheDisk() {
    const int fd = ::open("filler", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ASSERT_EQ(errno, ENOSPC);
    ::close(fd);
}

class SaveFaultTest : public ::testing::Test {
protected:
    SaveFaultTest() {
        // A game two jumps in, its record as the window hands it over.
        Game game(view_);
        game.Restart(BoardType::English);
        ClickJump(game, 5, 3, 5, 5);
        ClickJump(game, 3, 4, 5, 4);
    }

    // Saves the record, expecting the fault to stop it with `message`.
    SaveResult SaveExpectingFailure(const std::string& message, const BlockWriter& writer = {}) {
        const std::set<std::string> before = EntriesHere();
        const std::string record = view_.record;
        const SaveResult r = SaveHistoryFile(view_.record, writer);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, message) << "says the file was not saved, and why";
        EXPECT_EQ(r.message.find("に保存しました"), std::string::npos);
        EXPECT_EQ(EntriesHere(), before) << "nothing left behind, nothing removed";
        EXPECT_EQ(view_.record, record);
        EXPECT_EQ(view_.record.size(), 2u * 17);
        return r;
    }

    ScratchDir scratch_;
    RecordingView view_;
};

TEST_F(SaveFaultTest, NameTakenByADirectory) {
    ASSERT_EQ(::mkdir(kHistoryFileName, 0755), 0);
    WriteFile(std::string(kHistoryFileName) + "/keep", kOldFile);
    SaveExpectingFailure(NotSaved(Here(), EISDIR));
    EXPECT_EQ(ReadWholeFile(std::string(kHistoryFileName) + "/keep"), kOldFile);
}

TEST_F(SaveFaultTest, ReadOnlyFileSystem) {
    ASSERT_EQ(::mkdir("ro", 0755), 0);
    TmpfsMount mount("ro", "size=64k");
    if (!mount.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << mount.why();
    WriteFile(std::string("ro/") + kHistoryFileName, kOldFile);
    ASSERT_TRUE(mount.MakeReadOnly()) << mount.why();
    ASSERT_EQ(::chdir("ro"), 0);
    SaveExpectingFailure(NotSaved(Here(), EROFS));
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
    ASSERT_EQ(::chdir(".."), 0);
}

TEST_F(SaveFaultTest, FullDisk) {
    ASSERT_EQ(::mkdir("full", 0755), 0);
    TmpfsMount mount("full", "size=64k");
    if (!mount.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << mount.why();
    ASSERT_EQ(::chdir("full"), 0);
    WriteFile(kHistoryFileName, kOldFile);
    ASSERT_NO_FATAL_FAILURE(FillTheDisk());

    SaveExpectingFailure(NotSaved(Here(), ENOSPC));
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
    ASSERT_EQ(::chdir(".."), 0);
}

// Where no small file system can be mounted, the writer's seam fails the
// way a full disk does: part of the text goes out, then ENOSPC.
TEST_F(SaveFaultTest, FullDiskPartWayThroughTheWrite) {
    WriteFile(kHistoryFileName, kOldFile);
    const BlockWriter fillsUp = [](int fd, const char* data, std::size_t size) {
        return ::write(fd, data, size / 2) >= 0 ? ENOSPC : errno;
    };
    SaveExpectingFailure(NotSaved(Here(), ENOSPC), fillsUp);
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
}

// A plain open of "pelq.hst" writes there, however long the folder's full
// name: so does the save, and the message names the folder whole.
TEST_F(SaveFaultTest, CurrentDirectoryDeeperThanPathMax) {
    DeepDirectory deep(PATH_MAX);
    ASSERT_TRUE(deep.made()) << std::strerror(errno);
    WriteFile(kHistoryFileName, kOldFile);
    const std::string here = Here();
    ASSERT_GT(here.size(), static_cast<std::size_t>(PATH_MAX));
    const SaveResult r = SaveHistoryFile(view_.record);
    EXPECT_TRUE(r.saved) << r.message.substr(r.message.size() - 200);
    EXPECT_EQ(r.message, here + "/PELQ.HSTに保存しました");
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kTwoJumpsFile);
}

// Around PATH_MAX (4096), where the folder's full name, "/" and "pelq.hst"
// no longer fit one path: the save is made all the same, and the message
// shows the folder whole.
class PathMaxTest : public SaveFaultTest, public ::testing::WithParamInterface<int> {};

TEST_P(PathMaxTest, FolderNameAtEitherSideOfTheLimit) {
    const std::size_t want = static_cast<std::size_t>(GetParam());
    std::string here = Here();
    while (here.size() < want) {
        const std::string level(std::min<std::size_t>(200, want - here.size() - 1), 'd');
        ASSERT_EQ(::mkdir(level.c_str(), 0755), 0) << std::strerror(errno);
        ASSERT_EQ(::chdir(level.c_str()), 0);
        here = Here();
    }
    ASSERT_EQ(here.size(), want);
    const SaveResult r = SaveHistoryFile(view_.record);
    EXPECT_TRUE(r.saved) << r.message.substr(r.message.size() - 200);
    EXPECT_EQ(r.message, here + "/PELQ.HSTに保存しました");
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kTwoJumpsFile);
    ASSERT_EQ(::chdir(scratch_.path().c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, PathMaxTest, ::testing::Values(4086, 4087, 4095),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "SavedAt" + std::to_string(info.param) + "Bytes";
                         });

TEST_F(SaveFaultTest, CurrentDirectoryRemoved) {
    ASSERT_EQ(::mkdir("gone", 0755), 0);
    ASSERT_EQ(::chdir("gone"), 0);
    ASSERT_EQ(::rmdir("../gone"), 0);
    SaveExpectingFailure(
        "削除された現在のフォルダーのPELQ.HSTを保存できませんでした。\nNo such file or directory");
    ASSERT_EQ(::chdir(scratch_.path().c_str()), 0);
    EXPECT_EQ(EntriesHere(), std::set<std::string>{});
}

// A file with a second name is written over; on a full disk the room is
// claimed first, so the save stops before a byte of the old text is lost.
// The text is longer than the file's one block, which the old text fills.
TEST_F(SaveFaultTest, FullDiskUnderAFileWrittenInPlace) {
    ASSERT_EQ(::mkdir("full", 0755), 0);
    TmpfsMount mount("full", "size=64k");
    if (!mount.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << mount.why();
    ASSERT_EQ(::chdir("full"), 0);
    const std::string old(4096, 'o');
    WriteFile(kHistoryFileName, old);
    ASSERT_EQ(::link(kHistoryFileName, "other.hst"), 0);
    ASSERT_NO_FATAL_FAILURE(FillTheDisk());

    const std::set<std::string> before = EntriesHere();
    EXPECT_EQ(SaveFileCarefully(kHistoryFileName, std::string(6000, 'n')), ENOSPC);
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), old);
    EXPECT_EQ(ReadWholeFile("other.hst"), old);
    EXPECT_EQ(EntriesHere(), before);
    ASSERT_EQ(::chdir(".."), 0);
}

// Written over, a failure part-way cannot be undone: it is reported.
TEST_F(SaveFaultTest, WriteFailsOnAFileWrittenInPlace) {
    WriteFile(kHistoryFileName, kOldFile);
    ASSERT_EQ(::link(kHistoryFileName, "other.hst"), 0);
    const BlockWriter failing = [](int, const char*, std::size_t) { return EIO; };
    SaveExpectingFailure(NotSaved(Here(), EIO), failing);
}

// The text and then the folder are flushed to the disk: a flush that fails
// (a full disk, say, that only shows there) fails the save and leaves the
// old file as it was; the folder is flushed once the new name is in it.
TEST_F(SaveFaultTest, FlushOfTheNewTextFails) {
    WriteFile(kHistoryFileName, kOldFile);
    CarefulSaveOptions options;
    options.flush = [](int) { return EIO; };
    EXPECT_EQ(SaveFileCarefully(kHistoryFileName, "new\r\n", {}, options), EIO);
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
    EXPECT_EQ(EntriesHere(), std::set<std::string>{kHistoryFileName});
}

TEST_F(SaveFaultTest, FlushOfAFileWrittenInPlaceFails) {
    WriteFile(kHistoryFileName, kOldFile);
    ASSERT_EQ(::link(kHistoryFileName, "other.hst"), 0);
    CarefulSaveOptions options;
    options.flush = [](int) { return EIO; };
    EXPECT_EQ(SaveFileCarefully(kHistoryFileName, "new\r\n", {}, options), EIO);
}

TEST_F(SaveFaultTest, FolderIsFlushedOnceTheNewNameIsInIt) {
    for (const bool unnamed : {true, false}) {
        WriteFile(kHistoryFileName, kOldFile);
        std::vector<std::string> flushed;  // "file", or "folder holding: <its text>"
        CarefulSaveOptions options;
        options.unnamedTemporary = unnamed;
        options.flush = [&](int fd) {
            struct stat st = {};
            EXPECT_EQ(::fstat(fd, &st), 0);
            flushed.push_back(S_ISDIR(st.st_mode)
                                  ? "folder holding: " + ReadWholeFile(kHistoryFileName)
                                  : "file");
            return 0;
        };
        EXPECT_EQ(SaveFileCarefully(kHistoryFileName, "new\r\n", {}, options), 0);
        EXPECT_EQ(flushed, (std::vector<std::string>{"file", "folder holding: new\r\n"}))
            << (unnamed ? "unnamed" : "named") << " temporary";
        // A failed flush of the folder fails nothing: the file is on the disk.
        options.flush = [](int fd) {
            struct stat st = {};
            return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) ? EIO : 0;
        };
        EXPECT_EQ(SaveFileCarefully(kHistoryFileName, "newer\r\n", {}, options), 0);
        EXPECT_EQ(ReadWholeFile(kHistoryFileName), "newer\r\n");
    }
}

}  // namespace
}  // namespace quorvel
