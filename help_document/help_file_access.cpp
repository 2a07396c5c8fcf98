#include "help_file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

namespace quorvel::help {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

FileBytes Status(FileBytes::Status status, int error = 0) {
    FileBytes result;
    result.status = status;
    result.error = error;
    return result;
}

}  // namespace

FileBytes ReadRegularFile(const std::string& path, std::int64_t maxBytes, bool followLinks) {
    // O_NONBLOCK: opening a pipe with no writer would otherwise wait for one.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW);
    const Descriptor fd(::open(path.c_str(), flags));
    if (fd.get() < 0) {
        const int error = errno;
        if (!followLinks && error == ELOOP) return Status(FileBytes::NotRegular);
        return Status(FileBytes::CannotOpen, error);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return Status(FileBytes::CannotRead, errno);
    if (!S_ISREG(info.st_mode)) return Status(FileBytes::NotRegular);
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
        const ssize_t n = ::read(fd.get(), &result.bytes[got], result.bytes.size() - got);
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

FileBytes OpenPicture(const std::string& path, std::int64_t maxBytes) {
    // The path is resolved already: a link found there now was put there
    // since, and is not followed.
    return ReadRegularFile(path, maxBytes, false);
}

std::string CanonicalPath(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr),
                                                               &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

std::string PicturePath(const std::string& canonicalFolder, std::string_view name) {
    if (canonicalFolder.empty() || name.empty() || name.front() == '/') return {};
    if (name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return {};
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return {};
        start = end + 1;
    }
    const std::string inside = canonicalFolder == "/" ? "/" : canonicalFolder + "/";
    const std::string resolved = CanonicalPath(inside + std::string(name));
    if (resolved.size() <= inside.size() || resolved.compare(0, inside.size(), inside) != 0)
        return {};
    return resolved;
}

}  // namespace quorvel::help
