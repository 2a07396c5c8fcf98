#include "stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temporary_name.h"

namespace quorvel {
namespace {

// The entry, opened without following a link and without waiting. A save
// copies the old file's bits, which may allow writing only.
FileDescriptor OpenEntry(int folder, const char* entry) {
    FileDescriptor file(::openat(folder, entry, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file)
        file =
            FileDescriptor(::openat(folder, entry, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    return file;
}

// Removes `entry` if it is a file that nobody holds locked, and only while
// the name still is the file locked: its save may have renamed it into
// place and another taken the name meanwhile.
void RemoveIfStale(int folder, const char* entry) {
    const FileDescriptor file = OpenEntry(folder, entry);
    struct stat locked {
    }, named{};
    if (!file || ::fstat(file.Number(), &locked) != 0 || !S_ISREG(locked.st_mode)) return;
    if (::flock(file.Number(), LOCK_EX | LOCK_NB) != 0) return;
    if (::fstatat(folder, entry, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == locked.st_dev && named.st_ino == locked.st_ino)
        ::unlinkat(folder, entry, 0);
}

}  // namespace

// A save holds a lock on its temporary file from the moment it makes it
// until the file is renamed into place or discarded. The lock goes with the
// process, so a named temporary file that nobody holds locked is what a
// killed save left behind. A save that is still running, in this process or
// another, keeps its file: it only uses a file once it holds the lock and
// the name is still that file's, and here a file is only removed under its
// lock.
void RemoveStaleTemporaries(const FilePlace& place) {
    FileDescriptor listed(::openat(place.folder.Number(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return;  // a folder we may not read: nothing of ours can be found
    DIR* folder = ::fdopendir(listed.Number());
    if (!folder) return;
    listed.HandOver();  // the folder's stream closes it
    const std::string prefix = TemporaryPrefix(place.name);
    int entries = 0, temporaries = 0;
    while (entries++ < kMaxSweptEntries && temporaries < kMaxSweptTemporaries) {
        const dirent* entry = ::readdir(folder);
        if (!entry) break;
        if (!IsTemporaryName(entry->d_name, prefix)) continue;
        ++temporaries;
        RemoveIfStale(::dirfd(folder), entry->d_name);
    }
    ::closedir(folder);
}

}  // namespace quorvel
