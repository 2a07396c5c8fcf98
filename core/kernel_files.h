// Files the kernel makes up as they are read or written (/proc, /sys and
// their kin: binfmt_misc, the security modules' files, cgroups...): they
// call themselves regular files, yet writing one tells the system to do
// something. Nothing of the game is ever written there.
#pragma once

namespace quorvel {

// Whether the open descriptor `fd` (an O_PATH one will do) lies on such a
// file system. False also where the file system cannot be asked.
bool IsMadeUpByTheKernel(int fd);

}  // namespace quorvel
