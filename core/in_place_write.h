// Writing over the one file that every name and every holder of it shares,
// where replacing it would change what others see.
#pragma once

#include <string>

#include "file_descriptor.h"
#include "save_options.h"

namespace quorvel {

// Makes the open `file` hold exactly `text`, then closes it; 0 or errno.
// Not atomic, so what can be known before is checked before a byte is
// touched (the file size limit by the caller, the room on the disk here),
// and every step after is checked and reported.
int WriteInPlace(FileDescriptor file, const std::string& text, const BlockWriter& writer,
                 const CarefulSaveOptions& options);

}  // namespace quorvel
