#include "file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quorvel {
namespace {

// Extended attributes go over one by one; false when one cannot be read or
// given.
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

}  // namespace

bool TakeOwnerAndMode(int to, int from, const struct stat& old) {
    struct stat now {};
    if (::fstat(to, &now) != 0) return false;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(to, old.st_uid, old.st_gid) != 0)
        return false;
    // After the owner: changing it clears the set-id bits. After the
    // attributes: an access list sets the group bits.
    return CopyAttributes(from, to) && ::fchmod(to, old.st_mode & 07777) == 0;
}

}  // namespace quorvel
