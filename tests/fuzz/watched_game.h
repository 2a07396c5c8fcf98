// Plays a sequence of clicks and commands on the game, shown in a recording
// double of the window, and checks after every event what must always hold.
#pragma once

#include <string>
#include <vector>

#include "fuzz_events.h"

namespace quorvel {

struct PlayResult {
    std::string violation;  // the first check that failed; empty when all held
    int jumps = 0;
    int victories = 0;
    int saves = 0;
};

// Starts as the program does (English board, Idle) and plays every event,
// stopping at the first violation. Clicks on the other grid use its width
// (8 while an 11-wide board is in play, 11 otherwise).
// Save writes "pelq.hst" in the current directory, which must be a scratch
// directory holding nothing else.
PlayResult PlayEvents(const std::vector<Event>& events);

}  // namespace quorvel
