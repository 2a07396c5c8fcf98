// Writing a small file the way a careful editor does: through symbolic links
// to the file they name, never where a plain open for writing would be
// refused, and, wherever the file can be replaced whole, without a moment in
// which it is half-written.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quorvel {

// Writes one block of the file; returns 0 on success or an errno value.
// The default writes with write(2); tests put a failing writer in its place.
using BlockWriter = std::function<int(int fd, const char* data, std::size_t size)>;

// Flushes a file, or a folder, to the disk; returns 0 or an errno value.
// The default is fsync(2); tests put one in its place that fails or watches.
using Flusher = std::function<int(int fd)>;

struct CarefulSaveOptions {
    // Off, the save works as on a file system that has no unnamed
    // temporary files (O_TMPFILE), with named ones instead.
    bool unnamedTemporary = true;
    Flusher flush = {};
};

// What SaveFileCarefully returns for a name that is, once links are
// followed, neither a regular file nor absent: a pipe, a device, a socket.
// Negative, so it is no errno value.
inline constexpr int kNotARegularFile = -1;

// Makes `name` in the current directory hold exactly `text`. Returns 0, or
// the errno of the step that failed.
// - A symbolic link is followed, as open(2) follows it; the link stays.
// - Refused (kNotARegularFile) where the name, links followed, is anything
//   but a regular file: writing into a pipe could wait for ever, and a
//   device or socket is no place for a record.
// - Never waits: a file that another program holds a lease on is refused
//   at once with EBUSY.
// - Refused (with the errno open(2) gives) wherever open(2) for writing
//   would refuse: a read-only file, someone else's file that we may not
//   write, a directory, a read-only file system.
// - A regular file is replaced whole: the text goes to a temporary file in
//   the same folder, which is flushed to the disk and renamed over the old
//   one, keeping its permission bits, owner and group. A failure at any step
//   leaves the old file whole.
// - Written in place instead, where replacing it would change what others
//   see: a file with more than one name, a file whose owner or group we
//   cannot give the new one, a file in a folder we may not write. Room is
//   claimed first, so a full disk stops the save before the old text is
//   touched; other failures part-way through cannot be undone, and are
//   reported.
// - Nothing else is left behind, also when the process is killed mid-save:
//   a temporary file that a killed save left under a name is removed by a
//   later save of the same file. Each save looks at no more than
//   kMaxSweptEntries entries of the folder and kMaxSweptTemporaries files of
//   the temporaries' shape, and never removes one that a running save holds.
int SaveFileCarefully(const std::string& name, const std::string& text,
                      const BlockWriter& writer = {}, const CarefulSaveOptions& options = {});

// Every temporary name a save of `name` uses: this prefix ("." + name +
// ".saving-"), then kTemporarySuffixLength letters and digits.
std::string TemporaryPrefix(const std::string& name);
inline constexpr std::size_t kTemporarySuffixLength = 6;
inline constexpr int kMaxSweptEntries = 10000;
inline constexpr int kMaxSweptTemporaries = 16;

}  // namespace quorvel
