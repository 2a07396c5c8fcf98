// What a careful save can be told besides the file's name and text: the
// seams through which tests make a write, a flush or a close fail.
#pragma once

#include <cstddef>
#include <functional>

namespace quorvel {

// Writes one block of the file; returns 0 on success or an errno value.
// The default writes with write(2); tests put a failing writer in its place.
using BlockWriter = std::function<int(int fd, const char* data, std::size_t size)>;

// Flushes a file, or a folder, to the disk; returns 0 or an errno value.
// The default is fsync(2); tests put one in its place that fails or watches.
using Flusher = std::function<int(int fd)>;

// Closes a written file; returns 0 or an errno value. It must close `fd`
// whatever it returns. The default is close(2).
using Closer = std::function<int(int fd)>;

struct CarefulSaveOptions {
    // Off, the save works as on a file system that has no unnamed
    // temporary files (O_TMPFILE), with named ones instead.
    bool unnamedTemporary = true;
    Flusher flush = {};
    Closer close = {};
};

}  // namespace quorvel
