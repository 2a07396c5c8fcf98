#include "history_file.h"

#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "text_rules.h"
#include "visible_text.h"

namespace quorvel {
namespace {

// Said in the name's place when the current folder has no name to show.
constexpr const char* kRemovedFolder = "削除された現在のフォルダーの";
constexpr const char* kUnnamedFolder = "現在のフォルダーの";

constexpr const char* kSaved = "に保存しました";
constexpr const char* kNotSaved = "を保存できませんでした。\n";

// The current folder's name now, if it still is the folder `saved` (the
// one the save went to): empty where it cannot be told.
std::string FolderNameNow(const FileDescriptor& saved) {
    std::error_code ec;
    const std::string name = std::filesystem::current_path(ec).string();
    struct stat there {
    }, here{};
    if (ec || ::fstat(saved.Number(), &there) != 0 || ::stat(".", &here) != 0 ||
        there.st_dev != here.st_dev || there.st_ino != here.st_ino)
        return {};
    return name;
}

std::string ShownPlace(const std::string& folder) {
    return folder.empty() ? std::string(kUnnamedFolder) + kHistoryFileShownName
                          : JoinFolderAndName(VisibleText(folder), '/', kHistoryFileShownName);
}

bool IsJapanese(const char* localeName) {
    return localeName && std::strncmp(localeName, "ja", 2) == 0 &&
           std::strchr("_.@", localeName[2]);
}

// The text of `err` in `name`'s language, when that locale exists here and
// writes UTF-8 (the message is UTF-8 whatever the process's own charset).
bool ReasonIn(const char* name, int err, std::string& text) {
    const locale_t locale =
        ::newlocale(LC_MESSAGES_MASK | LC_CTYPE_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) return false;
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, locale), "UTF-8") == 0;
    if (utf8) text = ::strerror_l(err, locale);
    ::freelocale(locale);
    return utf8;
}

}  // namespace

std::string HistoryFileText(const std::string& record) { return record + "\r\n"; }

std::string SavedMessage(const std::string& folder) { return ShownPlace(folder) + kSaved; }

std::string NotSavedMessage(const std::string& folder, const std::string& reason) {
    return ShownPlace(folder) + kNotSaved + reason;
}

std::string ReasonText(int err) {
    std::string text;
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    // The process's own locale first; one in another charset may have a
    // UTF-8 sibling.
    if (IsJapanese(messages) &&
        (ReasonIn(messages, err, text) || ReasonIn("ja_JP.UTF-8", err, text)))
        return text;
    // "C" has the untranslated texts, which are English.
    if (ReasonIn("C.UTF-8", err, text) || ReasonIn("C", err, text)) return text;
    return std::strerror(err);
}

std::string NotARegularFileText() {
    // In the language the system's own reasons are given in.
    return IsJapanese(std::setlocale(LC_MESSAGES, nullptr)) ? "通常のファイルではありません"
                                                            : "Not a regular file";
}

SaveResult SaveHistoryFile(const std::string& record, const BlockWriter& writer) {
    const FileDescriptor folder(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    // A folder already removed takes no new file: said before anything is
    // tried, since it has no name to show.
    struct stat seen {};
    if (folder && ::fstat(folder.Number(), &seen) == 0 && seen.st_nlink == 0)
        return {false, kRemovedFolder + std::string(kHistoryFileShownName) + kNotSaved +
                           ReasonText(ENOENT)};
    const int err =
        folder ? SaveFileCarefully(folder, kHistoryFileName, HistoryFileText(record), writer)
               : errno;
    // Named after the save: the folder may have been renamed meanwhile.
    const std::string where = folder ? FolderNameNow(folder) : std::string();
    if (err == kNotARegularFile) return {false, NotSavedMessage(where, NotARegularFileText())};
    if (err != 0) return {false, NotSavedMessage(where, ReasonText(err))};
    return {true, SavedMessage(where)};
}

}  // namespace quorvel
