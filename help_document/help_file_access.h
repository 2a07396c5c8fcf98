// Reading the help file and its pictures without trusting the folder they
// lie in: nothing here waits on a pipe or a device, and a picture is only
// ever read from inside the help file's own folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "file_descriptor.h"

namespace quorvel::help {

struct FileBytes {
    enum Status { Ok, NotRegular, TooLarge, CannotOpen, CannotRead };
    Status status = CannotOpen;
    std::string bytes;  // the whole file when Ok (possibly empty)
    int error = 0;      // errno when CannotOpen or CannotRead
};

// Reads the file at `path` if it is a regular file of at most `maxBytes`.
// It is first opened only to be named, so a pipe or a device is refused
// without being opened to read (a device's driver never runs), and once
// open to read it is checked again: a pipe or a device put in its place
// meanwhile is refused too, and so is a file the kernel makes up as it is
// read (those of /proc and /sys, which call themselves regular). With followLinks false a symbolic
// link is refused (NotRegular) rather than followed.
FileBytes ReadRegularFile(const std::string& path, std::int64_t maxBytes, bool followLinks);

// The help file's folder, held open for its pictures to be read beneath it
// and closed with this; Number() is -1 when it could not be opened.
class HelpFolder {
public:
    explicit HelpFolder(const std::string& path);
    int Number() const { return folder_.Number(); }

private:
    quorvel::FileDescriptor folder_;
};

// How a picture's path is walked beneath the help folder: by the kernel in
// one call (openat2, Linux 5.6 and later), or one folder at a time where
// that call is missing. Both refuse every symbolic link on the way.
enum class Walk { Kernel, FolderByFolder };

// Reads the picture `name` (as PictureInFolder gives it) beneath the open
// folder `folder` as ReadRegularFile reads a file, following no symbolic
// link at any step and never leaving the folder, whatever is renamed or
// swapped in meanwhile.
FileBytes ReadPictureBeneath(int folder, const std::string& name, std::int64_t maxBytes, Walk walk);

// ReadPictureBeneath without its check of the name: only the walk stands
// between `name` and the files outside the folder. A test seam, so that
// the walk is seen to hold on its own.
FileBytes WalkBeneath(int folder, const std::string& name, std::int64_t maxBytes, Walk walk);

// What the help viewer reads a picture with: the open help folder, the
// picture's name inside it and the byte limit. Tests put their own in its
// place.
using PictureOpener =
    std::function<FileBytes(int folder, const std::string& name, std::int64_t maxBytes)>;
// The real one: ReadPictureBeneath by the kernel's walk where there is one.
FileBytes OpenPicture(int folder, const std::string& name, std::int64_t maxBytes);

// The name inside the help folder of the picture a help file names as
// `src`, or empty when it may not be read: a relative path with no ".." in
// it and no ":" (so no URL of any scheme), "." steps and repeated "/" left
// out ("./a.png" and "a.png" are one picture).
std::string PictureInFolder(std::string_view src);

}  // namespace quorvel::help
