// The history file: the move record written out as "pelq.hst".
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quorvel {

// The file's name as created, and as the success message spells it.
inline constexpr const char* kHistoryFileName = "pelq.hst";
inline constexpr const char* kHistoryFileShownName = "PELQ.HST";

// The bytes of the file for a move record: the record, then one more CR LF.
std::string HistoryFileText(const std::string& record);

// "<folder>/PELQ.HSTに保存しました" (one "/" only, also for the root).
std::string SavedMessage(const std::string& folder);

// "<folder>/PELQ.HSTを保存できませんでした。" and the reason on a line of its own.
std::string NotSavedMessage(const std::string& folder, const std::string& reason);

struct SaveResult {
    bool saved = false;
    std::string message;  // what the message box says, success or failure
};

// Writes one block of the file; returns 0 on success or an errno value.
// The default writes with write(2); tests put a failing writer in its place.
using BlockWriter = std::function<int(int fd, const char* data, std::size_t size)>;

// Saves the record as "pelq.hst" in the current directory. The file is
// written beside the old one under a temporary name and renamed into place,
// so a failure at any step leaves any old file whole and no partial file
// behind. A current directory that cannot be named (removed, or its full
// name longer than PATH_MAX) is a failure too. Never throws.
SaveResult SaveHistoryFile(const std::string& record, const BlockWriter& writer = {});

}  // namespace quorvel
