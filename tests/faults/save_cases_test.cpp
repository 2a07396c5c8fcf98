// Saving the history file where "pelq.hst" is not a plain file of the
// player's in a folder of the player's: a link, a file with other
// permissions, other names or another owner, a folder the player may not
// write. Each save writes where a plain open for writing by the user running
// it would write, or is refused where that open would be refused, and
// leaves nothing behind. A pipe, a device or a socket is refused, a file
// someone holds a lease on is busy, and no save waits; the temporary files
// of killed saves are removed, a bounded number at a time, and never one a
// running save holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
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
    // Without `removed`: how many files of the temporaries' shape it removes.
    int sweptTemporaries = 0;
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

// What a case keeps open while the save runs (a pipe's reader, a socket, a
// lease), closed by CloseHeld afterwards.
int held = -1;
void CloseHeld() {
    if (held >= 0) ::close(held);
    held = -1;
}

// Names of the temporaries' shape that nobody holds, as many killed saves
// would leave them: more than one save looks at.
void TemporariesOfKilledSaves(int count) {
    OldFile();
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, ".pelq.hst.saving-%06d", i);
        WriteFile(name, "");
    }
}

// Links 1 to `count`, each to the one before it, the first to
// real/real.hst, and "pelq.hst" the last of them.
void ChainOfLinks(int count) {
    OldFileInAnotherFolder();
    std::string before = "real/real.hst";
    for (int i = 1; i <= count; ++i) {
        const std::string link = i == count ? "pelq.hst" : "link" + std::to_string(i);
        ASSERT_EQ(::symlink(before.c_str(), link.c_str()), 0);
        before = link;
    }
}

// The current folder as /tmp is: root's, everyone may write it, sticky.
void StickyFolderOfRoot() {
    ASSERT_EQ(::chown(".", 0, 0), 0);
    ASSERT_EQ(::chmod(".", 01777), 0);
}

// What /proc/self/comm said before the save.
std::string processNameBefore;

void ExpectLink(const char* link, const std::string& target) {
    char text[4096] = {};
    ASSERT_GE(::readlink(link, text, sizeof text - 1), 0) << link << " is no longer a link";
    EXPECT_EQ(std::string(text), target);
}

const SaveCase kCases[] = {
    {"NoFileYet", nullptr, [] {}, false, Outcome::Created, nullptr, "pelq.hst", nullptr,
     [] {
         struct stat st = {};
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
    {"ReadOnlyFileInAFolderThatIsNot", nullptr,
     [] {
         OldFileWithMode(0444);
         FolderNotWritable();
     },
     false, Outcome::Refused, "Permission denied", "pelq.hst", nullptr, nullptr},
    // A plain open would wait for a reader for ever.
    {"PipeThatNobodyReads", nullptr, [] { ASSERT_EQ(::mkfifo("pelq.hst", 0644), 0); }, false,
     Outcome::Refused, "Not a regular file", nullptr, nullptr, nullptr},
    // Written to, it would hang once the reader stops reading.
    {"PipeThatSomeoneReads", nullptr,
     [] {
         ASSERT_EQ(::mkfifo("pelq.hst", 0644), 0);
         held = ::open("pelq.hst", O_RDONLY | O_NONBLOCK);
         ASSERT_GE(held, 0);
     },
     false, Outcome::Refused, "Not a regular file", nullptr, nullptr, CloseHeld},
    {"LinkToADevice", nullptr, [] { ASSERT_EQ(::symlink("/dev/null", "pelq.hst"), 0); }, false,
     Outcome::Refused, "Not a regular file", nullptr, nullptr, nullptr},
    {"Socket", nullptr,
     [] {
         held = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, "pelq.hst");
         ASSERT_EQ(::bind(held, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
     },
     false, Outcome::Refused, "Not a regular file", nullptr, nullptr, CloseHeld},
    // The open would wait until the system breaks the lease (45 s).
    {"FileWithAReadLease", nullptr,
     [] {
         OldFile();
         // The lease's holder is told of the break by a signal that would
         // end this process.
         std::signal(SIGIO, SIG_IGN);
         held = ::open("pelq.hst", O_RDONLY);
         if (::fcntl(held, F_SETLEASE, F_RDLCK) != 0)
             GTEST_SKIP() << "no lease can be taken here: " << std::strerror(errno);
     },
     false, Outcome::Refused, "Device or resource busy", "pelq.hst", nullptr, CloseHeld},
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
    // A save that is still running holds its file locked.
    {"TemporaryFileOfASaveStillRunning", nullptr,
     [] {
         OldFile();
         WriteFile(".pelq.hst.saving-Ab3dE9", "( 3, 1)-(");
         held = ::open(".pelq.hst.saving-Ab3dE9", O_RDONLY);
         ASSERT_EQ(::flock(held, LOCK_EX), 0);
     },
     false, Outcome::Replaced, nullptr, "pelq.hst", nullptr, CloseHeld},
    // A save opens no more than 16 of them.
    {"TwelveThousandTemporariesOfKilledSaves", nullptr, [] { TemporariesOfKilledSaves(12000); },
     false, Outcome::Replaced, nullptr, "pelq.hst", nullptr, nullptr, 16},
    // The kernel follows 40 links in one name and refuses the 41st.
    {"ChainOfFortyLinks", nullptr, [] { ChainOfLinks(40); }, false, Outcome::Replaced, nullptr,
     "real/real.hst", nullptr, nullptr},
    {"ChainOfFortyFiveLinks", nullptr, [] { ChainOfLinks(45); }, false, Outcome::Refused,
     "Too many levels of symbolic links", "real/real.hst", nullptr, nullptr},
    // Saved with the bits a game of the group may use the folder by.
    {"FileWithSetGroupIdAndStickyBits", nullptr, [] { OldFileWithMode(03644); }, false,
     Outcome::Replaced, nullptr, "pelq.hst", nullptr, nullptr},
    // Written to, it would rename this process.
    {"LinkToAFileTheKernelMakesUp", nullptr,
     [] {
         processNameBefore = ReadWholeFile("/proc/self/comm");
         ASSERT_EQ(::symlink("/proc/self/comm", "pelq.hst"), 0);
     },
     false, Outcome::Refused, "Not a regular file", nullptr, nullptr,
     [] {
         EXPECT_EQ(ReadWholeFile("/proc/self/comm"), processNameBefore) << "the process's name";
     }},
    {"LinkToANewFileInAKernelFolder", nullptr,
     [] { ASSERT_EQ(::symlink("/proc/self/pelq.hst", "pelq.hst"), 0); }, false, Outcome::Refused,
     "Not a regular file", nullptr, nullptr, nullptr},
    {"LinkToASystemSetting", nullptr,
     [] {
         if (::access("/sys/kernel/uevent_seqnum", F_OK) != 0)
             GTEST_SKIP() << "no /sys here: " << std::strerror(errno);
         ASSERT_EQ(::symlink("/sys/kernel/uevent_seqnum", "pelq.hst"), 0);
     },
     false, Outcome::Refused, "Not a regular file", nullptr, nullptr, nullptr},
    // The kernel's protection of sticky folders, on here or not: root's save
    // does not follow a link another user left in a folder everyone may
    // write, to a file only root may write.
    {"LinkOfAnotherUserInAStickyFolder",
     [] {
         StickyFolderOfRoot();
         WriteFile("secret", kOld);
         ASSERT_EQ(::chmod("secret", 0600), 0);
         ASSERT_EQ(::symlink("secret", "pelq.hst"), 0);
         ASSERT_EQ(::lchown("pelq.hst", Player::kNobody, Player::kNoGroup), 0);
     },
     [] {}, true, Outcome::Refused, "Permission denied", "secret", nullptr,
     [] { ExpectLink("pelq.hst", "secret"); }},
    // The player's own link there is followed, and so is the folder owner's.
    {"PlayersOwnLinkInAStickyFolder", StickyFolderOfRoot,
     [] {
         OldFileInAnotherFolder();
         ASSERT_EQ(::symlink("real/real.hst", "pelq.hst"), 0);
     },
     false, Outcome::Replaced, nullptr, "real/real.hst", nullptr, nullptr},
    {"FolderOwnersLinkInAStickyFolder",
     [] {
         StickyFolderOfRoot();
         ASSERT_EQ(::symlink("real/real.hst", "pelq.hst"), 0);
     },
     OldFileInAnotherFolder, false, Outcome::Replaced, nullptr, "real/real.hst", nullptr, nullptr},
};

struct FileState {
    bool exists = false;
    struct stat st = {};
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
    std::chrono::steady_clock::duration took{};
    {
        // Arranged by whoever saves, so that the player's files are the player's.
        std::unique_ptr<Player> player = c.rootSaves ? nullptr : std::make_unique<Player>();
        ASSERT_TRUE(!player || player->ok()) << std::strerror(errno);
        c.arrange();
        if (IsSkipped() || HasFatalFailure()) return;
        tree = TreeHere();
        before = StateOf(c.target);
        const auto start = std::chrono::steady_clock::now();
        r = SaveHistoryFile(kRecord);
        took = std::chrono::steady_clock::now() - start;
    }

    if (c.removed) tree.erase(c.removed);
    if (c.outcome == Outcome::Created) tree.insert(std::string(c.target) + " f");
    std::set<std::string> now = TreeHere(), swept;
    std::set_difference(tree.begin(), tree.end(), now.begin(), now.end(),
                        std::inserter(swept, swept.end()));
    EXPECT_EQ(int(swept.size()), c.sweptTemporaries) << "temporaries removed";
    for (const std::string& entry : swept) {
        EXPECT_EQ(entry.rfind(".pelq.hst.saving-", 0), 0u) << entry;
        tree.erase(entry);
    }
    EXPECT_EQ(now, tree) << "nothing left behind, nothing removed";
    // Nothing a save meets may keep it waiting.
    EXPECT_LT(took, std::chrono::seconds(1));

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
