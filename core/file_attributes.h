// What a replacement file takes over from the file it replaces.
#pragma once

#include <sys/stat.h>

namespace quorvel {

// Gives the file `to` the owner, group, permission bits (the set-id and
// sticky bits among them) and extended attributes (access lists among them)
// of `from`, whose status is `old`. False when one of them cannot be given:
// the file must then not be replaced.
bool TakeOwnerAndMode(int to, int from, const struct stat& old);

}  // namespace quorvel
