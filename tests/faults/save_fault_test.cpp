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
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "deep_directory.h"
#include "game.h"
#include "game_driver.h"
#include "history_file.h"
#include "private_mounts.h"
#include "recording_view.h"
#include "scratch_dir.h"

namespace quorvel {
namespace {

// What an earlier save left: one jump and the closing empty line.
const std::string kOldFile = "( 3, 1)-( 3, 3)\r\n\r\n";

void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

std::set<std::string> EntriesHere() {
    std::set<std::string> names;
    if (DIR* d = ::opendir(".")) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

std::string Here() {
    char* p = ::getcwd(nullptr, 0);
    std::string here = p ? p : "";
    std::free(p);
    return here;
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

    // Saves the record, expecting the fault to stop it with `err`. The
    // message names `folder`, or "." where the folder cannot be named.
    SaveResult SaveExpectingFailure(const std::string& folder, int err,
                                    const BlockWriter& writer = {}) {
        const std::set<std::string> before = EntriesHere();
        const std::string record = view_.record;
        const SaveResult r = SaveHistoryFile(view_.record, writer);
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, NotSavedMessage(folder, std::strerror(err)))
            << "says the file was not saved, and why";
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
    SaveExpectingFailure(Here(), EISDIR);
    EXPECT_EQ(ReadWholeFile(std::string(kHistoryFileName) + "/keep"), kOldFile);
}

// Root ignores permission bits, so root saves as "nobody" for a moment.
class EffectiveUser {
public:
    explicit EffectiveUser(uid_t uid) : ok_(::seteuid(uid) == 0) {}
    ~EffectiveUser() {
        if (ok_ && ::seteuid(0) != 0) std::abort();  // the rest of the run would lie
    }
    bool ok() const { return ok_; }

private:
    bool ok_;
};

TEST_F(SaveFaultTest, DirectoryWithoutWritePermission) {
    WriteFile(kHistoryFileName, kOldFile);
    ASSERT_EQ(::chmod(".", 0555), 0);
    if (::geteuid() == 0) {
        EffectiveUser nobody(65534);
        if (!nobody.ok()) GTEST_SKIP() << "root here cannot act as another user: " << std::strerror(errno);
        SaveExpectingFailure(Here(), EACCES);
    } else {
        SaveExpectingFailure(Here(), EACCES);
    }
    ::chmod(".", 0755);
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
}

TEST_F(SaveFaultTest, ReadOnlyFileSystem) {
    ASSERT_EQ(::mkdir("ro", 0755), 0);
    TmpfsMount mount("ro", "size=64k");
    if (!mount.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << mount.why();
    WriteFile(std::string("ro/") + kHistoryFileName, kOldFile);
    ASSERT_TRUE(mount.MakeReadOnly()) << mount.why();
    ASSERT_EQ(::chdir("ro"), 0);
    SaveExpectingFailure(Here(), EROFS);
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
    ASSERT_EQ(::chdir(".."), 0);
}

TEST_F(SaveFaultTest, FullDisk) {
    ASSERT_EQ(::mkdir("full", 0755), 0);
    TmpfsMount mount("full", "size=64k");
    if (!mount.mounted()) GTEST_SKIP() << "no tmpfs can be mounted here: " << mount.why();
    ASSERT_EQ(::chdir("full"), 0);
    WriteFile(kHistoryFileName, kOldFile);
    // Fill every block that is left.
    const int fd = ::open("filler", O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ASSERT_EQ(errno, ENOSPC);
    ::close(fd);

    SaveExpectingFailure(Here(), ENOSPC);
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
    SaveExpectingFailure(Here(), ENOSPC, fillsUp);
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
}

TEST_F(SaveFaultTest, CurrentDirectoryDeeperThanPathMax) {
    DeepDirectory deep(PATH_MAX);
    ASSERT_TRUE(deep.made()) << std::strerror(errno);
    WriteFile(kHistoryFileName, kOldFile);
    SaveExpectingFailure(".", ENAMETOOLONG);
    EXPECT_EQ(ReadWholeFile(kHistoryFileName), kOldFile);
}

TEST_F(SaveFaultTest, CurrentDirectoryRemoved) {
    ASSERT_EQ(::mkdir("gone", 0755), 0);
    ASSERT_EQ(::chdir("gone"), 0);
    ASSERT_EQ(::rmdir("../gone"), 0);
    SaveExpectingFailure(".", ENOENT);
    ASSERT_EQ(::chdir(scratch_.path().c_str()), 0);
    EXPECT_EQ(EntriesHere(), std::set<std::string>{});
}

}  // namespace
}  // namespace quorvel
