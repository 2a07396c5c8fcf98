// Writing a small file the way a careful editor does: through symbolic links
// to the file they name, never where a plain open for writing would be
// refused, and, wherever the file can be replaced whole, without a moment in
// which it is half-written.
#pragma once

#include <string>

#include "file_descriptor.h"
#include "save_options.h"

namespace quorvel {

// What SaveFileCarefully returns for a name that is, once links are
// followed, neither a regular file nor absent: a pipe, a device, a socket,
// or a file the kernel makes up (/proc, /sys). Negative, so it is no errno
// value.
inline constexpr int kNotARegularFile = -1;

// Makes `name` in the open folder `folder` hold exactly `text`. Returns 0,
// or the errno of the step that failed.
// - A symbolic link is followed, as open(2) follows it (FindFile says how,
//   links in sticky folders included); the link stays.
// - Refused (kNotARegularFile) where the name, links followed, is anything
//   but a regular file, before anything is opened for writing: writing into
//   a pipe could wait for ever, a device or socket is no place for a
//   record, and a file in /proc or /sys is an order to the system.
// - Refused with EFBIG, before anything is written, where the text is
//   longer than the process may write to a file (RLIMIT_FSIZE); the
//   signal a write past that limit sends is ignored meanwhile.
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
//   cannot give the new one, a file in a folder we may not write
//   (WriteInPlace says what is checked first).
// - Nothing else is left behind, also when the process is killed mid-save:
//   a temporary file that a killed save left under a name is removed by a
//   later save of the same file (RemoveStaleTemporaries).
int SaveFileCarefully(const FileDescriptor& folder, const std::string& name,
                      const std::string& text, const BlockWriter& writer = {},
                      const CarefulSaveOptions& options = {});

// The same in the current folder.
int SaveFileCarefully(const std::string& name, const std::string& text,
                      const BlockWriter& writer = {}, const CarefulSaveOptions& options = {});

}  // namespace quorvel
