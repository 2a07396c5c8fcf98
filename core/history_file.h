// The history file: the move record written out as "pelq.hst".
#pragma once

#include <cstddef>
#include <string>

#include "careful_save.h"

namespace quorvel {

// The file's name as created, and as the success message spells it.
inline constexpr const char* kHistoryFileName = "pelq.hst";
inline constexpr const char* kHistoryFileShownName = "PELQ.HST";

// The bytes of the file for a move record: the record, then one more CR LF.
std::string HistoryFileText(const std::string& record);

// "<folder>/PELQ.HSTに保存しました" (one "/" only, also for the root). The
// folder is shown as VisibleText shows it, and one longer than
// kShownFolderLength characters loses its middle to "…", so that the end of
// the message always fits the box.
std::string SavedMessage(const std::string& folder);
inline constexpr std::size_t kShownFolderLength = 80;

// "<folder>/PELQ.HSTを保存できませんでした。" and the reason on a line of its
// own; the folder is shown as in SavedMessage.
std::string NotSavedMessage(const std::string& folder, const std::string& reason);

// The system's text for an errno value: its Japanese text where the
// process's messages are in Japanese and the system has that text, else the
// English one, whatever other language the messages are in.
std::string ReasonText(int err);

// The reason given for a name that is a pipe, a device or a socket
// (kNotARegularFile), in the language ReasonText would use.
std::string NotARegularFileText();

struct SaveResult {
    bool saved = false;
    std::string message;  // what the message box says, success or failure
};

// Saves the record as "pelq.hst" in the current directory, as
// SaveFileCarefully writes a file. A current directory that cannot be named
// (removed, or its full name longer than PATH_MAX) is a failure too, and the
// message then says what is known of it. Never throws.
SaveResult SaveHistoryFile(const std::string& record, const BlockWriter& writer = {});

}  // namespace quorvel
