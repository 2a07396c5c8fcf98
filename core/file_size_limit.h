// The file size limit a player's shell may set (ulimit -f, RLIMIT_FSIZE).
// A write past it stops at the limit, and the kernel sends SIGXFSZ, which
// ends the program unless it is ignored: a save must neither die of it
// nor leave a file cut at the limit.
#pragma once

#include <signal.h>

#include <cstddef>

namespace quorvel {

// Whether a file of `size` bytes may be written under the limit.
bool FitsTheFileSizeLimit(std::size_t size);

// SIGXFSZ ignored for as long as this lives, so that a write past the limit
// fails with EFBIG instead of ending the game; then as it was.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored();
    ~FileSizeSignalIgnored();
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
    bool changed_ = false;
};

}  // namespace quorvel
