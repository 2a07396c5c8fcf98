#include "save_scene.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace quorvel {
namespace {

void ListBelow(const std::string& dir, std::set<std::string>& tree) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        const std::string path = dir == "." ? e->d_name : dir + "/" + e->d_name;
        struct stat st = {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        const char type = S_ISDIR(st.st_mode)    ? 'd'
                          : S_ISLNK(st.st_mode)  ? 'l'
                          : S_ISFIFO(st.st_mode) ? 'p'
                                                 : 'f';
        tree.insert(path + " " + type);
        if (type == 'd') ListBelow(path, tree);
    }
    ::closedir(d);
}

}  // namespace

void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

std::set<std::string> EntriesHere() {
    std::set<std::string> names;
    if (DIR* d = ::opendir(".")) {
        while (const dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

std::set<std::string> TreeHere() {
    std::set<std::string> tree;
    ListBelow(".", tree);
    return tree;
}

std::string Here() {
    char* p = ::getcwd(nullptr, 0);
    std::string here = p ? p : "";
    std::free(p);
    return here;
}

namespace {
// As the process started: a test that mounts may later move it into a user
// namespace of its own, where it is root in name only.
const bool kStartedAsRoot = ::geteuid() == 0;
}  // namespace

bool Player::ProcessIsRoot() { return kStartedAsRoot; }

bool Player::OwnCurrentFolder() { return !ProcessIsRoot() || ::chown(".", kNobody, kNoGroup) == 0; }

Player::Player() : wasRoot_(ProcessIsRoot()) {
    if (!wasRoot_) return;
    groups_.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    groups_.resize(static_cast<std::size_t>(
        std::max(::getgroups(static_cast<int>(groups_.size()), groups_.data()), 0)));
    group_ = ::getegid();
    // Groups first: once the user is not root, they cannot be changed.
    ok_ = ::setgroups(0, nullptr) == 0 && ::setegid(kNoGroup) == 0 && ::seteuid(kNobody) == 0;
}

Player::~Player() {
    if (!wasRoot_) return;
    // The rest of the run would lie about permissions.
    if (::seteuid(0) != 0 || ::setegid(group_) != 0 ||
        ::setgroups(groups_.size(), groups_.data()) != 0)
        std::abort();
}

}  // namespace quorvel
