/*
 * Walks the finished HTML once from left to right, taking stretches of text and tags in turn, and
 * returns the first broken rule as a message, or an empty string. Opening tags are pushed on a
 * stack, against which closing order, table structure and depth are judged, while running counters
 * are held to the budgets. The first failure ends the walk, so its cause is the one reported. A
 * refused document takes another path: it must carry a reason and nothing else.
 */
#include "help_document_check.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "help_budget.h"

namespace quorvel::help {

namespace {

// Opening or closing a block starts a new paragraph count, while inline tags let it run on. Void
// tags are never pushed on the stack, so they need no closing tag.
const std::set<std::string> kBlocks = {"h1", "h2", "h3",         "h4",    "h5", "h6", "p", "ul",
                                       "ol", "li", "blockquote", "table", "tr", "td", "th"};
const std::set<std::string> kInline = {"a", "b", "strong", "i", "em"};
const std::set<std::string> kVoid = {"br", "hr", "img"};

// Which attributes each tag may have, and the range of each number.
struct Range {
    // Both ends are allowed. With percent set, a value from 1% to 100% is accepted as well,
    // whatever least and most say.
    long least, most;
    bool percent;
};
// Looked up by tag, then by attribute. A tag found neither here nor in kTexts may carry no
// attributes at all.
const std::map<std::string, std::map<std::string, Range>> kNumbers = {
    {"table",
     {{"border", {0, kMaxBorder, false}},
      {"cellspacing", {0, kMaxCellSpacing, false}},
      {"cellpadding", {0, kMaxCellSpacing, false}},
      {"width", {1, kMaxPixels, true}}}},
    {"td",
     {{"colspan", {1, kMaxSpan, false}},
      {"rowspan", {1, kMaxSpan, false}},
      {"width", {1, kMaxPixels, true}}}},
    {"th",
     {{"colspan", {1, kMaxSpan, false}},
      {"rowspan", {1, kMaxSpan, false}},
      {"width", {1, kMaxPixels, true}}}},
    {"img", {{"width", {1, kMaxPixels, false}}, {"height", {1, kMaxPixels, false}}}},
};
const std::map<std::string, std::set<std::string>> kTexts = {{"a", {"href", "name"}},
                                                             {"img", {"src", "alt"}}};

// Takes plain digits only, so a sign, a blank or an empty value fails. Where percent is set, 50%
// passes while 0%, 101% and a lone % fail; elsewhere the % itself is a stray character.
bool NumberInRange(const std::string& value, const Range& range) {
    std::string digits = value;
    if (range.percent && !digits.empty() && digits.back() == '%') {
        digits.pop_back();
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        const long n = std::strtol(digits.c_str(), nullptr, 10);
        return n >= 1 && n <= 100;
    }
    // Nine digits fit even a 32-bit long, so strtol cannot overflow here. The percent branch needs
    // no such cap, as strtol returns LONG_MAX on overflow and that is above 100.
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long n = std::strtol(digits.c_str(), nullptr, 10);
    return n >= range.least && n <= range.most;
}

// Text between tags or inside a value: no markup characters but escaped
// ones. Returns its length in code points, or -1 when it holds markup.
long TextLength(const std::string& text, bool attribute) {
    long chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<' || c == '>' || (attribute && c == '"')) return -1;
        if (c == '&') {
            static const char* const kEscapes[] = {"&amp;", "&lt;", "&gt;", "&quot;"};
            const auto* known =
                std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](const char* e) {
                    return text.compare(i, std::char_traits<char>::length(e), e) == 0;
                });
            if (known == std::end(kEscapes)) return -1;
            // Moves to the escape's last byte, and the loop's own step passes it. c is still the
            // ampersand, so the whole escape counts as one character below.
            i += std::char_traits<char>::length(*known) - 1;
        }
        // Skips UTF-8 continuation bytes (10xxxxxx), so a character of three bytes counts once.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++chars;
    }
    return chars;
}

// The state of one walk over one document. It holds references to the document and its html, so
// the document must outlive it, and nothing resets the counters, so Run is good for one call.
class Checker {
public:
    explicit Checker(const HelpDocument& d) : d_(d), s_(d.html) {}

    std::string Run() {
        const std::string head = "<html><body>", tail = "</body></html>";
        // The size is tested before the tail is compared: for a string of just the 12-byte head,
        // 12 - 14 would wrap round and compare would throw.
        if (s_.compare(0, head.size(), head) != 0 || s_.size() < head.size() + tail.size() ||
            s_.compare(s_.size() - tail.size(), tail.size(), tail) != 0)
            return "not framed by <html><body> ... </body></html>";
        i_ = head.size();
        const std::size_t end = s_.size() - tail.size();
        while (i_ < end && problem_.empty()) {
            const std::size_t lt = std::min(s_.find('<', i_), end);
            Text(s_.substr(i_, lt - i_));
            if (lt == end || !problem_.empty()) break;
            const std::size_t gt = s_.find('>', lt);
            if (gt == std::string::npos || gt >= end) return At(lt, "a tag that does not end");
            Tag(lt, s_.substr(lt + 1, gt - lt - 1));
            i_ = gt + 1;
        }
        if (!problem_.empty()) return problem_;
        if (!open_.empty()) return "<" + open_.back() + "> never closed";
        // One picture may be shown many times, so the elements are counted apart from the
        // document's list of pictures.
        if (pictureElements_ > kMaxPictures) return "too many pictures";
        return {};
    }

private:
    std::string At(std::size_t where, const std::string& what) {
        return what + " at byte " + std::to_string(where);
    }

    void Fail(const std::string& what) {
        // Later failures are dropped, since one broken rule can set off others. i_ is the '<' of
        // the current tag or the start of the current text.
        if (problem_.empty()) problem_ = At(i_, what);
    }

    // Directly inside a table or a tr even a single blank fails; text belongs in the cells.
    void Text(const std::string& text) {
        if (!text.empty() && !open_.empty() && (open_.back() == "table" || open_.back() == "tr"))
            return Fail("text between the parts of a table");
        const long chars = TextLength(text, false);
        if (chars < 0) return Fail("markup in the text");
        paragraph_ += static_cast<std::size_t>(chars);
        total_ += static_cast<std::size_t>(chars);
        if (paragraph_ > kMaxParagraphChars) Fail("a paragraph over its budget");
        if (total_ > kMaxTextChars) Fail("text over its budget");
    }

    void Tag(std::size_t at, const std::string& inside) {
        i_ = at;
        if (!inside.empty() && inside[0] == '/') {
            const std::string name = inside.substr(1);
            // Only the innermost element may be closed: with p and then b open, a closing p fails
            // because b is on top.
            if (open_.empty() || open_.back() != name)
                return Fail("</" + name + "> closes nothing open");
            if (name == "table") --tables_;
            if (kBlocks.count(name)) paragraph_ = 0;
            open_.pop_back();
            return;
        }
        const std::size_t blank = std::min(inside.find(' '), inside.size());
        const std::string name = inside.substr(0, blank);
        if (!kBlocks.count(name) && !kInline.count(name) && !kVoid.count(name))
            return Fail("<" + name + "> is not kept");
        if (++elements_ > kMaxElements) return Fail("elements over their budget");
        if (name == "li" && ++items_ > kMaxListItems) return Fail("list items over their budget");
        if (name == "img") ++pictureElements_;
        const std::string parent = open_.empty() ? "body" : open_.back();
        const bool tablePart = name == "tr" || name == "td" || name == "th";
        // Each comparison binds both ways: a table takes only tr and a tr stands only in a table;
        // a tr takes only td or th, and these stand only in a tr.
        if ((parent == "table") != (name == "tr") ||
            (parent == "tr") != (name == "td" || name == "th") ||
            (tablePart && parent != "table" && parent != "tr"))
            return Fail("<" + name + "> inside <" + parent + ">");
        if (!Attributes(name, inside.substr(blank))) return;
        if (name == "br") {
            // A line break costs one character in both the paragraph and the whole text.
            if (++paragraph_ > kMaxParagraphChars || ++total_ > kMaxTextChars)
                Fail("text over its budget");
            return;
        }
        if (kBlocks.count(name) || name == "hr") paragraph_ = 0;
        if (kVoid.count(name)) return;
        open_.push_back(name);
        // Counted from <html>, as the builder counts its source.
        if (open_.size() + 2 > static_cast<std::size_t>(kMaxDepth)) return Fail("nested too deep");
        if (name == "table" && ++tables_ > kMaxTableDepth) Fail("tables nested too deep");
    }

    // Takes one attribute at a time off the front of rest. For a blank followed by width="50%", eq
    // is 6 and close is 11, so the name is the 5 bytes from 1 and the value the 3 bytes from 8.
    // What remains must be empty or start with a blank again.
    bool Attributes(const std::string& tag, std::string rest) {
        std::set<std::string> seen;
        while (!rest.empty()) {
            if (rest[0] != ' ') return Fail("attributes not separated"), false;
            const std::size_t eq = rest.find("=\"");
            const std::size_t close = eq == std::string::npos ? eq : rest.find('"', eq + 2);
            if (close == std::string::npos)
                return Fail("an attribute without a quoted value"), false;
            const std::string name = rest.substr(1, eq - 1);
            const std::string value = rest.substr(eq + 2, close - eq - 2);
            rest = rest.substr(close + 1);
            if (!seen.insert(name).second) return Fail("attribute " + name + " twice"), false;
            const auto numbers = kNumbers.find(tag);
            const auto texts = kTexts.find(tag);
            if (numbers != kNumbers.end() && numbers->second.count(name)) {
                if (!NumberInRange(value, numbers->second.at(name)))
                    return Fail(tag + " " + name + "=\"" + value + "\" out of range"), false;
            } else if (texts != kTexts.end() && texts->second.count(name)) {
                if (TextLength(value, true) < 0) return Fail("markup in a value"), false;
                // The value is measured with its escapes, and the longest of them turns one byte
                // into six.
                if (value.size() > kMaxAttributeBytes * 6)
                    return Fail("a value over its budget"), false;
                // An empty href fails too: value[0] is then the terminating null.
                if (name == "href" && value[0] != '#')
                    return Fail("a link out of the document"), false;
                if (name == "src" && !PictureIndexed(value))
                    return Fail("a picture not named by index"), false;
            } else {
                return Fail(tag + " may not have " + name), false;
            }
        }
        if (tag == "img" && !seen.count("src")) return Fail("a picture without a name"), false;
        return true;
    }

    // Compares with the names made for the document's own pictures, so an index past the end of
    // the list fails like any other name.
    bool PictureIndexed(const std::string& src) {
        for (std::size_t n = 0; n < d_.pictures.size(); ++n)
            if (src == PictureName(n)) return true;
        return false;
    }

    const HelpDocument& d_;
    const std::string& s_;
    std::size_t i_ = 0;
    std::vector<std::string> open_;
    std::string problem_;
    std::size_t elements_ = 0, items_ = 0, pictureElements_ = 0, paragraph_ = 0, total_ = 0;
    int tables_ = 0;
};

}  // namespace

std::string CheckHelpDocument(const HelpDocument& document) {
    if (!document.ok) {
        if (document.fault.empty()) return "refused without a reason";
        if (!document.html.empty() || !document.pictures.empty()) return "refused but not empty";
        return {};
    }
    if (!document.fault.empty()) return "shown with a fault";
    if (document.pictures.size() > kMaxPictures) return "more pictures than the budget";
    // The text shows pictures only by index, so their real names have to be checked here.
    for (const std::string& name : document.pictures)
        if (name.empty() || name.size() > kMaxAttributeBytes) return "a picture name out of bounds";
    return Checker(document).Run();
}

}  // namespace quorvel::help
