#include "text_clusters.h"

#include <algorithm>
#include <iterator>

namespace quorvel::help {

enum class ClusterWalk::Cluster : std::uint8_t {
    Other,
    Extend,
    ZWJ,
    SpacingMark,
    Prepend,
    L,
    V,
    T,
    LV,
    LVT,
    RegionalIndicator,
    Pictographic
};

namespace {

using Cluster = ClusterWalk::Cluster;

struct Range {
    char32_t first, last;
    Cluster cluster;
};

constexpr Range kRanges[] = {
#include "grapheme_table.inc"
};

Cluster ClassOf(char32_t cp) {
    // The precomposed Hangul syllables: every 28th one has no final jamo.
    if (cp >= 0xAC00 && cp <= 0xD7A3) return (cp - 0xAC00) % 28 == 0 ? Cluster::LV : Cluster::LVT;
    const Range* after = std::upper_bound(std::begin(kRanges), std::end(kRanges), cp,
                                          [](char32_t c, const Range& r) { return c < r.first; });
    if (after == std::begin(kRanges)) return Cluster::Other;
    const Range& r = *std::prev(after);
    return cp <= r.last ? r.cluster : Cluster::Other;
}

}  // namespace

bool ClusterWalk::Add(char32_t cp) {
    const Cluster c = ClassOf(cp);
    const Cluster before = previous_;
    const bool start = emoji_ == State::Start;
    // The rules of Unicode's extended grapheme clusters (UAX #29, GB6 to
    // GB13) that join; a line break, which always breaks, never reaches a
    // cluster's count anyway.
    const bool hangul =
        (before == Cluster::L &&
         (c == Cluster::L || c == Cluster::V || c == Cluster::LV || c == Cluster::LVT)) ||
        ((before == Cluster::LV || before == Cluster::V) && (c == Cluster::V || c == Cluster::T)) ||
        ((before == Cluster::LVT || before == Cluster::T) && c == Cluster::T);
    const bool boundEmoji = c == Cluster::Pictographic && emoji_ == State::PictographJoiner;
    const bool flagPair = c == Cluster::RegionalIndicator && oddRegionalIndicator_;
    const bool joins =
        !start && (c == Cluster::Extend || c == Cluster::ZWJ || c == Cluster::SpacingMark ||
                   before == Cluster::Prepend || hangul || boundEmoji || flagPair);
    if (!joins) joined_ = 0;
    // Every code point that joins costs the layout as a mark does, but for
    // the emoji a joiner binds and a flag's second letter: their joiner or
    // pair is the cost counted.
    else if (!boundEmoji && !flagPair)
        ++joined_;

    if (c == Cluster::Pictographic)
        emoji_ = State::Pictograph;
    else if (c == Cluster::ZWJ && emoji_ == State::Pictograph)
        emoji_ = State::PictographJoiner;
    else if (c != Cluster::Extend || emoji_ != State::Pictograph)
        emoji_ = State::Other;
    oddRegionalIndicator_ = c == Cluster::RegionalIndicator && !flagPair;
    if (c == Cluster::Pictographic || c == Cluster::RegionalIndicator || cp == 0x20E3) ++pictures_;
    previous_ = c;
    return joins;
}

}  // namespace quorvel::help
