#include "file_descriptor.h"

#include <unistd.h>

#include <cerrno>

namespace quorvel {

FileDescriptor::~FileDescriptor() {
    if (number_ >= 0) ::close(number_);
}

int FileDescriptor::Close() {
    if (number_ < 0) return EBADF;
    // Linux frees the number even when close fails: it is never retried.
    return ::close(HandOver()) == 0 ? 0 : errno;
}

}  // namespace quorvel
