// Reading the help file and its pictures without trusting the folder they
// lie in: nothing here waits on a pipe or a device, and a picture is only
// ever read from inside the help file's own folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorvel::help {

struct FileBytes {
    enum Status { Ok, NotRegular, TooLarge, CannotOpen, CannotRead };
    Status status = CannotOpen;
    std::string bytes;  // the whole file when Ok (possibly empty)
    int error = 0;      // errno when CannotOpen or CannotRead
};

// Reads the file at `path` if it is a regular file of at most `maxBytes`.
// It is opened without blocking and checked after opening, so a pipe or a
// device put in its place meanwhile is refused too. With followLinks false
// a symbolic link is refused (NotRegular) rather than followed.
FileBytes ReadRegularFile(const std::string& path, std::int64_t maxBytes, bool followLinks);

// What the help viewer reads a picture with: given a resolved path inside
// the help folder and the byte limit. Tests put their own in its place.
using PictureOpener = std::function<FileBytes(const std::string& path, std::int64_t maxBytes)>;
FileBytes OpenPicture(const std::string& path, std::int64_t maxBytes);  // the real one

// `path` with every symbolic link, "." and ".." resolved; empty when it
// does not exist or cannot be resolved.
std::string CanonicalPath(const std::string& path);

// Where the picture a help file names as `name` really is, or empty when it
// may not be read: `name` must be a relative path with no ".." in it and no
// ":" (so no URL of any scheme), and once every symbolic link is resolved
// the file must lie inside `canonicalFolder` (itself resolved already).
std::string PicturePath(const std::string& canonicalFolder, std::string_view name);

}  // namespace quorvel::help
