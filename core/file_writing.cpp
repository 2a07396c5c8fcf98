/*
 * Writes, flushes and closes through the caller's hook when one is set, else through the system
 * call, handing failures back as errno values.
 */
#include "file_writing.h"

#include <unistd.h>

#include <cerrno>

namespace quorvel {
namespace {

int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // After a short write, say 4 of 10 bytes, the loop goes on with the remaining 6.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int WriteText(int fd, const std::string& text, const BlockWriter& writer) {
    return writer ? writer(fd, text.data(), text.size()) : WriteAll(fd, text.data(), text.size());
}

int FlushFile(int fd, const CarefulSaveOptions& options) {
    if (options.flush) return options.flush(fd);
    return ::fsync(fd) == 0 ? 0 : errno;
}

int CloseFile(FileDescriptor& file, const CarefulSaveOptions& options) {
    // HandOver empties `file` first, so its destructor cannot close the number a second time.
    if (options.close) return options.close(file.HandOver());
    return file.Close();
}

}  // namespace quorvel
