// The new text of a file before it takes the file's place: a file in the
// same folder, unnamed where the file system has such files, locked from
// its making to its end so that no other save's sweep takes it for a
// killed save's, and removed unless it is put in place.
#pragma once

#include <sys/types.h>

#include <string>

#include "file_place.h"
#include "save_options.h"

namespace quorvel {

class TemporaryFile {
public:
    TemporaryFile(const FilePlace& place, const CarefulSaveOptions& options)
        : place_(place), options_(options) {}
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // The open file, for writing.
    int Number() const { return file_.Number(); }

    // Makes the file with the permission bits `mode` (the umask applies);
    // 0 or errno.
    int Make(mode_t mode);

    // Closes the written file through the options' closer and says how it
    // went (0 or errno): a file system that writes out on close (a network
    // one) reports its failures only there. A second descriptor of the same
    // open file stays, keeping the lock and what an unnamed file is linked
    // by, until the file is put in place.
    int Close();

    // Puts the file in place under the file's name; 0 or errno. A new file
    // (`replace` false) is linked, which cannot overwrite one that appeared
    // meanwhile; an old file is renamed over, which nobody sees half-done.
    int Publish(bool replace);

private:
    int PutInPlace(bool replace);
    bool ClaimNamed(const std::string& name);
    int LinkUnnamedAs(const std::string& name);

    const FilePlace& place_;
    const CarefulSaveOptions& options_;
    FileDescriptor file_;
    std::string name_;  // empty while the file has no name of its own
};

}  // namespace quorvel
