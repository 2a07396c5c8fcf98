#include "help_file_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "scratch_dir.h"

namespace fs = std::filesystem;
using quorvel::help::FileBytes;

namespace {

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
        ASSERT_EQ(::mkfifo((help_ / "fifo").c_str(), 0644), 0);
    }

    quorvel::ScratchDir scratch_;
    fs::path root_, help_;
};

struct PathCase {
    const char* name;
    std::string src;
    std::string resolved;  // relative to the help folder; empty: refused
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PicturePathTest : public HelpFolderTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PicturePathTest, OnlyInsideTheFolderOnceLinksAreResolved) {
    const std::string got = quorvel::help::PicturePath(help_.string(), GetParam().src);
    EXPECT_EQ(got, GetParam().resolved.empty() ? "" : (help_ / GetParam().resolved).string());
}

INSTANTIATE_TEST_SUITE_P(
    Names, PicturePathTest,
    ::testing::Values(PathCase{"bare_name", "a.png", "a.png"},
                      PathCase{"in_a_subfolder", "sub/b.png", "sub/b.png"},
                      PathCase{"dot_segments", "./sub/./b.png", "sub/b.png"},
                      PathCase{"link_that_stays_inside", "inner.png", "sub/b.png"},
                      PathCase{"fifo_is_inside_but_left_to_the_reader", "fifo", "fifo"},
                      PathCase{"link_out_of_the_folder", "pic.png", ""},
                      PathCase{"up_through_a_linked_folder", "dirlink/../secret.png", ""},
                      PathCase{"into_a_linked_folder", "dirlink/x.png", ""},
                      PathCase{"up_one_level", "../outside/secret.png", ""},
                      PathCase{"up_and_back", "sub/../a.png", ""},
                      PathCase{"absolute", "/etc/passwd", ""}, PathCase{"device", "/dev/zero", ""},
                      PathCase{"file_url", "file:///dev/zero", ""},
                      PathCase{"data_url", "data:image/png;base64,iVBORw0KGgo=", ""},
                      PathCase{"resource_url", "qrc:/pictures/ball.bmp", ""},
                      PathCase{"missing", "none.png", ""}, PathCase{"the_folder_itself", ".", ""},
                      PathCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpFolderTest, ReadsOnlyRegularFilesWithinTheLimit) {
    struct Case {
        const char* name;
        fs::path path;
        bool followLinks;
        FileBytes::Status status;
        std::string bytes;
    };
    Write(help_ / "four.txt", "1234");
    const Case cases[] = {
        {"regular", help_ / "four.txt", false, FileBytes::Ok, "1234"},
        {"at the limit", help_ / "four.txt", false, FileBytes::Ok, "1234"},
        {"link followed", help_ / "pic.png", true, FileBytes::Ok, "S"},
        {"link refused", help_ / "pic.png", false, FileBytes::NotRegular, ""},
        {"pipe", help_ / "fifo", true, FileBytes::NotRegular, ""},
        {"device", "/dev/zero", true, FileBytes::NotRegular, ""},
        {"folder", help_ / "sub", true, FileBytes::NotRegular, ""},
        {"missing", help_ / "none", true, FileBytes::CannotOpen, ""},
    };
    for (const Case& c : cases) {
        const FileBytes got = quorvel::help::ReadRegularFile(c.path.string(), 4, c.followLinks);
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.bytes, c.bytes) << c.name;
    }
    EXPECT_EQ(quorvel::help::ReadRegularFile((help_ / "none").string(), 4, true).error, ENOENT);
    EXPECT_EQ(quorvel::help::ReadRegularFile((help_ / "four.txt").string(), 3, true).status,
              FileBytes::TooLarge);
    Write(help_ / "empty", "");
    const FileBytes empty = quorvel::help::ReadRegularFile((help_ / "empty").string(), 4, true);
    EXPECT_EQ(empty.status, FileBytes::Ok);
    EXPECT_EQ(empty.bytes, "");
}

}  // namespace
