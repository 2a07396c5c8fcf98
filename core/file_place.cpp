#include "file_place.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace quorvel {
namespace {

// The text of the link that `link` (opened with O_PATH | O_NOFOLLOW) is,
// read from the descriptor so that it is the link whose owner was checked.
int ReadLink(const FileDescriptor& link, std::string& target) {
    for (std::size_t size = 256;; size *= 2) {
        target.resize(size);
        const ssize_t n = ::readlinkat(link.Number(), "", target.data(), size);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) < size) {
            target.resize(static_cast<std::size_t>(n));
            return 0;
        }
    }
}

// The kernel's rule for links in sticky folders (may_follow_link).
bool MayFollow(const struct stat& link, const struct stat& folder) {
    const mode_t stickyAndOpen = S_ISVTX | S_IWOTH;
    return link.st_uid == ::geteuid() || (folder.st_mode & stickyAndOpen) != stickyAndOpen ||
           link.st_uid == folder.st_uid;
}

// One step: the link `link` in `folder` leads to `name` in the folder that
// `folder` becomes.
int FollowLink(const FileDescriptor& link, FileDescriptor& folder, std::string& name) {
    std::string target;
    if (const int err = ReadLink(link, target)) return err;
    const std::size_t slash = target.rfind('/');
    const std::string path = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A link to a folder ("dir/", "..") names no file to write.
    if (name.empty() || name == "." || name == "..") return EISDIR;
    // Relative to the link's own folder; an absolute target ignores it.
    // The kernel follows any links on the way there itself, under its rules.
    FileDescriptor next(::openat(folder.Number(), path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!next) return errno;
    folder = std::move(next);
    return 0;
}

}  // namespace

int FindFile(const FileDescriptor& start, const std::string& name, FilePlace& place) {
    FileDescriptor folder(::openat(start.Number(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder) return errno;
    std::string leaf = name;
    for (int links = 0;; ++links) {
        FileDescriptor entry(
            ::openat(folder.Number(), leaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!entry) {
            // Not there yet: a plain open would create it here.
            if (errno == ENOENT) break;
            return errno;
        }
        struct stat seen {
        }, around{};
        if (::fstat(entry.Number(), &seen) != 0) return errno;
        if (!S_ISLNK(seen.st_mode)) break;
        if (links == kMaxLinks) return ELOOP;
        if (::fstat(folder.Number(), &around) != 0) return errno;
        if (!MayFollow(seen, around)) return EACCES;
        if (const int err = FollowLink(entry, folder, leaf)) return err;
    }
    place.folder = std::move(folder);
    place.name = std::move(leaf);
    return 0;
}

}  // namespace quorvel
