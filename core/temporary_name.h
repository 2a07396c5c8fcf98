// The names a save gives its temporary files in the file's folder.
#pragma once

#include <cstddef>
#include <string>

namespace quorvel {

// Every temporary name a save of `name` uses: this prefix ("." + name +
// ".saving-"), then kTemporarySuffixLength letters and digits.
std::string TemporaryPrefix(const std::string& name);
inline constexpr std::size_t kTemporarySuffixLength = 6;

// A fresh name of that shape, different from those of other saves now.
std::string NewTemporaryName(const std::string& name);

// Whether `entry` has exactly the shape of a temporary name for `prefix`.
bool IsTemporaryName(const char* entry, const std::string& prefix);

}  // namespace quorvel
