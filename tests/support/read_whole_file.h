// Reading a file back the way tests compare it: every byte, nothing decoded.
#pragma once

#include <string>

namespace quorvel {

// The whole content of a file, byte for byte (empty when it cannot be read).
std::string ReadWholeFile(const std::string& name);

}  // namespace quorvel
