#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "history_file.h"
#include "scratch_dir.h"
#include "read_whole_file.h"

namespace quorvel {
namespace {

std::size_t FilesIn(const std::string& dir) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir),
                                                  std::filesystem::directory_iterator()));
}

TEST(HistoryFileTest, NoJumpWritesOnlyCrLfAndSaysWhere) {
    ScratchDir dir;
    const SaveResult r = SaveHistoryFile("");
    ASSERT_TRUE(r.saved);
    EXPECT_EQ(ReadWholeFile("pelq.hst"), "\r\n");
    EXPECT_EQ(r.message, dir.path() + "/PELQ.HSTに保存しました");
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "no temporary file is left behind";
}

TEST(HistoryFileTest, RepeatedSavesReplaceTheFileWhole) {
    ScratchDir dir;
    const std::string two = "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n";
    ASSERT_TRUE(SaveHistoryFile(two).saved);
    ASSERT_TRUE(SaveHistoryFile(two).saved);
    EXPECT_EQ(ReadWholeFile("pelq.hst"), two + "\r\n");
    EXPECT_EQ(ReadWholeFile("pelq.hst").size(), 17u * 2 + 2);
    ASSERT_TRUE(SaveHistoryFile("").saved);
    EXPECT_EQ(ReadWholeFile("pelq.hst"), "\r\n");
}

TEST(HistoryFileTest, NewFileGetsOrdinaryPermissions) {
    ScratchDir dir;
    const mode_t old = ::umask(022);
    ASSERT_TRUE(SaveHistoryFile("").saved);
    ::umask(old);
    struct stat st = {};
    ASSERT_EQ(::stat("pelq.hst", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

struct ShownFolderCase {
    const char* name;
    std::string folder;
    std::string shown;  // as the message shows it before "/PELQ.HST"
};

// Test names in ctest's list say which case, not the bytes of its object.
void PrintTo(const ShownFolderCase& c, std::ostream* os) { *os << c.name; }

std::string Times(const std::string& text, int n) {
    std::string all;
    for (int i = 0; i < n; ++i) all += text;
    return all;
}

// However long, the folder is shown whole, each character or escape as it
// is; the message box wraps it.
const ShownFolderCase kShownFolders[] = {
    {"Root", "/", ""},
    {"Ordinary", "/home/player", "/home/player"},
    {"EightyOneCharacters", "/" + std::string(40, 'a') + std::string(40, 'z'),
     "/" + std::string(40, 'a') + std::string(40, 'z')},
    {"LongWideCharacters", "/" + Times("あい", 50), "/" + Times("あい", 50)},
    {"LongerThanPathMax", Times("/" + std::string(200, 'd'), 25),
     Times("/" + std::string(200, 'd'), 25)},
    {"RightToLeftOverride",
     "/home/\u202E"
     "txt.exe",
     "/home/\\u202Etxt.exe"},
    {"NewlineAndTab", "/tmp/a\nb\tc", "/tmp/a\\nb\\tc"},
    {"InvalidByte", "/x\xFF", "/x\\xFF"},
    {"EscapesInALongName", "/" + std::string(60, 'a') + "\x01" + std::string(60, 'b') + "\u2066",
     "/" + std::string(60, 'a') + "\\u0001" + std::string(60, 'b') + "\\u2066"},
};

class ShownFolderTest : public ::testing::TestWithParam<ShownFolderCase> {};

TEST_P(ShownFolderTest, MessagesShowTheFolderReadablyAndEndWithTheFileName) {
    const ShownFolderCase& c = GetParam();
    EXPECT_EQ(SavedMessage(c.folder), c.shown + "/PELQ.HSTに保存しました");
    EXPECT_EQ(NotSavedMessage(c.folder, "Permission denied"),
              c.shown + "/PELQ.HSTを保存できませんでした。\nPermission denied");
}

INSTANTIATE_TEST_SUITE_P(Folders, ShownFolderTest, ::testing::ValuesIn(kShownFolders),
                         [](const ::testing::TestParamInfo<ShownFolderCase>& info) {
                             return info.param.name;
                         });

TEST(HistoryFileTest, FailedSaveSaysSoAndKeepsTheOldFile) {
    // A directory in the file's place stops the save even for root.
    ScratchDir dir;
    std::filesystem::create_directory("pelq.hst");
    std::ofstream("pelq.hst/keep") << "old";
    const SaveResult r = SaveHistoryFile("( 3, 1)-( 3, 3)\r\n");
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(r.message.find("に保存しました"), std::string::npos);
    EXPECT_NE(r.message.find("PELQ.HSTを保存できませんでした"), std::string::npos);
    EXPECT_GT(r.message.size(), NotSavedMessage(dir.path(), "").size()) << "the reason is given";
    EXPECT_EQ(ReadWholeFile("pelq.hst/keep"), "old");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST(HistoryFileTest, FailedWriteLeavesTheOldFileWhole) {
    ScratchDir dir;
    std::ofstream("pelq.hst", std::ios::binary) << "( 0, 0)-( 0, 2)\r\n\r\n";
    const BlockWriter diskFull = [](int, const char*, std::size_t) { return ENOSPC; };
    const SaveResult r = SaveHistoryFile("( 3, 1)-( 3, 3)\r\n", diskFull);
    EXPECT_FALSE(r.saved);
    EXPECT_EQ(ReadWholeFile("pelq.hst"), "( 0, 0)-( 0, 2)\r\n\r\n");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

// A save that is killed may leave its temporary file under a name; the next
// save removes it, but never the file of a save still running, which holds
// it locked.
TEST(HistoryFileTest, TemporaryFileOfASaveStillRunningIsKept) {
    ScratchDir dir;
    const std::string live = ".pelq.hst.saving-Live01";
    const int fd = ::open(live.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    ASSERT_TRUE(SaveHistoryFile("").saved);
    EXPECT_EQ(FilesIn(dir.path()), 2u);
    EXPECT_EQ(::access(live.c_str(), F_OK), 0) << "the running save keeps its file";
    ::close(fd);  // as when that save is killed
    ASSERT_TRUE(SaveHistoryFile("").saved);
    EXPECT_EQ(FilesIn(dir.path()), 1u) << "once nobody holds it, the next save removes it";
    EXPECT_EQ(ReadWholeFile("pelq.hst"), "\r\n");
}

// Where the file system has unnamed temporary files, the text is written to
// one: a save killed while writing has no name to leave behind.
TEST(HistoryFileTest, TextIsWrittenToAFileWithoutAName) {
    ScratchDir dir;
    const int probe = ::open(".", O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system: " << std::strerror(errno);
    ::close(probe);
    std::ofstream("pelq.hst", std::ios::binary) << "\r\n";
    std::size_t seenWhileWriting = 0;
    const BlockWriter watching = [&](int fd, const char* data, std::size_t size) {
        seenWhileWriting = FilesIn(dir.path());
        return ::write(fd, data, size) == static_cast<ssize_t>(size) ? 0 : EIO;
    };
    ASSERT_TRUE(SaveHistoryFile("( 3, 1)-( 3, 3)\r\n", watching).saved);
    EXPECT_EQ(seenWhileWriting, 1u) << "only pelq.hst while the new text is written";
    EXPECT_EQ(ReadWholeFile("pelq.hst"), "( 3, 1)-( 3, 3)\r\n\r\n");
}

// Where a file system has no unnamed temporary files, a named one serves,
// and is gone after the save, also after one that failed.
TEST(HistoryFileTest, SavesWithNamedTemporaryFiles) {
    ScratchDir dir;
    const mode_t old = ::umask(022);
    const CarefulSaveOptions named{false};
    EXPECT_EQ(SaveFileCarefully("pelq.hst", "one\r\n", {}, named), 0);
    struct stat st = {};
    ASSERT_EQ(::stat("pelq.hst", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ASSERT_EQ(::chmod("pelq.hst", 0600), 0);
    EXPECT_EQ(SaveFileCarefully("pelq.hst", "two\r\n", {}, named), 0);
    ::umask(old);
    EXPECT_EQ(ReadWholeFile("pelq.hst"), "two\r\n");
    ASSERT_EQ(::stat("pelq.hst", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "the file's permissions are kept";
    const BlockWriter diskFull = [](int, const char*, std::size_t) { return ENOSPC; };
    EXPECT_EQ(SaveFileCarefully("pelq.hst", "three\r\n", diskFull, named), ENOSPC);
    EXPECT_EQ(ReadWholeFile("pelq.hst"), "two\r\n");
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace quorvel
