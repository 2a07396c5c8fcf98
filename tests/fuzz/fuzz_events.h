// The byte format shared by the fuzzer and the replay of its corpus: a
// sequence of the player's clicks and commands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvel {

enum class EventKind { Click, Initialize, English, Spanish, French, Save };

// A click names the index (0..143 when decoded, beyond either grid on
// purpose; a test may give any index) and whether it comes from the grid of
// the board in play or from the other, hidden one.
struct Event {
    EventKind kind;
    int k = 0;
    bool otherGrid = false;
};

// Each event starts with one byte:
//   0x00..0x9F  a click on the grid in play; the next byte mod 144 is k
//   0xA0..0xBF  a click on the other grid;   the next byte mod 144 is k
//   0xC0..0xFF  a command, (byte - 0xC0) mod 5: Initialize, English,
//               Spanish, French, Save (Process Save)
// A click byte with no byte after it is dropped. Every input decodes.
std::vector<Event> DecodeEvents(const std::uint8_t* data, std::size_t size);

}  // namespace quorvel
