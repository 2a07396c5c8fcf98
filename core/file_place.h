// Where a name of the current folder really leads: symbolic links followed
// one by one as open(2) follows them, to the folder that holds the file (or
// would hold it, for a link to a file not made yet) and its name there.
#pragma once

#include <string>

#include "file_descriptor.h"

namespace quorvel {

struct FilePlace {
    FileDescriptor folder;  // open with O_PATH
    std::string name;       // one name in that folder, no "/" in it
};

// As many links as the kernel follows in one name: the 41st is refused.
inline constexpr int kMaxLinks = 40;

// Follows `name` from the open folder `start` to where it leads; 0 or an
// errno value:
// - ELOOP after kMaxLinks links, as open(2) says;
// - EISDIR for a link to a folder ("dir/", "..");
// - EACCES for a link that the kernel's protection of sticky folders
//   forbids: in a folder that everyone may write and that has the sticky
//   bit, a link is followed only when it is the player's own or the
//   folder owner's. That holds whether or not this system turns the
//   protection on (fs.protected_symlinks): a link someone else planted
//   there must not make the save write where its owner wanted.
// Every step goes from an open folder, so a folder too deep to name in one
// piece works as well as any.
int FindFile(const FileDescriptor& start, const std::string& name, FilePlace& place);

}  // namespace quorvel
