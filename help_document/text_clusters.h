// How the text layout groups code points into the clusters it shapes and
// draws as one: a letter and everything that joins it (marks, variation
// selectors, joiners, the jamo of one Hangul syllable, the emoji a joiner
// binds into one picture), after Unicode's rules for grapheme clusters.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::help {

// Walks text one code point at a time, from its first.
class ClusterWalk {
public:
    // Takes the next code point; true when it joins the cluster before it.
    bool Add(char32_t cp);
    // The code points joined to the current cluster's first one, but for
    // the emoji a joiner binds in (each has its own joiner, counted).
    std::size_t Joined() const { return joined_; }
    // Code points drawn as pictures from a colour font where there is one
    // (emoji, flags' letters, keycaps), each counted: a joined sequence the
    // font has no picture for is drawn one picture per emoji.
    std::size_t Pictures() const { return pictures_; }

    enum class Cluster : std::uint8_t;  // a code point's part in a cluster, with its table

private:
    // Where a sequence of emoji bound by joiners stands.
    enum class State { Start, Other, Pictograph, PictographJoiner };
    Cluster previous_{};
    State emoji_ = State::Start;
    bool oddRegionalIndicator_ = false;
    std::size_t joined_ = 0, pictures_ = 0;
};

}  // namespace quorvel::help
