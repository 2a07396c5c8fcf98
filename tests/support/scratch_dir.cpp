#include "scratch_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quorvel {

ScratchDir::ScratchDir() {
    // The current directory is process-wide, so overlapping instances must be destroyed in reverse
    // order.
    previous_ = std::filesystem::current_path().string();
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl then holds the real name.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
    std::filesystem::current_path(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    // Tests may leave read-only folders behind, the scratch folder itself
    // among them: each folder is opened up before what it holds is removed.
    // Only real folders: a link may lead out of the scratch folder, to files
    // that are none of the test's.
    namespace fs = std::filesystem;
    const auto openUp = [&ec](const fs::path& folder) {
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    };
    openUp(path_);
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) openUp(it->path());
    std::filesystem::remove_all(path_, ec);
}

}  // namespace quorvel
