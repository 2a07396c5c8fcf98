#include "history_file.h"

#include <langinfo.h>
#include <locale.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "text_rules.h"
#include "visible_text.h"

namespace quorvel {
namespace {

// Said in the name's place when the current folder has no name to show.
constexpr const char* kRemovedFolder = "削除された現在のフォルダーの";
constexpr const char* kUnnamedFolder = "現在のフォルダーの";

constexpr const char* kSaved = "に保存しました";
constexpr const char* kNotSaved = "を保存できませんでした。\n";

std::size_t CharacterCount(std::string_view utf8) {
    std::size_t n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// The name as VisibleText shows it, cut into the pieces it shows one by one:
// a lead byte with its continuation bytes, so that no character and no
// escape is ever cut in two.
std::vector<std::string> ShownPieces(std::string_view name) {
    std::vector<std::string> pieces;
    while (!name.empty()) {
        std::size_t end = 1;
        while (end < name.size() && end < 4 &&
               (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        pieces.push_back(VisibleText(name.substr(0, end)));
        name.remove_prefix(end);
    }
    return pieces;
}

// A message box is at most as wide as the screen; on the smallest screens
// the game fits, 80 characters of the default font and the rest of the
// sentence take about two thirds of it. Names of wide characters may take
// more, but a line can break between any two of them. What is cut is the
// middle: the start says where the folder is, the end which one it is, and
// the file's own name comes after it.
std::string ShownFolder(const std::string& folder) {
    std::string whole = VisibleText(folder);
    if (CharacterCount(whole) <= kShownFolderLength) return whole;
    const std::vector<std::string> pieces = ShownPieces(folder);
    std::string head, tail;
    std::size_t length = 1;  // the "…"
    std::size_t first = 0, last = pieces.size();
    for (; first < last && length + CharacterCount(pieces[first]) <= 1 + kShownFolderLength / 2;
         ++first) {
        head += pieces[first];
        length += CharacterCount(pieces[first]);
    }
    for (; last > first && length + CharacterCount(pieces[last - 1]) <= kShownFolderLength;
         --last) {
        tail.insert(0, pieces[last - 1]);
        length += CharacterCount(pieces[last - 1]);
    }
    return head + "…" + tail;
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

std::string SavedMessage(const std::string& folder) {
    return JoinFolderAndName(ShownFolder(folder), '/', kHistoryFileShownName) + kSaved;
}

std::string NotSavedMessage(const std::string& folder, const std::string& reason) {
    return JoinFolderAndName(ShownFolder(folder), '/', kHistoryFileShownName) + kNotSaved + reason;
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
    std::error_code ec;
    const std::string folder = std::filesystem::current_path(ec).string();
    if (ec) {
        const char* where =
            ec == std::errc::no_such_file_or_directory ? kRemovedFolder : kUnnamedFolder;
        return {false,
                where + std::string(kHistoryFileShownName) + kNotSaved + ReasonText(ec.value())};
    }
    // The message has to say where the file went. A folder deeper than the
    // system can name in one piece cannot be shown as that place, nor the file
    // found again by its full name: refuse before anything is written.
    if (folder.size() + 1 + std::strlen(kHistoryFileName) + 1 > PATH_MAX)
        return {false, NotSavedMessage(folder, ReasonText(ENAMETOOLONG))};

    const int err = SaveFileCarefully(kHistoryFileName, HistoryFileText(record), writer);
    if (err == kNotARegularFile) return {false, NotSavedMessage(folder, NotARegularFileText())};
    if (err != 0) return {false, NotSavedMessage(folder, ReasonText(err))};
    return {true, SavedMessage(folder)};
}

}  // namespace quorvel
