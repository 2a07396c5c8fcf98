#include "tag_scan.h"

#include <algorithm>
#include <array>

namespace quorvel::help {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// Where `what` (lower case) next starts at or after `from`, ignoring case;
// the end of `s` when it does not.
std::size_t FindIgnoringCase(std::string_view s, std::string_view what, std::size_t from) {
    for (std::size_t i = from; i + what.size() <= s.size(); ++i)
        if (EqualsIgnoringCase(s.substr(i, what.size()), what)) return i;
    return s.size();
}

// Elements whose contents the tokenizer reads as text up to their end tag.
constexpr std::array<std::string_view, 9> kTextElements{
    "script", "style", "title", "textarea", "xmp", "iframe", "noembed", "noframes", "noscript"};

class Scanner {
public:
    explicit Scanner(std::string_view s) : s_(s) {}

    TagScan Run() {
        TagScan scan;
        scan.tags = static_cast<std::size_t>(std::count(s_.begin(), s_.end(), '<'));
        std::size_t i = 0;
        while (i < s_.size()) {
            if (s_[i] != '<') {
                ++i;
                continue;
            }
            const std::string_view rest = s_.substr(i);
            if (rest.size() > 1 && IsAsciiLetter(rest[1])) {
                i = Tag(i + 1, scan, true);
            } else if (rest.size() > 2 && rest[1] == '/' && IsAsciiLetter(rest[2])) {
                i = Tag(i + 2, scan, false);
            } else if (rest.substr(0, 4) == "<!--") {
                i = Comment(i + 4);
            } else if (rest.size() > 1 && (rest[1] == '!' || rest[1] == '?' || rest[1] == '/')) {
                // Doctypes and bogus comments end at the first ">".
                const std::size_t end = s_.find('>', i + 2);
                i = end == std::string_view::npos ? s_.size() : end + 1;
            } else {
                ++i;  // a "<" that starts nothing is text
            }
        }
        return scan;
    }

private:
    // Reads a tag whose name starts at `i`; returns where the text after it
    // starts.
    std::size_t Tag(std::size_t i, TagScan& scan, bool start) {
        const std::size_t nameStart = i;
        while (i < s_.size() && !IsSpace(s_[i]) && s_[i] != '/' && s_[i] != '>') ++i;
        const std::string_view name = s_.substr(nameStart, i - nameStart);
        std::size_t attributes = 0;
        while (i < s_.size()) {
            while (i < s_.size() && (IsSpace(s_[i]) || s_[i] == '/')) ++i;
            if (i >= s_.size()) break;
            if (s_[i] == '>') {
                ++i;
                break;
            }
            ++attributes;
            // A name's first character may be anything, "=" and quotes included.
            ++i;
            while (i < s_.size() && !IsSpace(s_[i]) && s_[i] != '/' && s_[i] != '>' && s_[i] != '=')
                ++i;
            while (i < s_.size() && IsSpace(s_[i])) ++i;
            if (i >= s_.size() || s_[i] != '=') continue;
            ++i;
            while (i < s_.size() && IsSpace(s_[i])) ++i;
            if (i < s_.size() && (s_[i] == '"' || s_[i] == '\'')) {
                const std::size_t end = s_.find(s_[i], i + 1);
                i = end == std::string_view::npos ? s_.size() : end + 1;
            } else {
                while (i < s_.size() && !IsSpace(s_[i]) && s_[i] != '>') ++i;
            }
        }
        scan.mostAttributes = std::max(scan.mostAttributes, attributes);
        if (!start) return i;
        if (EqualsIgnoringCase(name, "plaintext")) return s_.size();
        for (std::string_view text : kTextElements) {
            if (!EqualsIgnoringCase(name, text)) continue;
            // Up to "</name", which the loop then reads as an end tag.
            std::size_t end = i;
            while ((end = FindIgnoringCase(s_, "</", end)) < s_.size()) {
                const std::size_t after = end + 2 + text.size();
                if (EqualsIgnoringCase(s_.substr(end + 2, text.size()), text) &&
                    (after >= s_.size() || IsSpace(s_[after]) || s_[after] == '/' ||
                     s_[after] == '>'))
                    return end;
                end += 2;
            }
            return s_.size();
        }
        return i;
    }

    // A comment whose text starts at `i`: "<!-->" and "<!--->" end at once,
    // others at "-->" or "--!>".
    std::size_t Comment(std::size_t i) {
        const std::string_view rest = s_.substr(i);
        if (rest.substr(0, 1) == ">") return i + 1;
        if (rest.substr(0, 2) == "->") return i + 2;
        for (std::size_t j = i; j + 2 < s_.size(); ++j) {
            if (s_.compare(j, 3, "-->") == 0) return j + 3;
            if (s_.compare(j, 4, "--!>") == 0) return j + 4;
        }
        return s_.size();
    }

    std::string_view s_;
};

}  // namespace

TagScan ScanTags(std::string_view html) { return Scanner(html).Run(); }

}  // namespace quorvel::help
