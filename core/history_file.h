// The history file: the move record written out as "pelq.hst".
#pragma once

#include <string>

#include "careful_save.h"

namespace quorvel {

// The file's name as created, and as the success message spells it.
inline constexpr const char* kHistoryFileName = "pelq.hst";
inline constexpr const char* kHistoryFileShownName = "PELQ.HST";

// The bytes of the file for a move record: the record, then one more CR LF.
std::string HistoryFileText(const std::string& record);

// "<folder>/PELQ.HSTに保存しました" (one "/" only, also for the root). The
// folder is shown whole, however long, as VisibleText shows it: the message
// box wraps what does not fit on one line. An empty folder, one that could
// not be named, is said as "現在のフォルダーの" (the current folder's) instead.
std::string SavedMessage(const std::string& folder);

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
// SaveFileCarefully writes a file: wherever a plain open of that name would
// write, a folder deeper than PATH_MAX too. A current directory already
// removed is a failure, as it is for a plain open. The message names the
// folder as it is called once the save is done, so a folder renamed
// meanwhile is named by its new name; where that name cannot be told (or
// the current directory is no longer the folder saved in) it says "the
// current folder" instead. Never throws.
SaveResult SaveHistoryFile(const std::string& record, const BlockWriter& writer = {});

}  // namespace quorvel
