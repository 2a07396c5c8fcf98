#include "file_size_limit.h"

#include <sys/resource.h>

namespace quorvel {

bool FitsTheFileSizeLimit(std::size_t size) {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
    // Bytes before the limit may be written; the limit's own offset not.
    return size <= limit.rlim_cur;
}

FileSizeSignalIgnored::FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    changed_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
}

FileSizeSignalIgnored::~FileSizeSignalIgnored() {
    if (changed_) ::sigaction(SIGXFSZ, &previous_, nullptr);
}

}  // namespace quorvel
