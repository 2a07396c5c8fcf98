// The steps of writing a file that a careful save checks one by one.
#pragma once

#include <string>

#include "file_descriptor.h"
#include "save_options.h"

namespace quorvel {

// All of `text` through `writer` (write(2) when it is empty); 0 or errno.
int WriteText(int fd, const std::string& text, const BlockWriter& writer);

// The file (or folder) on the disk, through the options' flusher; 0 or errno.
int FlushFile(int fd, const CarefulSaveOptions& options);

// Closes `file` through the options' closer; 0 or errno.
int CloseFile(FileDescriptor& file, const CarefulSaveOptions& options);

}  // namespace quorvel
