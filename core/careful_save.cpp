#include "careful_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace quorvel {
namespace {

// A file descriptor that is closed when it goes out of scope.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

    // Closes now: 0 or errno, since a full disk may only show at close.
    int Close() { return ::close(release()) == 0 ? 0 : errno; }

private:
    int fd_;
};

// As many links as the kernel itself follows in one name.
constexpr int kMaxLinks = 40;

int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

int Write(int fd, const std::string& text, const BlockWriter& writer) {
    return writer ? writer(fd, text.data(), text.size()) : WriteAll(fd, text.data(), text.size());
}

int Flush(int fd, const CarefulSaveOptions& options) {
    if (options.flush) return options.flush(fd);
    return ::fsync(fd) == 0 ? 0 : errno;
}

int ReadLink(int dir, const std::string& name, std::string& target) {
    for (std::size_t size = 256;; size *= 2) {
        target.resize(size);
        const ssize_t n = ::readlinkat(dir, name.c_str(), target.data(), size);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) < size) {
            target.resize(static_cast<std::size_t>(n));
            return 0;
        }
    }
}

// Where the file really is: its folder, open, and its name in that folder.
// Every step goes from an open folder, so a current directory too deep to
// name in one piece works as well as any.
struct Place {
    Fd dir;
    std::string name;
};

// Follows symbolic links as open(2) would, also to a target that does not
// exist yet (a plain open would create it there).
int Resolve(const std::string& name, Place& place) {
    Fd dir(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return errno;
    std::string leaf = name;
    for (int links = 0;; ++links) {
        struct stat st = {};
        if (::fstatat(dir.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno == ENOENT) break;
            return errno;
        }
        if (!S_ISLNK(st.st_mode)) break;
        if (links == kMaxLinks) return ELOOP;
        std::string target;
        if (const int err = ReadLink(dir.get(), leaf, target)) return err;
        const std::size_t slash = target.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        leaf = slash == std::string::npos ? target : target.substr(slash + 1);
        // A link to a folder ("dir/", "..") names no file to write.
        if (leaf.empty() || leaf == "." || leaf == "..") return EISDIR;
        // Relative to the link's own folder; an absolute target ignores it.
        Fd next(::openat(dir.get(), folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!next) return errno;
        dir = std::move(next);
    }
    place.dir = std::move(dir);
    place.name = std::move(leaf);
    return 0;
}

std::string RandomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTemporarySuffixLength];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet (early boot): the name only has to differ from
        // those of other saves running now, which the pid and the clock do.
        unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761UL ^
                             static_cast<unsigned long>(::clock());
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(seed >>= 3);
    }
    std::string suffix;
    for (const unsigned char b : bytes) suffix += kChars[b % (sizeof kChars - 1)];
    return suffix;
}

bool IsOurTemporaryName(const char* entry, const std::string& prefix) {
    const std::size_t length = std::strlen(entry);
    if (length != prefix.size() + kTemporarySuffixLength ||
        prefix.compare(0, prefix.size(), entry, prefix.size()) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

// A save holds a lock on its temporary file from the moment it makes it
// until the file is renamed into place or discarded. The lock goes with the
// process, so a named temporary file that nobody holds locked is what a
// killed save left behind, and it is removed here. A save that is still
// running, in this process or another, keeps its file: it only uses a file
// once it holds the lock and the name is still that file's (Claim), and
// here a file is only removed under its lock. The sweep is bounded, so a
// folder full of names of that shape cannot make a save slow.
void RemoveStaleTemporaries(const Place& place) {
    Fd listed(::openat(place.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listed) return;  // a folder we may not read: nothing of ours can be found
    DIR* folder = ::fdopendir(listed.get());
    if (!folder) return;
    listed.release();
    const std::string prefix = TemporaryPrefix(place.name);
    int entries = 0, temporaries = 0;
    while (entries++ < kMaxSweptEntries && temporaries < kMaxSweptTemporaries) {
        const dirent* entry = ::readdir(folder);
        if (!entry) break;
        if (!IsOurTemporaryName(entry->d_name, prefix)) continue;
        ++temporaries;
        Fd file(::openat(::dirfd(folder), entry->d_name,
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // A save copies the old file's bits, which may allow writing only.
        if (!file)
            file = Fd(::openat(::dirfd(folder), entry->d_name,
                               O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat locked = {}, named = {};
        if (!file || ::fstat(file.get(), &locked) != 0 || !S_ISREG(locked.st_mode)) continue;
        if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
        // Only if the name still is the file we locked: its save may have
        // renamed it into place and another taken the name meanwhile.
        if (::fstatat(::dirfd(folder), entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == locked.st_dev && named.st_ino == locked.st_ino)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

// The new text before it takes the file's place.
class Temporary {
public:
    Temporary(const Place& place, const CarefulSaveOptions& options)
        : place_(place), options_(options) {}
    ~Temporary() {
        if (!name_.empty()) ::unlinkat(place_.dir.get(), name_.c_str(), 0);
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_.get(); }

    // An unnamed file where the file system has them: until it is linked
    // into the folder it has no name, and a killed save leaves nothing. The
    // name in /proc links it without the privilege that linking the
    // descriptor itself needs; without /proc, a named file serves.
    int Make(mode_t mode) {
        if (options_.unnamedTemporary && ::access("/proc/self/fd", X_OK) == 0) {
            fd_ = Fd(::openat(place_.dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
            if (fd_) {
                Claim();
                return 0;
            }
            // Old kernels take O_TMPFILE for O_DIRECTORY; some file systems
            // have no unnamed files.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
        }
        for (int tries = 0; tries < 100; ++tries) {
            std::string name = TemporaryPrefix(place_.name) + RandomSuffix();
            fd_ = Fd(::openat(place_.dir.get(), name.c_str(),
                              O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode));
            if (!fd_) {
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
            fd_ = Fd();
        }
        return EEXIST;
    }

    // Puts the file in place under the file's name: a new file (`replace`
    // false) by linking it, which cannot overwrite one that appeared
    // meanwhile; an old file by renaming over it, which nobody sees half-done.
    int Publish(bool replace) {
        const int err = PutInPlace(replace);
        // The new name is on the disk only once the folder is; the file
        // itself already is, so this can only make the save surer, and its
        // failure is no failure of the save.
        Fd folder(err == 0 ? ::openat(place_.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                           : -1);
        if (folder) Flush(folder.get(), options_);
        return err;
    }

private:
    int PutInPlace(bool replace) {
        if (name_.empty()) {
            if (!replace) {
                const int err = LinkUnnamedAs(place_.name);
                if (err != EEXIST) return err;
            }
            // An unnamed file cannot be renamed: it takes a name of its own
            // first, for a moment, under the lock that marks it as live.
            for (int tries = 0;; ++tries) {
                std::string name = TemporaryPrefix(place_.name) + RandomSuffix();
                const int err = LinkUnnamedAs(name);
                if (err == 0) {
                    name_ = std::move(name);
                    break;
                }
                if (err != EEXIST || tries == 100) return err;
            }
        }
        if (::renameat(place_.dir.get(), name_.c_str(), place_.dir.get(), place_.name.c_str()) != 0)
            return errno;
        name_.clear();
        return 0;
    }

    // An unnamed file is nobody else's to lock.
    void Claim() { ::flock(fd_.get(), LOCK_EX | LOCK_NB); }

    // A named file is this save's once it holds the lock and the name is
    // still the file: a sweep locks before it removes. Where no lock can be
    // had at all (some network file systems), the file serves unlocked.
    bool ClaimNamed(const std::string& name) {
        if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return false;
        struct stat mine = {}, named = {};
        return ::fstat(fd_.get(), &mine) == 0 &&
               ::fstatat(place_.dir.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
               mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
    }

    int LinkUnnamedAs(const std::string& name) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        return ::linkat(AT_FDCWD, self.c_str(), place_.dir.get(), name.c_str(),
                        AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    }

    const Place& place_;
    const CarefulSaveOptions& options_;
    Fd fd_;
    std::string name_;  // empty while the file has no name of its own
};

int FillAndFlush(int fd, const std::string& text, const BlockWriter& writer,
                 const CarefulSaveOptions& options) {
    if (const int err = Write(fd, text, writer)) return err;
    // A full disk may only show here.
    return Flush(fd, options);
}

// Extended attributes, access control lists among them, go over one by
// one; false when one cannot be read or given.
bool CopyAttributes(int from, int to) {
    std::string names(256, '\0');
    ssize_t n;
    while ((n = ::flistxattr(from, names.data(), names.size())) < 0 && errno == ERANGE)
        names.resize(names.size() * 2);
    if (n < 0) return errno == ENOTSUP;  // a file system without them has none to lose
    std::string value;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n);
         i += std::strlen(names.c_str() + i) + 1) {
        const char* name = names.c_str() + i;
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0) return false;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

// The new file takes the old one's permission bits, owner, group and
// extended attributes, or the save must not replace it: false when one of
// them cannot be given.
bool TakeOwnerAndMode(int fd, int oldFd, const struct stat& old) {
    struct stat now = {};
    if (::fstat(fd, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner: changing it clears the set-id bits. After the
    // attributes: an access list sets the group bits.
    return CopyAttributes(oldFd, fd) && ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The one file that every name and every holder of it shares is written
// over: nothing can be swapped in beside it. Not atomic, so room is claimed
// first and each step is checked.
int WriteInPlace(Fd file, const std::string& text, const BlockWriter& writer,
                 const CarefulSaveOptions& options) {
    if (!text.empty() &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    int err = Write(file.get(), text, writer);
    if (err == 0 && ::ftruncate(file.get(), static_cast<off_t>(text.size())) != 0) err = errno;
    if (err == 0) err = Flush(file.get(), options);
    const int closed = file.Close();
    return err != 0 ? err : closed;
}

int SaveNewFile(const Place& place, const std::string& text, const BlockWriter& writer,
                const CarefulSaveOptions& options) {
    Temporary temp(place, options);
    // 0666 as a plain create would ask, so the umask and the folder's
    // default permissions apply as they would to it.
    if (const int err = temp.Make(0666)) return err;
    if (const int err = FillAndFlush(temp.fd(), text, writer, options)) return err;
    return temp.Publish(false);
}

bool IsRegularOrAbsent(const Place& place) {
    struct stat seen = {};
    if (::fstatat(place.dir.get(), place.name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
        return true;  // the open says why
    return S_ISREG(seen.st_mode) || S_ISDIR(seen.st_mode);
}

}  // namespace

std::string TemporaryPrefix(const std::string& name) { return "." + name + ".saving-"; }

int SaveFileCarefully(const std::string& name, const std::string& text, const BlockWriter& writer,
                      const CarefulSaveOptions& options) {
    Place place;
    if (const int err = Resolve(name, place)) return err;
    RemoveStaleTemporaries(place);

    // A pipe, a device or a socket is refused before it is opened: opening
    // one may wait, or do what the device does on an open. (A folder is
    // left to the open, which says "Is a directory".)
    if (!IsRegularOrAbsent(place)) return kNotARegularFile;
    // Whether the file may be written at all is what a plain open for
    // writing says, without emptying it: permission bits, ownership, access
    // lists, a read-only file system, a running program, a directory. It
    // never waits: a lease another program holds on the file would keep it
    // waiting until the lease is broken, so the file is reported busy.
    Fd old(::openat(place.dir.get(), place.name.c_str(),
                    O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (!old) {
        if (errno == ENOENT) return SaveNewFile(place, text, writer, options);
        if (errno == EWOULDBLOCK) return EBUSY;
        // Swapped for a pipe that nobody reads since it was looked at.
        if (errno == ENXIO) return kNotARegularFile;
        return errno;
    }
    struct stat st = {};
    if (::fstat(old.get(), &st) != 0) return errno;
    // Swapped since it was looked at, for a pipe that someone reads, say.
    if (!S_ISREG(st.st_mode)) return kNotARegularFile;
    // A second hard link would keep the old text under its other name.
    if (st.st_nlink > 1) return WriteInPlace(std::move(old), text, writer, options);

    Temporary temp(place, options);
    // The file's bits are not given to the new one until it is ours alone.
    const int made = temp.Make(0600);
    // A folder we may not write, where the file itself may be written: a
    // plain open would write it, and so do we.
    if (made == EACCES || made == EPERM) return WriteInPlace(std::move(old), text, writer, options);
    if (made != 0) return made;
    // Replacing someone else's file would make it ours, and a file with an
    // access list one that others may no longer read.
    if (!TakeOwnerAndMode(temp.fd(), old.get(), st))
        return WriteInPlace(std::move(old), text, writer, options);
    if (const int err = FillAndFlush(temp.fd(), text, writer, options)) return err;
    return temp.Publish(true);
}

}  // namespace quorvel
