// A chain of directories below the current one whose full name is longer
// than PATH_MAX, made and entered one level at a time, since no single call
// can take the whole name. The chain becomes the current directory.
#pragma once

#include <cstddef>

namespace quorvel {

class DeepDirectory {
public:
    // The chain adds at least `extraLength` characters to the current
    // directory's name.
    explicit DeepDirectory(std::size_t extraLength);
    // Climbs back out, removing each level and the plain files in it.
    ~DeepDirectory();
    DeepDirectory(const DeepDirectory&) = delete;
    DeepDirectory& operator=(const DeepDirectory&) = delete;

    bool made() const { return made_; }

private:
    int depth_ = 0;
    bool made_ = false;
};

}  // namespace quorvel
