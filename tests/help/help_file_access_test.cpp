#include "help_file_access.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "scratch_dir.h"

namespace fs = std::filesystem;
using quorvel::help::FileBytes;

namespace {

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// the next step reads it.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The help folder "help" and, beside it, the folder "outside" whose files
// a help file must not reach, with links from the one to the other.
class HelpFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::canonical(scratch_.path());
        help_ = root_ / "help";
        fs::create_directories(help_ / "sub");
        fs::create_directories(root_ / "outside" / "ssl");
        Write(help_ / "a.png", "A");
        Write(help_ / "sub" / "b.png", "B");
        Write(root_ / "outside" / "secret.png", "S");
        Write(root_ / "outside" / "ssl" / "x.png", "X");
        fs::create_symlink(root_ / "outside" / "secret.png", help_ / "pic.png");
        fs::create_symlink(root_ / "outside" / "ssl", help_ / "dirlink");
        fs::create_symlink("sub/b.png", help_ / "inner.png");
        fs::create_symlink("sub", help_ / "innerdir");
        Write(help_ / "file:a.png", "U");
        ASSERT_EQ(::mkfifo((help_ / "fifo").c_str(), 0644), 0);
    }

    quorvel::ScratchDir scratch_;
    fs::path root_, help_;
};

// A name a help file gives a picture, and the name inside the help folder
// it is read by; empty when it may not be read at all.
struct NameCase {
    const char* name;
    std::string src;
    std::string inFolder;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class PictureNameTest : public ::testing::TestWithParam<NameCase> {};

// Needs no folder on disk: the decision rests on the name alone, before anything is opened.
TEST_P(PictureNameTest, KeepsOnlyPathsInsideTheFolder) {
    EXPECT_EQ(quorvel::help::PictureInFolder(GetParam().src), GetParam().inFolder);
}

// Empty and dot segments are removed, so .//sub/./b.png becomes sub/b.png. A name with two dots is
// refused even if it seems to come back inside, because text cannot tell where a link leads:
// dirlink points to outside/ssl, so dirlink/../secret.png would be outside/secret.png and not
// help/secret.png.
INSTANTIATE_TEST_SUITE_P(
    Names, PictureNameTest,
    ::testing::Values(NameCase{"bare_name", "a.png", "a.png"},
                      NameCase{"in_a_subfolder", "sub/b.png", "sub/b.png"},
                      NameCase{"dot_segments_and_doubled_slashes", ".//sub/./b.png", "sub/b.png"},
                      NameCase{"up_through_a_linked_folder", "dirlink/../secret.png", ""},
                      NameCase{"up_one_level", "../outside/secret.png", ""},
                      NameCase{"up_and_back", "sub/../a.png", ""},
                      NameCase{"absolute", "/etc/passwd", ""}, NameCase{"device", "/dev/zero", ""},
                      NameCase{"file_url", "file:///dev/zero", ""},
                      NameCase{"data_url", "data:image/png;base64,iVBORw0KGgo=", ""},
                      NameCase{"resource_url", "qrc:/pictures/ball.bmp", ""},
                      NameCase{"a_folder_by_its_slash", "sub/", ""},
                      NameCase{"the_folder_itself", ".", ""}, NameCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A name inside the help folder, and what either walk reads for it there:
// the file's bytes, or nothing.
struct PictureCase {
    const char* name;
    std::string inFolder;
    FileBytes::Status status;
    std::string bytes;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

// Takes WithParamInterface and not TestWithParam, because HelpFolderTest already brings in the
// Test base and a second one would be ambiguous.
class PictureBeneathTest
    : public HelpFolderTest,
      public ::testing::WithParamInterface<std::tuple<PictureCase, quorvel::help::Walk>> {};

TEST_P(PictureBeneathTest, ReadsOnlyBeneathTheFolderThroughNoLink) {
    const auto& [c, walk] = GetParam();
    const quorvel::help::HelpFolder folder(help_.string());
    ASSERT_GE(folder.Number(), 0);
    const FileBytes got = quorvel::help::ReadPictureBeneath(folder.Number(), c.inFolder, 4, walk);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.bytes, c.bytes);
}

constexpr auto Ok = FileBytes::Ok;
constexpr auto NotRegular = FileBytes::NotRegular;
constexpr auto CannotOpen = FileBytes::CannotOpen;

INSTANTIATE_TEST_SUITE_P(
    Names, PictureBeneathTest,
    ::testing::Combine(
        ::testing::Values(PictureCase{"bare_name", "a.png", Ok, "A"},
                          PictureCase{"in_a_subfolder", "sub/b.png", Ok, "B"},
                          // No link is followed, not even one that stays inside.
                          PictureCase{"link_that_stays_inside", "inner.png", NotRegular, ""},
                          PictureCase{"through_a_folder_link_that_stays_inside", "innerdir/b.png",
                                      NotRegular, ""},
                          PictureCase{"fifo", "fifo", NotRegular, ""},
                          PictureCase{"folder", "sub", NotRegular, ""},
                          PictureCase{"link_out_of_the_folder", "pic.png", NotRegular, ""},
                          PictureCase{"into_a_linked_folder", "dirlink/x.png", NotRegular, ""},
                          PictureCase{"missing", "none.png", CannotOpen, ""},
                          // Names no help file can give, should one get this far:
                          // refused for the name, wherever the walk would lead.
                          PictureCase{"up_one_level", "../outside/secret.png", NotRegular, ""},
                          PictureCase{"up_and_back", "sub/../a.png", NotRegular, ""},
                          PictureCase{"a_dot_step", "./a.png", NotRegular, ""},
                          // A file there by that name, but a help file's name for it
                          // would be a URL.
                          PictureCase{"a_scheme", "file:a.png", NotRegular, ""}),
        ::testing::Values(quorvel::help::Walk::Kernel, quorvel::help::Walk::FolderByFolder)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == quorvel::help::Walk::Kernel ? "_kernel" : "_by_folder");
    });

// The walk alone, without the check of the name before it, never leaves
// the folder either.
TEST_F(HelpFolderTest, TheWalkAloneStaysBeneathTheFolder) {
    const quorvel::help::HelpFolder folder(help_.string());
    ASSERT_GE(folder.Number(), 0);
    for (const auto walk : {quorvel::help::Walk::Kernel, quorvel::help::Walk::FolderByFolder})
        for (const char* name : {"../outside/secret.png", "sub/../../outside/secret.png",
                                 "dirlink/x.png", "innerdir/b.png", "pic.png"}) {
            const FileBytes got = quorvel::help::WalkBeneath(folder.Number(), name, 4, walk);
            EXPECT_EQ(got.status, NotRegular) << name;
            EXPECT_EQ(got.bytes, "") << name;
        }
}

// Opens of a file, as the kernel tells whoever watches it.
class OpenWatch {
public:
    explicit OpenWatch(const fs::path& path)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, path.c_str(), IN_OPEN)) {}
    ~OpenWatch() { ::close(fd_); }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;
    bool Watching() const { return fd_ >= 0 && watch_ >= 0; }
    // Whether the file was opened since the last look.
    bool Opened() {
        char events[4096];
        return ::read(fd_, events, sizeof events) > 0;
    }

private:
    int fd_, watch_;
};

// A pipe named as a picture or as the help file is refused without ever
// being opened to read: nothing is opened but to name it, which no watch
// of opens sees (nor a device's driver). The watch itself is first seen to
// see an open to read.
TEST_F(HelpFolderTest, APipeIsRefusedWithoutBeingOpened) {
    OpenWatch watch(help_ / "fifo");
    ASSERT_TRUE(watch.Watching());
    ::close(::open((help_ / "fifo").c_str(), O_RDONLY | O_NONBLOCK));
    ASSERT_TRUE(watch.Opened()) << "the watch sees no open";
    const quorvel::help::HelpFolder folder(help_.string());
    for (const auto walk : {quorvel::help::Walk::Kernel, quorvel::help::Walk::FolderByFolder}) {
        EXPECT_EQ(quorvel::help::ReadPictureBeneath(folder.Number(), "fifo", 4, walk).status,
                  NotRegular);
        EXPECT_FALSE(watch.Opened())
            << (walk == quorvel::help::Walk::Kernel ? "kernel" : "by folder");
    }
    EXPECT_EQ(quorvel::help::ReadRegularFile((help_ / "fifo").string(), 4, true).status,
              NotRegular);
    EXPECT_FALSE(watch.Opened()) << "the help file";
}

// While the pictures are read, someone swaps sub/ for a link to the folder
// outside, again and again: neither walk ever reads a file out there.
TEST_F(HelpFolderTest, AFolderSwappedForALinkMeanwhileLeadsNowhere) {
    Write(root_ / "outside" / "b.png", "S");
    const quorvel::help::HelpFolder folder(help_.string());
    ASSERT_GE(folder.Number(), 0);
    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        const fs::path sub = help_ / "sub", kept = help_ / "kept", link = help_ / "link";
        fs::create_symlink(root_ / "outside", link);
        while (!stop) {
            ::rename(sub.c_str(), kept.c_str());
            ::rename(link.c_str(), sub.c_str());
            ::rename(sub.c_str(), link.c_str());
            ::rename(kept.c_str(), sub.c_str());
        }
    });
    int inside = 0, outside = 0;
    for (int i = 0; i < 20000; ++i)
        for (const auto walk : {quorvel::help::Walk::Kernel, quorvel::help::Walk::FolderByFolder}) {
            const FileBytes got =
                quorvel::help::ReadPictureBeneath(folder.Number(), "sub/b.png", 4, walk);
            inside += got.bytes == "B";
            outside += got.bytes == "S";
        }
    stop = true;
    swapper.join();
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 0) << "the swap left the real folder in place now and then";
}

TEST_F(HelpFolderTest, ReadsOnlyRegularFilesWithinTheLimit) {
    struct Case {
        const char* name;
        fs::path path;
        // Decides the outcome for the same path: pic.png gives S when links are followed, although
        // its target lies outside the folder, and NotRegular when they are not.
        bool followLinks;
        FileBytes::Status status;
        std::string bytes;
    };
    Write(help_ / "four.txt", "1234");
    fs::create_symlink("/proc/self/maps", help_ / "maps");
    const Case cases[] = {
        {"regular", help_ / "four.txt", false, FileBytes::Ok, "1234"},
        {"at the limit", help_ / "four.txt", false, FileBytes::Ok, "1234"},
        {"link followed", help_ / "pic.png", true, FileBytes::Ok, "S"},
        {"link refused", help_ / "pic.png", false, FileBytes::NotRegular, ""},
        {"pipe", help_ / "fifo", true, FileBytes::NotRegular, ""},
        {"device", "/dev/zero", true, FileBytes::NotRegular, ""},
        {"folder", help_ / "sub", true, FileBytes::NotRegular, ""},
        {"missing", help_ / "none", true, FileBytes::CannotOpen, ""},
        // Regular to stat, but made up by the kernel as it is read.
        {"a link to the process's memory map", help_ / "maps", true, FileBytes::NotRegular, ""},
    };
    for (const Case& c : cases) {
        const FileBytes got = quorvel::help::ReadRegularFile(c.path.string(), 4, c.followLinks);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.bytes, c.bytes) << c.name;
    }
    EXPECT_EQ(quorvel::help::ReadRegularFile((help_ / "none").string(), 4, true).error, ENOENT);
    // Four bytes against a limit of 3: the file is refused as a whole, not cut to fit.
    EXPECT_EQ(quorvel::help::ReadRegularFile((help_ / "four.txt").string(), 3, true).status,
              FileBytes::TooLarge);
    Write(help_ / "empty", "");
    const FileBytes empty = quorvel::help::ReadRegularFile((help_ / "empty").string(), 4, true);
    // An empty file is a success, so callers must tell failure by the status and not by missing
    // bytes.
    EXPECT_EQ(empty.status, FileBytes::Ok);
    EXPECT_EQ(empty.bytes, "");
}

}  // namespace
