#include "help_file_access.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>

#include "kernel_files.h"

namespace quorvel::help {

namespace {

FileBytes Status(FileBytes::Status status, int error = 0) {
    FileBytes result;
    result.status = status;
    result.error = error;
    return result;
}

// Reads `fd` if it is the regular file `expected` (as the descriptor that
// named it saw it) and not one the kernel makes up.
FileBytes ReadOpened(const FileDescriptor& fd, const struct stat& expected, std::int64_t maxBytes) {
    struct stat info {};
    if (::fstat(fd.Number(), &info) != 0) return Status(FileBytes::CannotRead, errno);
    if (!S_ISREG(info.st_mode) || info.st_dev != expected.st_dev ||
        info.st_ino != expected.st_ino || IsMadeUpByTheKernel(fd.Number()))
        return Status(FileBytes::NotRegular);
    if (info.st_size > maxBytes) return Status(FileBytes::TooLarge);

    FileBytes result;
    // One byte past the limit: the file may have grown since it was sized.
    result.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == result.bytes.size()) {
            if (static_cast<std::int64_t>(got) > maxBytes) return Status(FileBytes::TooLarge);
            result.bytes.resize(
                std::min<std::size_t>(got * 2 + 1, static_cast<std::size_t>(maxBytes) + 1));
        }
        const ssize_t n = ::read(fd.Number(), &result.bytes[got], result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Status(FileBytes::CannotRead, errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (static_cast<std::int64_t>(got) > maxBytes) return Status(FileBytes::TooLarge);
    result.bytes.resize(got);
    result.status = FileBytes::Ok;
    return result;
}

FileBytes OpenFailed(int error) {
    // A link where none may be followed, or a file where a folder should
    // be, is no picture.
    if (error == ELOOP || error == EXDEV || error == ENOTDIR) return Status(FileBytes::NotRegular);
    return Status(FileBytes::CannotOpen, error);
}

// O_NONBLOCK: opening a pipe with no writer would otherwise wait for one.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
// Naming a file opens nothing: a device's driver never sees it, a pipe's
// writer is never let go.
constexpr int kNameFlags = O_PATH | O_CLOEXEC;

// `open(flags)` opens the file to read, as named; it is first opened only
// to name it (O_PATH), and opened to read only once that showed a regular
// file: through the descriptor that named it, where /proc gives the way,
// else by its name again, when it must still be the file that was named.
template <typename Open>
FileBytes ReadIfRegular(const Open& open, std::int64_t maxBytes) {
    const FileDescriptor named(open(kNameFlags));
    if (!named) return OpenFailed(errno);
    struct stat info {};
    if (::fstat(named.Number(), &info) != 0) return Status(FileBytes::CannotRead, errno);
    if (!S_ISREG(info.st_mode)) return Status(FileBytes::NotRegular);
    const std::string again = "/proc/self/fd/" + std::to_string(named.Number());
    FileDescriptor fd(::open(again.c_str(), kReadFlags));
    if (!fd && errno == ENOENT) fd = FileDescriptor(open(kReadFlags));
    if (!fd) return OpenFailed(errno);
    return ReadOpened(fd, info, maxBytes);
}

int OpenBeneathByKernel(int folder, const std::string& name, int flags) {
    struct open_how how {};
    how.flags = static_cast<std::uint64_t>(flags | O_NOFOLLOW);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, folder, name.c_str(), &how, sizeof how));
}

// Each folder on the way is opened from the one before it, none through a
// link, and every step goes down: "..", "." and "" are refused here too.
int OpenBeneathFolderByFolder(int folder, const std::string& name, int flags) {
    const auto goesDown = [](const std::string& step) {
        return !step.empty() && step != "." && step != "..";
    };
    FileDescriptor at(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!at) return -1;
    std::size_t start = 0;
    for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos;
         start = slash + 1) {
        const std::string step = name.substr(start, slash - start);
        if (!goesDown(step)) {
            errno = EXDEV;
            return -1;
        }
        const int next =
            ::openat(at.Number(), step.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return -1;
        at = FileDescriptor(next);
    }
    if (!goesDown(name.substr(start))) {
        errno = EXDEV;
        return -1;
    }
    return ::openat(at.Number(), name.c_str() + start, flags | O_NOFOLLOW);
}

}  // namespace

FileBytes ReadRegularFile(const std::string& path, std::int64_t maxBytes, bool followLinks) {
    // A link named with O_PATH and O_NOFOLLOW is the link itself: no
    // regular file.
    const int nofollow = followLinks ? 0 : O_NOFOLLOW;
    return ReadIfRegular([&](int flags) { return ::open(path.c_str(), flags | nofollow); },
                         maxBytes);
}

HelpFolder::HelpFolder(const std::string& path)
    : folder_(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

FileBytes ReadPictureBeneath(int folder, const std::string& name, std::int64_t maxBytes,
                             Walk walk) {
    if (name.empty() || name != PictureInFolder(name)) return Status(FileBytes::NotRegular);
    return WalkBeneath(folder, name, maxBytes, walk);
}

FileBytes WalkBeneath(int folder, const std::string& name, std::int64_t maxBytes, Walk walk) {
    return ReadIfRegular(
        [&](int flags) {
            return walk == Walk::Kernel ? OpenBeneathByKernel(folder, name, flags)
                                        : OpenBeneathFolderByFolder(folder, name, flags);
        },
        maxBytes);
}

FileBytes OpenPicture(int folder, const std::string& name, std::int64_t maxBytes) {
    // Found out on the first picture: the kernel has the call or it has not.
    static std::atomic<bool> kernelWalks{true};
    if (kernelWalks) {
        FileBytes got = ReadPictureBeneath(folder, name, maxBytes, Walk::Kernel);
        if (got.status != FileBytes::CannotOpen || got.error != ENOSYS) return got;
        kernelWalks = false;
    }
    return ReadPictureBeneath(folder, name, maxBytes, Walk::FolderByFolder);
}

std::string PictureInFolder(std::string_view src) {
    if (src.empty() || src.front() == '/') return {};
    if (src.find(':') != std::string_view::npos || src.find('\0') != std::string_view::npos)
        return {};
    std::string name;
    for (std::size_t start = 0; start <= src.size();) {
        const std::size_t end = std::min(src.find('/', start), src.size());
        const std::string_view step = src.substr(start, end - start);
        if (step == "..") return {};
        if (!step.empty() && step != ".") {
            if (!name.empty()) name += '/';
            name += step;
        }
        start = end + 1;
    }
    // A name that ends in "/" names a folder.
    if (src.back() == '/' || (src.size() >= 2 && src.substr(src.size() - 2) == "/.")) return {};
    return name;
}

}  // namespace quorvel::help
