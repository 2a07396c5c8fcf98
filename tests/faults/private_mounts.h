// Small file systems mounted for one test only, files bound over others and
// the kernel's own file systems, where the sandbox allows it:
// the process first moves into a mount namespace of its own, so nothing it
// mounts is seen outside it.
#pragma once

#include <string>

namespace quorvel {

// A tmpfs mounted on `dir` (an empty directory) until destruction.
// `options` are tmpfs's own, e.g. "size=64k". When it cannot be mounted
// here, mounted() is false and why() says what stopped it.
class TmpfsMount {
public:
    TmpfsMount(const std::string& dir, const std::string& options);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return why_.empty(); }
    const std::string& why() const { return why_; }

    // Makes the mounted file system read-only; false (and why()) on failure.
    bool MakeReadOnly();

private:
    std::string dir_;
    std::string why_;
};

// `source` (a file or folder) bound over `target` (one of the same kind),
// or, given a `type`, a new file system of that type (one the kernel makes
// up, "binfmt_misc") mounted on the folder `target`, until destruction, in
// the same private mount namespace.
class PrivateMount {
public:
    PrivateMount(const std::string& source, const std::string& target, const char* type = nullptr);
    ~PrivateMount();
    PrivateMount(const PrivateMount&) = delete;
    PrivateMount& operator=(const PrivateMount&) = delete;

    bool mounted() const { return why_.empty(); }
    const std::string& why() const { return why_; }

private:
    std::string target_;
    std::string why_;
};

}  // namespace quorvel
