// libFuzzer entry: every input is a sequence of clicks and commands played
// from a fresh start; a broken invariant aborts with the event that broke it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_events.h"
#include "history_file.h"
#include "scratch_dir.h"
#include "watched_game.h"

namespace {

int startFolder = -1;
int scratchFolder = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Saves land in a directory of this process's own, removed when the run
    // ends. The fuzzer's own paths (corpus, artifacts, inputs named on the
    // command line) stay relative to where it was started, so the process
    // only stands in the scratch directory while it plays an input.
    startFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    static quorvel::ScratchDir scratch;
    scratchFolder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (startFolder < 0 || scratchFolder < 0 || ::fchdir(startFolder) != 0) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (::fchdir(scratchFolder) != 0) std::abort();
    const quorvel::PlayResult r = quorvel::PlayEvents(quorvel::DecodeEvents(data, size));
    if (!r.violation.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", r.violation.c_str());
        std::abort();
    }
    // Each input starts from an empty scratch directory.
    ::unlink(quorvel::kHistoryFileName);
    if (::fchdir(startFolder) != 0) std::abort();
    return 0;
}
