#include "in_place_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "file_writing.h"

namespace quorvel {

int WriteInPlace(FileDescriptor file, const std::string& text, const BlockWriter& writer,
                 const CarefulSaveOptions& options) {
    // Room is claimed first, so a full disk stops the save before the old
    // text is touched.
    if (!text.empty() &&
        ::fallocate(file.Number(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(text.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    int err = WriteText(file.Number(), text, writer);
    if (err == 0 && ::ftruncate(file.Number(), static_cast<off_t>(text.size())) != 0) err = errno;
    if (err == 0) err = FlushFile(file.Number(), options);
    const int closed = CloseFile(file, options);
    return err != 0 ? err : closed;
}

}  // namespace quorvel
