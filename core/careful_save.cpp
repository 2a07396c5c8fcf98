#include "careful_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "file_attributes.h"
#include "file_place.h"
#include "file_size_limit.h"
#include "file_writing.h"
#include "in_place_write.h"
#include "kernel_files.h"
#include "stale_temporaries.h"
#include "temporary_file.h"

namespace quorvel {
namespace {

int SaveNewFile(const FilePlace& place, const std::string& text, const BlockWriter& writer,
                const CarefulSaveOptions& options) {
    TemporaryFile temporary(place, options);
    // 0666 as a plain create would ask, so the umask and the folder's
    // default permissions apply as they would to it.
    if (const int err = temporary.Make(0666)) return err;
    if (const int err = WriteText(temporary.Number(), text, writer)) return err;
    // A full disk may only show here.
    if (const int err = FlushFile(temporary.Number(), options)) return err;
    if (const int err = temporary.Close()) return err;
    return temporary.Publish(false);
}

// The file that `seen` (opened with O_PATH) is, opened again for writing:
// through /proc the very file whose type was checked, never one swapped in
// under its name since; without /proc, by its name, checked again.
int OpenForWriting(const FilePlace& place, const FileDescriptor& seen, FileDescriptor& file) {
    // Whether the file may be written at all is what a plain open for
    // writing says, without emptying it: permission bits, ownership, access
    // lists, a read-only file system, a running program. It never waits: a
    // lease another program holds would keep it waiting until the lease is
    // broken, so the file is reported busy.
    constexpr int kFlags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK;
    const bool haveProc = ::access("/proc/self/fd", X_OK) == 0;
    const std::string self = "/proc/self/fd/" + std::to_string(seen.Number());
    file = FileDescriptor(
        haveProc ? ::open(self.c_str(), kFlags)
                 : ::openat(place.folder.Number(), place.name.c_str(), kFlags | O_NOFOLLOW));
    if (!file) {
        if (errno == EWOULDBLOCK) return EBUSY;
        // Swapped for a pipe that nobody reads since it was looked at.
        if (errno == ENXIO) return kNotARegularFile;
        return errno;
    }
    struct stat st {};
    if (::fstat(file.Number(), &st) != 0) return errno;
    return S_ISREG(st.st_mode) && !IsMadeUpByTheKernel(file.Number()) ? 0 : kNotARegularFile;
}

// The old file open for writing, or why it may not be written. A pipe, a
// device, a socket or a kernel file is refused before it is opened for
// writing: opening one may wait, or do what the device does on an open.
int OpenOldFile(const FilePlace& place, FileDescriptor& file, struct stat& st) {
    const FileDescriptor seen(
        ::openat(place.folder.Number(), place.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!seen) return errno;
    if (::fstat(seen.Number(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (!S_ISREG(st.st_mode) || IsMadeUpByTheKernel(seen.Number())) return kNotARegularFile;
    return OpenForWriting(place, seen, file);
}

int ReplaceOldFile(const FilePlace& place, FileDescriptor old, const struct stat& st,
                   const std::string& text, const BlockWriter& writer,
                   const CarefulSaveOptions& options) {
    // A second hard link would keep the old text under its other name.
    if (st.st_nlink > 1) return WriteInPlace(std::move(old), text, writer, options);
    TemporaryFile temporary(place, options);
    // The file's bits are not given to the new one until it is ours alone.
    const int made = temporary.Make(0600);
    // A folder we may not write, where the file itself may be written: a
    // plain open would write it, and so do we.
    if (made == EACCES || made == EPERM) return WriteInPlace(std::move(old), text, writer, options);
    if (made != 0) return made;
    // Replacing someone else's file would make it ours, and a file with an
    // access list one that others may no longer read.
    if (!TakeOwnerAndMode(temporary.Number(), old.Number(), st))
        return WriteInPlace(std::move(old), text, writer, options);
    if (const int err = WriteText(temporary.Number(), text, writer)) return err;
    if (const int err = FlushFile(temporary.Number(), options)) return err;
    if (const int err = temporary.Close()) return err;
    return temporary.Publish(true);
}

}  // namespace

int SaveFileCarefully(const FileDescriptor& folder, const std::string& name,
                      const std::string& text, const BlockWriter& writer,
                      const CarefulSaveOptions& options) {
    // Known before a byte is written, so that no file is left cut at the
    // limit, also one written in place.
    if (!FitsTheFileSizeLimit(text.size())) return EFBIG;
    // Should the limit shrink during the save all the same, the write fails
    // and says so, instead of ending the game.
    const FileSizeSignalIgnored ignored;
    FilePlace place;
    if (const int err = FindFile(folder, name, place)) return err;
    if (IsMadeUpByTheKernel(place.folder.Number())) return kNotARegularFile;
    RemoveStaleTemporaries(place);

    FileDescriptor old;
    struct stat st {};
    const int err = OpenOldFile(place, old, st);
    if (err == ENOENT) return SaveNewFile(place, text, writer, options);
    if (err != 0) return err;
    return ReplaceOldFile(place, std::move(old), st, text, writer, options);
}

int SaveFileCarefully(const std::string& name, const std::string& text, const BlockWriter& writer,
                      const CarefulSaveOptions& options) {
    const FileDescriptor here(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!here) return errno;
    return SaveFileCarefully(here, name, text, writer, options);
}

}  // namespace quorvel
