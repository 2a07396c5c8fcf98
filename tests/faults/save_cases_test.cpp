// Saving the history file where "pelq.hst" is not a plain file of the
// player's in a folder of the player's: a link, a file with other
// permissions, other names or another owner, a folder the player may not
// write. Each save writes where a plain open for writing would write, or is
// refused where that open would be refused, and leaves nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <ostream>
#include <string>

#include "history_file.h"
#include "save_scene.h"
#include "scratch_dir.h"
#include "read_whole_file.h"

namespace quorvel {
namespace {

// What an earlier save of three jumps left, and what a save of one jump
// writes: shorter, so that a file written over must also be cut short.
const std::string kOld = "( 3, 1)-( 3, 3)\r\n( 1, 2)-( 3, 2)\r\n( 4, 2)-( 2, 2)\r\n\r\n";
const std::string kRecord = "( 3, 1)-( 3, 3)\r\n";
const std::string kNew = "( 3, 1)-( 3, 3)\r\n\r\n";

enum class Outcome {
    Created,   // a new file where there was none
    Replaced,  // a new file in the old one's place, with its permissions
    InPlace,   // the old file itself holds the new text
    Refused,   // nothing changed, and the message says why
};

struct SaveCase {
    const char* name;
    // Files of another owner, made as root before the player arranges the
    // rest; a case that has them needs a process that runs as root.
    void (*othersFiles)();
    void (*arrange)();  // as the player (or as root where the root saves)
    bool rootSaves;     // the save itself runs as root
    Outcome outcome;
    const char* reason;   // the English reason of a refusal
    const char* target;   // the file that gets the text, or keeps the old one
    const char* removed;  // an entry the save removes, or nullptr
    void (*check)();      // more to check afterwards, or nullptr
};

// Test names in ctest's list say which case, not the bytes of its object.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

void OldFile() { WriteFile("pelq.hst", kOld); }
void OldFileInAnotherFolder() {
    ASSERT_EQ(::mkdir("real", 0755), 0);
    WriteFile("real/real.hst", kOld);
}
void OldFileWithMode(mode_t mode) {
    OldFile();
    ASSERT_EQ(::chmod("pelq.hst", mode), 0);
}
void FolderNotWritable() { ASSERT_EQ(::chmod(".", 0555), 0); }

void ExpectLink(const char* link, const std::string& target) {
    char text[4096] = {};
    ASSERT_GE(::readlink(link, text, sizeof text - 1), 0) << link << " is no longer a link";
    EXPECT_EQ(std::string(text), target);
}

const SaveCase kCases[] = {
    {"NoFileYet", nullptr, [] {}, false, Outcome::Created, nullptr, "pelq.hst", nullptr,
     [] {
         struct stat st {};
         ASSERT_EQ(::stat("pelq.hst", &st), 0);
         EXPECT_EQ(st.st_mode & 07777, 0644u) << "as a plain create under umask 022";
     }},
    {"LinkToAFileInAnotherFolder", nullptr,
     [] {
         OldFileInAnotherFolder();
         ASSERT_EQ(::symlink("real/real.hst", "pelq.hst"), 0);
     },
     false, Outcome::Replaced, nullptr, "real/real.hst", nullptr,
     [] { ExpectLink("pelq.hst", "real/real.hst"); }},
    {"ChainOfLinksEndingInAnAbsoluteOne", nullptr,
     [] {
         OldFileInAnotherFolder();
         ASSERT_EQ(::symlink((Here() + "/real/real.hst").c_str(), "middle"), 0);
         ASSERT_EQ(::symlink("middle", "pelq.hst"), 0);
     },
     false, Outcome::Replaced, nullptr, "real/real.hst", nullptr,
     [] {
         ExpectLink("pelq.hst", "middle");
         ExpectLink("middle", Here() + "/real/real.hst");
     }},
    {"LinkToAFileNotThereYet", nullptr,
     [] {
         ASSERT_EQ(::mkdir("real", 0755), 0);
         ASSERT_EQ(::symlink("real/new.hst", "pelq.hst"), 0);
     },
     false, Outcome::Created, nullptr, "real/new.hst", nullptr,
     [] { ExpectLink("pelq.hst", "real/new.hst"); }},
    // The file is replaced in its own folder, which the player may write.
    {"LinkOutOfAFolderThePlayerMayNotWrite", nullptr,
     [] {
         OldFileInAnotherFolder();
         ASSERT_EQ(::symlink("real/real.hst", "pelq.hst"), 0);
         FolderNotWritable();
     },
     false, Outcome::Replaced, nullptr, "real/real.hst", nullptr,
     [] { ExpectLink("pelq.hst", "real/real.hst"); }},
    {"LinkToAFolder", nullptr,
     [] {
         ASSERT_EQ(::mkdir("real", 0755), 0);
         ASSERT_EQ(::symlink("real/", "pelq.hst"), 0);
     },
     false, Outcome::Refused, "Is a directory", nullptr, nullptr, nullptr},
    {"LinkToItself", nullptr, [] { ASSERT_EQ(::symlink("pelq.hst", "pelq.hst"), 0); }, false,
     Outcome::Refused, "Too many levels of symbolic links", nullptr, nullptr, nullptr},
    {"FileOnlyThePlayerMayRead", nullptr, [] { OldFileWithMode(0600); }, false, Outcome::Replaced,
     nullptr, "pelq.hst", nullptr, nullptr},
    {"RootSavesAnotherUsersFile",
     [] {
         OldFileWithMode(0640);
         ASSERT_EQ(::chown("pelq.hst", Player::kNobody, Player::kNoGroup), 0);
     },
     [] {}, true, Outcome::Replaced, nullptr, "pelq.hst", nullptr, nullptr},
    {"FileWithASecondHardLink", nullptr,
     [] {
         OldFile();
         ASSERT_EQ(::link("pelq.hst", "other.hst"), 0);
     },
     false, Outcome::InPlace, nullptr, "pelq.hst", nullptr,
     [] { EXPECT_EQ(ReadWholeFile("other.hst"), kNew) << "the other name sees the new record"; }},
    {"ReadOnlyFileInThePlayersFolder", nullptr, [] { OldFileWithMode(0444); }, false,
     Outcome::Refused, "Permission denied", "pelq.hst", nullptr, nullptr},
    {"WritableFileInAFolderThatIsNot", nullptr,
     [] {
         OldFile();
         FolderNotWritable();
     },
     false, Outcome::InPlace, nullptr, "pelq.hst", nullptr, nullptr},
    {"NoFileInAFolderThatIsNotWritable", nullptr, FolderNotWritable, false, Outcome::Refused,
     "Permission denied", nullptr, nullptr, nullptr},
    {"SomeoneElsesFileThePlayerMayNotWrite", [] { OldFileWithMode(0600); }, [] {}, false,
     Outcome::Refused, "Permission denied", "pelq.hst", nullptr, nullptr},
    // Replacing it would make it the player's.
    {"SomeoneElsesFileThePlayerMayWrite", [] { OldFileWithMode(0666); }, [] {}, false,
     Outcome::InPlace, nullptr, "pelq.hst", nullptr, nullptr},
    {"FileWithAnExtendedAttribute", nullptr,
     [] {
         OldFile();
         if (::setxattr("pelq.hst", "user.origin", "kept", 4, 0) != 0)
             GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
     },
     false, Outcome::Replaced, nullptr, "pelq.hst", nullptr,
     [] {
         char value[16] = {};
         EXPECT_EQ(::getxattr("pelq.hst", "user.origin", value, sizeof value), 4);
         EXPECT_STREQ(value, "kept");
     }},
    // A plain open would wait for a reader for ever.
    {"PipeThatNobodyReads", nullptr, [] { ASSERT_EQ(::mkfifo("pelq.hst", 0644), 0); }, false,
     Outcome::Refused, "No such device or address", nullptr, nullptr, nullptr},
    {"NameTakenByAFolder", nullptr,
     [] {
         ASSERT_EQ(::mkdir("pelq.hst", 0755), 0);
         WriteFile("pelq.hst/keep", kOld);
     },
     false, Outcome::Refused, "Is a directory", "pelq.hst/keep", nullptr, nullptr},
    // Only a name of exactly the temporary files' shape is taken for one.
    {"TemporaryFileOfAKilledSave", nullptr,
     [] {
         OldFile();
         WriteFile(".pelq.hst.saving-Ab3dE9", "( 3, 1)-(");
         WriteFile(".pelq.hst.saving-Ab3dE", "not ours");
         WriteFile(".pelq.hst.saving-Ab3dE9x", "not ours");
         WriteFile(".pelq.hst.saving-Ab3d-9", "not ours");
         WriteFile(".real.hst.saving-Ab3dE9", "not ours");
     },
     false, Outcome::Replaced, nullptr, "pelq.hst", ".pelq.hst.saving-Ab3dE9 f", nullptr},
};

struct FileState {
    bool exists = false;
    struct stat st {};
    std::string bytes;
};

FileState StateOf(const char* name) {
    FileState s;
    if (!name) return s;
    s.exists = ::stat(name, &s.st) == 0;
    s.bytes = ReadWholeFile(name);
    return s;
}

class SaveCaseTest : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override { umask_ = ::umask(022); }
    void TearDown() override { ::umask(umask_); }

    ScratchDir scratch_;
    mode_t umask_ = 0;
};

TEST_P(SaveCaseTest, WritesWhereAPlainOpenWouldAndLeavesNothingElse) {
    const SaveCase& c = GetParam();
    if ((c.othersFiles || c.rootSaves) && !Player::ProcessIsRoot())
        GTEST_SKIP() << "files of another owner need a process running as root";
    ASSERT_TRUE(Player::OwnCurrentFolder()) << std::strerror(errno);
    if (c.othersFiles) c.othersFiles();
    if (HasFatalFailure()) return;

    std::set<std::string> tree;
    FileState before;
    SaveResult r;
    {
        // Arranged by whoever saves, so that the player's files are the player's.
        std::unique_ptr<Player> player = c.rootSaves ? nullptr : std::make_unique<Player>();
        ASSERT_TRUE(!player || player->ok()) << std::strerror(errno);
        c.arrange();
        if (IsSkipped() || HasFatalFailure()) return;
        tree = TreeHere();
        before = StateOf(c.target);
        r = SaveHistoryFile(kRecord);
    }

    if (c.removed) tree.erase(c.removed);
    if (c.outcome == Outcome::Created) tree.insert(std::string(c.target) + " f");
    EXPECT_EQ(TreeHere(), tree) << "nothing left behind, nothing removed";

    const FileState after = StateOf(c.target);
    if (c.outcome == Outcome::Refused) {
        EXPECT_FALSE(r.saved);
        EXPECT_EQ(r.message, Here() + "/PELQ.HSTを保存できませんでした。\n" + c.reason);
        if (c.target) {
            EXPECT_EQ(after.bytes, kOld);
            EXPECT_EQ(after.st.st_ino, before.st.st_ino);
            EXPECT_EQ(after.st.st_mode, before.st.st_mode);
            EXPECT_EQ(after.st.st_uid, before.st.st_uid);
        }
    } else {
        EXPECT_TRUE(r.saved) << r.message;
        EXPECT_EQ(r.message, Here() + "/PELQ.HSTに保存しました");
        EXPECT_EQ(after.bytes, kNew);
    }
    if (c.outcome == Outcome::Replaced || c.outcome == Outcome::InPlace) {
        ASSERT_TRUE(before.exists);
        if (c.outcome == Outcome::Replaced)
            EXPECT_NE(after.st.st_ino, before.st.st_ino) << "replaced whole, not written over";
        else
            EXPECT_EQ(after.st.st_ino, before.st.st_ino) << "written in place, not replaced";
        EXPECT_EQ(after.st.st_mode, before.st.st_mode) << "permissions kept";
        EXPECT_EQ(after.st.st_uid, before.st.st_uid) << "owner kept";
        EXPECT_EQ(after.st.st_gid, before.st.st_gid) << "group kept";
        EXPECT_EQ(after.st.st_nlink, before.st.st_nlink);
    }
    if (c.check) c.check();
}

INSTANTIATE_TEST_SUITE_P(Files, SaveCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace quorvel
