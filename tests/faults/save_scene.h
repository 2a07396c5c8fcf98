// What the save tests set up and look at: files written byte for byte, the
// entries of a folder, the current folder's full name, and the player, an
// ordinary user, where permissions matter.
#pragma once

#include <sys/types.h>

#include <set>
#include <string>
#include <vector>

namespace quorvel {

void WriteFile(const std::string& name, const std::string& text);

// The names in the current folder, "." and ".." left out.
std::set<std::string> EntriesHere();

// Every entry below the current folder as "path type" (type: f file,
// d folder, l link, p pipe), links not followed.
std::set<std::string> TreeHere();

// The current folder's full name, also where it is longer than PATH_MAX.
std::string Here();

// The player of the game, an ordinary user, for as long as this lives.
// Root ignores permission bits, so a process running as root plays as
// "nobody" (effective ids only, no other groups) and is root again after;
// any other process already is a player.
class Player {
public:
    static constexpr uid_t kNobody = 65534;
    static constexpr gid_t kNoGroup = 65534;

    Player();
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // False where root could not become the player (errno says why).
    bool ok() const { return ok_; }
    // Whether the process runs as root, so that files of another owner can
    // be made and the player is someone else.
    static bool ProcessIsRoot();
    // Makes the current folder the player's (where the process is root).
    static bool OwnCurrentFolder();

private:
    bool wasRoot_ = false;
    bool ok_ = true;
    gid_t group_ = 0;
    std::vector<gid_t> groups_;
};

}  // namespace quorvel
