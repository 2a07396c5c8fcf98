/*
 * Makes a uniquely named directory and enters it; the destructor goes back and deletes the tree,
 * ignoring filesystem errors instead of throwing.
 */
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
    // Leave first, so the process isn't left in a deleted directory.
    std::filesystem::current_path(previous_, ec);
    // Tests may leave read-only folders behind: open them up before removing.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

}  // namespace quorvel
