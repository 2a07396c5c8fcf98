// An open file descriptor owned by one object: the game's one descriptor
// type, closed when it goes out of scope.
#pragma once

#include <utility>

namespace quorvel {

class FileDescriptor {
public:
    explicit FileDescriptor(int number = -1) : number_(number) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept {
        std::swap(number_, other.number_);
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    // The descriptor's number, -1 when nothing is open.
    int Number() const { return number_; }
    explicit operator bool() const { return number_ >= 0; }
    // The number, no longer owned here: the caller closes it.
    int HandOver() { return std::exchange(number_, -1); }
    // Closes now and says how it went: 0 or an errno value, since a full
    // disk or a lost server may show only here.
    int Close();

private:
    int number_;
};

}  // namespace quorvel
