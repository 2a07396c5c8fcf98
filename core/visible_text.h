// Text from outside the game (folder and file names, system messages) as the
// player should see it: every character that would not show as itself is
// written out as an escape, so a name says what it really is.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// UTF-8 in, UTF-8 out. Tab, newline and carriage return become "\t", "\n"
// and "\r"; other C0 and C1 controls, DEL, the bidirectional marks,
// embeddings, overrides and isolates, the line and paragraph separators and
// the zero-width characters become "\uXXXX"; a byte that is not part of
// valid UTF-8 becomes "\xNN". Everything else is kept as it is.
std::string VisibleText(std::string_view utf8);

}  // namespace quorvel
