#include "private_mounts.h"

#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace quorvel {
namespace {

std::string Failed(const char* step) { return std::string(step) + ": " + std::strerror(errno); }

bool WriteProcFile(const std::string& name, const std::string& text) {
    std::ofstream out(name);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// Whether the process took a user namespace of its own to mount in.
bool inUserNamespace = false;

// In its own user namespace the process is root there, and its capabilities
// would let it write the player's own read-only files: they are in force
// only while it mounts, so every other test meets the permissions a player
// meets.
bool MountPowers(bool on) {
    if (!inUserNamespace) return true;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (auto& d : data) d.effective = on ? d.permitted : 0;
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Root needs a mount namespace only; anyone else first takes a user
// namespace in which they are root (unprivileged tmpfs mounts are allowed
// there where the kernel permits user namespaces). Either way the mounts are
// made private, so none of them travels back to the namespace we came from.
std::string EnterPrivateMountNamespace() {
    static const std::string why = [] {
        if (::geteuid() == 0) {
            if (::unshare(CLONE_NEWNS) != 0) return Failed("unshare(CLONE_NEWNS)");
        } else {
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return Failed("unshare(CLONE_NEWUSER | CLONE_NEWNS)");
            if (!WriteProcFile("/proc/self/setgroups", "deny") ||
                !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                return std::string("cannot map the user into the new user namespace");
            inUserNamespace = true;
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return Failed("making the mounts private");
        if (!MountPowers(false)) return Failed("setting the capabilities aside");
        return std::string();
    }();
    return why;
}

}  // namespace

TmpfsMount::TmpfsMount(const std::string& dir, const std::string& options) : dir_(dir) {
    why_ = EnterPrivateMountNamespace();
    if (!why_.empty()) return;
    MountPowers(true);
    if (::mount("quorvel-test", dir.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
        why_ = Failed("mounting a tmpfs");
    MountPowers(false);
}

TmpfsMount::~TmpfsMount() {
    // Lazily, so a test still standing inside it cannot keep it mounted.
    MountPowers(true);
    if (mounted()) ::umount2(dir_.c_str(), MNT_DETACH);
    MountPowers(false);
}

bool TmpfsMount::MakeReadOnly() {
    if (!mounted()) return false;
    MountPowers(true);
    const bool done = ::mount(nullptr, dir_.c_str(), nullptr,
                              MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    if (!done) {
        why_ = Failed("remounting the tmpfs read-only");
        ::umount2(dir_.c_str(), MNT_DETACH);
    }
    MountPowers(false);
    return done;
}

PrivateMount::PrivateMount(const std::string& source, const std::string& target, const char* type)
    : target_(target) {
    why_ = EnterPrivateMountNamespace();
    if (!why_.empty()) return;
    MountPowers(true);
    const unsigned long flags = type ? MS_NOSUID | MS_NODEV | MS_NOEXEC : MS_BIND;
    if (::mount(source.c_str(), target.c_str(), type, flags, nullptr) != 0)
        why_ =
            Failed(type ? "mounting a file system of the kernel's" : "binding a file over another");
    MountPowers(false);
}

PrivateMount::~PrivateMount() {
    MountPowers(true);
    if (mounted()) ::umount2(target_.c_str(), MNT_DETACH);
    MountPowers(false);
}

}  // namespace quorvel
