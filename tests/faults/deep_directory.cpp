#include "deep_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace quorvel {
namespace {

// Each level's name is as long as a name may usefully be, to stay shallow.
const std::string kLevel(200, 'd');

void RemovePlainFilesHere() {
    DIR* d = ::opendir(".");
    if (!d) return;
    while (const dirent* e = ::readdir(d))
        if (e->d_type != DT_DIR) ::unlinkat(::dirfd(d), e->d_name, 0);
    ::closedir(d);
}

}  // namespace

DeepDirectory::DeepDirectory(std::size_t extraLength) {
    for (std::size_t added = 0; added < extraLength; added += kLevel.size() + 1) {
        if (::mkdir(kLevel.c_str(), 0755) != 0 || ::chdir(kLevel.c_str()) != 0) return;
        ++depth_;
    }
    made_ = true;
}

DeepDirectory::~DeepDirectory() {
    for (; depth_ > 0; --depth_) {
        RemovePlainFilesHere();
        if (::chdir("..") != 0) return;
        ::rmdir(kLevel.c_str());
    }
}

}  // namespace quorvel
