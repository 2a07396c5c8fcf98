#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "history_file.h"
#include "scratch_dir.h"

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
    struct stat st {};
    ASSERT_EQ(::stat("pelq.hst", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(HistoryFileTest, RootFolderGetsOneSeparator) {
    EXPECT_EQ(SavedMessage("/"), "/PELQ.HSTに保存しました");
    EXPECT_EQ(SavedMessage("/home/player"), "/home/player/PELQ.HSTに保存しました");
}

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

}  // namespace
}  // namespace quorvel
