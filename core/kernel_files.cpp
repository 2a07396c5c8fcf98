/*
 * Decides from the file system's type number alone, as fstatfs reports it, whether a descriptor
 * lies on one of a fixed list of kernel-made file systems.
 */
#include "kernel_files.h"

#include <linux/magic.h>
#include <sys/statfs.h>

namespace quorvel {
namespace {

// Not in the kernel's public header, and fixed for good all the same.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kFuseControlMagic = 0x65735543;

}  // namespace

bool IsMadeUpByTheKernel(int fd) {
    struct statfs where {};
    if (::fstatfs(fd, &where) != 0) return false;
    // SELINUX_MAGIC and others have bit 31 set; where f_type is a signed 32-bit word they would
    // read as negative, and the cast makes them match.
    switch (static_cast<unsigned long>(where.f_type)) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
    case BINFMTFS_MAGIC:
    case SELINUX_MAGIC:
    case SMACK_MAGIC:
    case kConfigFsMagic:
    case kFuseControlMagic: return true;
    default: return false;
    }
}

}  // namespace quorvel
