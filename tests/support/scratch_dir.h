// A fresh temporary directory made the current directory for one test, and
// the old current directory restored (and the scratch one removed) after.
#pragma once

#include <string>

namespace quorvel {

class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

}  // namespace quorvel
