#include "history_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "text_rules.h"

namespace quorvel {
namespace {

int WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return 0;
}

// The permissions a plain create would have given: 0666 less the umask.
mode_t CreationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes the text to a fresh temporary file in the current directory and
// renames it over "pelq.hst". Returns 0 or the errno of the step that failed.
int ReplaceFile(const std::string& text, const BlockWriter& writer) {
    // Relative names keep a current directory of any length usable.
    char temp[] = ".pelq.hst.XXXXXX";
    const int fd = ::mkstemp(temp);
    if (fd < 0) return errno;

    int err = ::fchmod(fd, CreationMode()) == 0 ? 0 : errno;
    if (err == 0) err = writer ? writer(fd, text.data(), text.size())
                               : WriteAll(fd, text.data(), text.size());
    // A full disk may only show at fsync or close.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(temp, kHistoryFileName) != 0) err = errno;
    if (err != 0) ::unlink(temp);
    return err;
}

}  // namespace

std::string HistoryFileText(const std::string& record) { return record + "\r\n"; }

std::string SavedMessage(const std::string& folder) {
    return JoinFolderAndName(folder, '/', kHistoryFileShownName) + "に保存しました";
}

std::string NotSavedMessage(const std::string& folder, const std::string& reason) {
    return JoinFolderAndName(folder, '/', kHistoryFileShownName) +
           "を保存できませんでした。\n" + reason;
}

SaveResult SaveHistoryFile(const std::string& record, const BlockWriter& writer) {
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    if (ec) return {false, NotSavedMessage(".", ec.message())};
    // The message has to say where the file went. A folder deeper than the
    // system can name in one piece cannot be shown as that place, nor the file
    // found again by its full name: refuse before anything is written.
    if (folder.size() + 1 + std::strlen(kHistoryFileName) + 1 > PATH_MAX)
        return {false, NotSavedMessage(".", std::strerror(ENAMETOOLONG))};

    const int err = ReplaceFile(HistoryFileText(record), writer);
    if (err != 0) return {false, NotSavedMessage(folder, std::strerror(err))};
    return {true, SavedMessage(folder)};
}

}  // namespace quorvel
