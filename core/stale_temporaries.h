// The temporary files that killed saves left in a folder, removed by a
// later save of the same file.
#pragma once

#include "file_place.h"

namespace quorvel {

// Each sweep looks at no more than kMaxSweptEntries entries of the folder
// ("." and ".." among them) and opens no more than kMaxSweptTemporaries
// files of the temporaries' shape, so that a folder full of such names
// cannot make a save slow.
inline constexpr int kMaxSweptEntries = 10000;
inline constexpr int kMaxSweptTemporaries = 16;

// Removes the temporaries of `place`'s file that no running save holds.
void RemoveStaleTemporaries(const FilePlace& place);

}  // namespace quorvel
