#include "temporary_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "file_writing.h"
#include "temporary_name.h"

namespace quorvel {
namespace {

constexpr int kNameTries = 100;

}  // namespace

TemporaryFile::~TemporaryFile() {
    if (!name_.empty()) ::unlinkat(place_.folder.Number(), name_.c_str(), 0);
}

// An unnamed file where the file system has them: until it is linked into
// the folder it has no name, and a killed save leaves nothing. The name in
// /proc links it without the privilege that linking the descriptor itself
// needs; without /proc, a named file serves.
int TemporaryFile::Make(mode_t mode) {
    const int folder = place_.folder.Number();
    if (options_.unnamedTemporary && ::access("/proc/self/fd", X_OK) == 0) {
        file_ = FileDescriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
        if (file_) {
            // An unnamed file is nobody else's to lock.
            ::flock(file_.Number(), LOCK_EX | LOCK_NB);
            return 0;
        }
        // Old kernels take O_TMPFILE for O_DIRECTORY; some file systems
        // have no unnamed files.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    for (int tries = 0; tries < kNameTries; ++tries) {
        std::string name = NewTemporaryName(place_.name);
        file_ = FileDescriptor(::openat(
            folder, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
        if (!file_) {
            if (errno != EEXIST) return errno;
            continue;
        }
        if (ClaimNamed(name)) {
            name_ = std::move(name);
            return 0;
        }
        // Another save's sweep took it for a killed save's between its
        // making and its lock: that sweep removes it; this save makes
        // another.
        file_ = FileDescriptor();
    }
    return EEXIST;
}

int TemporaryFile::Close() {
    FileDescriptor kept(::fcntl(file_.Number(), F_DUPFD_CLOEXEC, 0));
    if (!kept) return errno;
    const int err = CloseFile(file_, options_);
    file_ = std::move(kept);
    return err;
}

int TemporaryFile::Publish(bool replace) {
    const int err = PutInPlace(replace);
    // The new name is on the disk only once the folder is; the file itself
    // already is, so this can only make the save surer, and its failure is
    // no failure of the save.
    FileDescriptor folder(
        err == 0 ? ::openat(place_.folder.Number(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
    if (folder) FlushFile(folder.Number(), options_);
    return err;
}

int TemporaryFile::PutInPlace(bool replace) {
    const int folder = place_.folder.Number();
    if (name_.empty()) {
        if (!replace) {
            const int err = LinkUnnamedAs(place_.name);
            if (err != EEXIST) return err;
        }
        // An unnamed file cannot be renamed: it takes a name of its own
        // first, for a moment, under the lock that marks it as live.
        for (int tries = 0;; ++tries) {
            std::string name = NewTemporaryName(place_.name);
            const int err = LinkUnnamedAs(name);
            if (err == 0) {
                name_ = std::move(name);
                break;
            }
            if (err != EEXIST || tries == kNameTries) return err;
        }
    }
    if (::renameat(folder, name_.c_str(), folder, place_.name.c_str()) != 0) return errno;
    name_.clear();
    return 0;
}

// A named file is this save's once it holds the lock and the name is still
// the file: a sweep locks before it removes. Where no lock can be had at all
// (some network file systems), the file serves unlocked.
bool TemporaryFile::ClaimNamed(const std::string& name) {
    if (::flock(file_.Number(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
    struct stat mine {
    }, named{};
    return ::fstat(file_.Number(), &mine) == 0 &&
           ::fstatat(place_.folder.Number(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

int TemporaryFile::LinkUnnamedAs(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(file_.Number());
    return ::linkat(AT_FDCWD, self.c_str(), place_.folder.Number(), name.c_str(),
                    AT_SYMLINK_FOLLOW) == 0
               ? 0
               : errno;
}

}  // namespace quorvel
