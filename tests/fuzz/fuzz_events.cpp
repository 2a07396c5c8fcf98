/*
 * Decodes bytes into events in one forward pass, a click consuming two bytes and a command one,
 * with modulo folding each value into range.
 */
#include "fuzz_events.h"

namespace quorvel {

std::vector<Event> DecodeEvents(const std::uint8_t* data, std::size_t size) {
    constexpr EventKind kCommands[] = {EventKind::Initialize, EventKind::English,
                                       EventKind::Spanish, EventKind::French, EventKind::Save};
    std::vector<Event> events;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t op = data[i++];
        if (op >= 0xC0) {
            events.push_back({kCommands[(op - 0xC0) % 5]});
            continue;
        }
        // Without this check the next read would go past the buffer.
        if (i == size) break;
        events.push_back({EventKind::Click, data[i++] % 144, op >= 0xA0});
    }
    return events;
}

}  // namespace quorvel
