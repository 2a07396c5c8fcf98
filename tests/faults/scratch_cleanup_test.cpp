// The scratch folder of a save test goes away whatever the test left in it:
// folders without write permission (the scratch folder itself among them,
// as the save cases make it), and a link to a folder outside, which keeps
// its own permissions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "scratch_dir.h"

namespace quorvel {
namespace {

mode_t Mode(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

TEST(ScratchCleanupTest, RemovesReadOnlyFoldersButNoFolderALinkLeadsTo) {
    ScratchDir outside;
    const std::string kept = outside.path() + "/kept";
    ASSERT_EQ(::mkdir(kept.c_str(), 0500), 0) << std::strerror(errno);
    std::string path;
    {
        ScratchDir scratch;
        path = scratch.path();
        ASSERT_EQ(::mkdir("locked", 0755), 0);
        ASSERT_EQ(::mkdir("locked/inner", 0755), 0);
        const int fd = ::open("locked/inner/pelq.hst", O_WRONLY | O_CREAT | O_EXCL, 0444);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        ::close(fd);
        ASSERT_EQ(::symlink(kept.c_str(), "link"), 0);
        ASSERT_EQ(::chmod("locked/inner", 0500), 0);
        ASSERT_EQ(::chmod("locked", 0500), 0);
        ASSERT_EQ(::chmod(".", 0555), 0);
    }
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), -1) << path << " is still there";
    EXPECT_EQ(Mode(kept), 0500u);
    ASSERT_EQ(::chmod(kept.c_str(), 0700), 0);
}

}  // namespace
}  // namespace quorvel
