#include "help_document.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "help_budget.h"
#include "tag_scan.h"
#include "text_clusters.h"

namespace quorvel::help {

namespace {

std::string Fault(const char* what, std::size_t limit, const char* unit) {
    return std::string(what) + "（" + std::to_string(limit) + " " + unit + "まで表示します）。";
}

// The code points of valid UTF-8, one by one.
template <typename Each>
void ForEachCodePoint(std::string_view utf8, Each each) {
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        each(cp);
        i += length;
    }
}

// The controls that open, close or mark a run of the other direction.
bool IsBidiControl(char32_t cp) {
    return cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}

// What makes text slow to shape, lay out and draw: code points joined to
// one letter, runs of the other direction, each of which is shaped on its
// own, and emoji drawn from a colour font. Counted over all the text of one
// help file, piece by piece as it comes: a cluster may go on from one piece
// of text into the next.
class ShapingCount {
public:
    // The fault of the first limit that `text` takes the count past, or "".
    std::string Add(std::string_view text, bool inTable = false) {
        bool tooManyJoined = false;
        const std::size_t emojiBefore = clusters_.Pictures();
        ForEachCodePoint(text, [&](char32_t cp) {
            clusters_.Add(cp);
            if (clusters_.Joined() > kMaxJoinedToALetter) tooManyJoined = true;
            if (IsBidiControl(cp)) ++bidiControls_;
        });
        if (inTable) tableEmoji_ += clusters_.Pictures() - emojiBefore;
        if (tooManyJoined)
            return Fault("一つの文字に付く記号が多すぎます", kMaxJoinedToALetter, "個");
        if (bidiControls_ > kMaxBidiControls)
            return Fault("文字の向きを変える制御文字が多すぎます", kMaxBidiControls, "個");
        if (clusters_.Pictures() > kMaxEmoji) return Fault("絵文字が多すぎます", kMaxEmoji, "個");
        if (tableEmoji_ > kMaxTableEmoji)
            return Fault("表の中の絵文字が多すぎます", kMaxTableEmoji, "個");
        return {};
    }

private:
    ClusterWalk clusters_;
    std::size_t bidiControls_ = 0, tableEmoji_ = 0;
};

std::size_t CodePoints(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"':
            if (attribute) {
                out += "&quot;";
                break;
            }
            [[fallthrough]];
        default: out += c;
        }
    }
}

// HTML's reading of a number: blanks, digits, then anything (so "100px" is
// 100). A percentage keeps its "%". Nothing when there are no digits.
struct Number {
    long value;
    bool percent;
};
std::optional<Number> ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' ||
                               text[i] == '\r' || text[i] == '\f'))
        ++i;
    if (i < text.size() && text[i] == '+') ++i;
    long value = 0;
    const std::size_t first = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1000000L);
    if (i == first) return std::nullopt;
    return Number{value, i < text.size() && text[i] == '%'};
}

enum class Kind { Drop, Skip, Block, Inline, Void, Table, Row, Cell, Section };

// What becomes of each tag: kept as a block or inline element or one with
// no contents, kept as table structure, left out with its text kept (Drop),
// or left out with everything inside it (Skip: the head, scripts, styles,
// whose text a reader never sees).
Kind KindOf(GumboTag tag) {
    switch (tag) {
    case GUMBO_TAG_H1:
    case GUMBO_TAG_H2:
    case GUMBO_TAG_H3:
    case GUMBO_TAG_H4:
    case GUMBO_TAG_H5:
    case GUMBO_TAG_H6:
    case GUMBO_TAG_P:
    case GUMBO_TAG_UL:
    case GUMBO_TAG_OL:
    case GUMBO_TAG_LI:
    case GUMBO_TAG_BLOCKQUOTE: return Kind::Block;
    case GUMBO_TAG_A:
    case GUMBO_TAG_B:
    case GUMBO_TAG_STRONG:
    case GUMBO_TAG_I:
    case GUMBO_TAG_EM: return Kind::Inline;
    case GUMBO_TAG_BR:
    case GUMBO_TAG_HR:
    case GUMBO_TAG_IMG: return Kind::Void;
    case GUMBO_TAG_TABLE: return Kind::Table;
    case GUMBO_TAG_THEAD:
    case GUMBO_TAG_TBODY:
    case GUMBO_TAG_TFOOT: return Kind::Section;
    case GUMBO_TAG_TR: return Kind::Row;
    case GUMBO_TAG_TD:
    case GUMBO_TAG_TH: return Kind::Cell;
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_TITLE:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_CAPTION:
    case GUMBO_TAG_COLGROUP:
    case GUMBO_TAG_COL: return Kind::Skip;
    default: return Kind::Drop;
    }
}

const GumboAttribute* Attribute(const GumboElement& e, const char* name) {
    return gumbo_get_attribute(&e.attributes, name);
}

class Builder {
public:
    HelpDocument Build(std::string_view utf8) {
        const TagScan scan = ScanTags(utf8);
        if (scan.tags > kMaxTags) return Refused(Fault("タグが多すぎます", kMaxTags, "個"));
        if (scan.mostAttributes > kMaxAttributesPerTag)
            return Refused(Fault("一つのタグの属性が多すぎます", kMaxAttributesPerTag, "個"));

        GumboOptions options = kGumboDefaultOptions;
        options.max_errors = 0;  // the errors are not shown; keeping them costs memory
        const auto destroy = [&options](GumboOutput* o) { gumbo_destroy_output(&options, o); };
        std::unique_ptr<GumboOutput, decltype(destroy)> parsed(
            gumbo_parse_with_options(&options, utf8.data(), utf8.size()), destroy);
        if (!parsed) return Refused("HTML として読めません。");

        out_ = "<html><body>";
        if (!Children(*parsed->root, 1)) return Refused(fault_);
        out_ += "</body></html>";
        HelpDocument document;
        document.ok = true;
        document.html = std::move(out_);
        document.pictures = std::move(pictures_);
        return document;
    }

private:
    static HelpDocument Refused(std::string fault) {
        HelpDocument document;
        document.fault = std::move(fault);
        return document;
    }

    bool Fail(std::string fault) {
        fault_ = std::move(fault);
        return false;
    }

    // The children of `node`, which stands at `depth` (<html> is 1). Only
    // kept elements are written; the root's own tag is written by the caller.
    bool Children(const GumboNode& node, int depth, bool inTable = false) {
        const GumboVector& children = node.v.element.children;
        for (unsigned int i = 0; i < children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(children.data[i]);
            if (!Node(*child, depth + 1, inTable)) return false;
        }
        return true;
    }

    bool Node(const GumboNode& node, int depth, bool inTable) {
        switch (node.type) {
        case GUMBO_NODE_TEXT:
        case GUMBO_NODE_CDATA:
        case GUMBO_NODE_WHITESPACE:
            // Text between table parts has nowhere to go; the parser has
            // already moved any but blanks out of the table.
            return inTable || Text(node.v.text.text);
        case GUMBO_NODE_ELEMENT:
        case GUMBO_NODE_TEMPLATE: return Element(node, depth, inTable);
        default: return true;  // comments, the document node
        }
    }

    bool Text(std::string_view text) {
        if (!CountChars(CodePoints(text))) return false;
        if (std::string fault = shaping_.Add(text, tableDepth_ > 0); !fault.empty())
            return Fail(std::move(fault));
        AppendEscaped(out_, text, false);
        return true;
    }

    bool CountChars(std::size_t chars) {
        paragraphChars_ += chars;
        textChars_ += chars;
        if (paragraphChars_ > kMaxParagraphChars)
            return Fail(Fault("一つの段落が長すぎます", kMaxParagraphChars, "文字"));
        if (textChars_ > kMaxTextChars)
            return Fail(Fault("文字が多すぎます", kMaxTextChars, "文字"));
        if (tableDepth_ > 0 && (tableChars_ += chars) > kMaxTableTextChars)
            return Fail(Fault("表の中の文字が多すぎます", kMaxTableTextChars, "文字"));
        return true;
    }

    bool Element(const GumboNode& node, int depth, bool inTable) {
        if (depth > kMaxDepth) return Fail(Fault("要素の入れ子が深すぎます", kMaxDepth, "段"));
        const GumboElement& e = node.v.element;
        if (e.attributes.length > kMaxAttributesPerTag)
            return Fail(Fault("一つのタグの属性が多すぎます", kMaxAttributesPerTag, "個"));
        const Kind kind = KindOf(e.tag);
        // Inside a table only its rows and cells are kept; anything else
        // there (a form, stray foreign elements) goes with its contents.
        if (inTable && kind != Kind::Section && kind != Kind::Row && kind != Kind::Cell)
            return true;
        switch (kind) {
        case Kind::Skip: return true;
        case Kind::Drop:
        case Kind::Section: return Children(node, depth, inTable);
        case Kind::Table: return Table(node, depth);
        case Kind::Row:
            if (!inTable) return Children(node, depth);
            return Kept(node, depth, true, true);
        case Kind::Cell:
            if (!inTable) return Children(node, depth);
            return Kept(node, depth, true, false);
        case Kind::Block: return Kept(node, depth, true, false);
        case Kind::Inline: return Kept(node, depth, false, false);
        case Kind::Void: return Void(e);
        }
        return true;
    }

    bool Count(GumboTag tag) {
        if (++elements_ > kMaxElements) return Fail(Fault("要素が多すぎます", kMaxElements, "個"));
        if (tag == GUMBO_TAG_LI && ++listItems_ > kMaxListItems)
            return Fail(Fault("リストの項目が多すぎます", kMaxListItems, "個"));
        return true;
    }

    // An element kept with its contents. A block starts and ends a paragraph.
    bool Kept(const GumboNode& node, int depth, bool block, bool childrenInTable) {
        const GumboElement& e = node.v.element;
        if (!Count(e.tag)) return false;
        if (block) paragraphChars_ = 0;
        const char* name = gumbo_normalized_tagname(e.tag);
        out_ += '<';
        out_ += name;
        Attributes(e);
        out_ += '>';
        if (!Children(node, depth, childrenInTable)) return false;
        out_ += "</";
        out_ += name;
        out_ += '>';
        if (block) paragraphChars_ = 0;
        return true;
    }

    bool Void(const GumboElement& e) {
        if (e.tag == GUMBO_TAG_IMG) return Picture(e);
        if (!Count(e.tag)) return false;
        if (e.tag == GUMBO_TAG_HR) {
            paragraphChars_ = 0;
            out_ += "<hr>";
        } else {
            // A line break stays in its paragraph, which is laid out as one
            // piece however many lines it has: it counts as a character.
            if (!CountChars(1)) return false;
            out_ += "<br>";
        }
        return true;
    }

    bool Picture(const GumboElement& e) {
        const GumboAttribute* src = Attribute(e, "src");
        // A picture with no name to look for would show the toolkit's own
        // "missing picture" sign; it is left out.
        if (!src || !*src->value || std::string_view(src->value).size() > kMaxAttributeBytes)
            return true;
        if (++pictureElements_ > kMaxPictures)
            return Fail(Fault("絵が多すぎます", kMaxPictures, "枚"));
        if (!Count(e.tag)) return false;
        const auto known = std::find(pictures_.begin(), pictures_.end(), src->value);
        const std::size_t index = static_cast<std::size_t>(known - pictures_.begin());
        if (known == pictures_.end()) pictures_.emplace_back(src->value);
        out_ += "<img src=\"" + PictureName(index) + '"';
        Size(e, "width", kMaxPixels, false);
        Size(e, "height", kMaxPixels, false);
        TextAttribute(e, "alt");
        out_ += '>';
        return true;
    }

    bool Table(const GumboNode& node, int depth) {
        if (++tableDepth_ > kMaxTableDepth)
            return Fail(Fault("表の中の表が深すぎます", kMaxTableDepth, "段"));
        if (!Grid(node)) return false;
        if (!Kept(node, depth, true, true)) return false;
        --tableDepth_;
        return true;
    }

    // Counts the places of the table's grid as the layout will make it:
    // every row as wide as the widest, spans included.
    bool Grid(const GumboNode& table) {
        std::vector<int> covered;  // rows each column is still taken for by a span from above
        long rows = 0, columns = 0, spanEnd = 0;
        const auto row = [&](const GumboNode& tr) {
            int column = 0;
            const GumboVector& cells = tr.v.element.children;
            for (unsigned int i = 0; i < cells.length; ++i) {
                const auto* cell = static_cast<const GumboNode*>(cells.data[i]);
                if (cell->type != GUMBO_NODE_ELEMENT || KindOf(cell->v.element.tag) != Kind::Cell)
                    continue;
                while (column < static_cast<int>(covered.size()) && covered[column] > 0) ++column;
                const int colspan = Span(cell->v.element, "colspan");
                const int rowspan = Span(cell->v.element, "rowspan");
                if (column + colspan > kMaxTableColumns) return false;
                if (covered.size() < static_cast<std::size_t>(column + colspan))
                    covered.resize(column + colspan, 0);
                for (int c = column; c < column + colspan; ++c) covered[c] = rowspan;
                column += colspan;
                spanEnd = std::max(spanEnd, rows + rowspan);
            }
            columns = std::max<long>(columns, static_cast<long>(covered.size()));
            for (int& c : covered) c = std::max(0, c - 1);
            ++rows;
            return true;
        };
        const GumboVector& parts = table.v.element.children;
        for (unsigned int i = 0; i < parts.length; ++i) {
            const auto* part = static_cast<const GumboNode*>(parts.data[i]);
            if (part->type != GUMBO_NODE_ELEMENT) continue;
            const Kind kind = KindOf(part->v.element.tag);
            if (kind == Kind::Row) {
                if (!row(*part)) return Fail(Fault("表の列が多すぎます", kMaxTableColumns, "列"));
            } else if (kind == Kind::Section) {
                const GumboVector& trs = part->v.element.children;
                for (unsigned int j = 0; j < trs.length; ++j) {
                    const auto* tr = static_cast<const GumboNode*>(trs.data[j]);
                    if (tr->type == GUMBO_NODE_ELEMENT && KindOf(tr->v.element.tag) == Kind::Row &&
                        !row(*tr))
                        return Fail(Fault("表の列が多すぎます", kMaxTableColumns, "列"));
                }
            }
        }
        tableCells_ += static_cast<std::size_t>(std::max(rows, spanEnd) * columns);
        if (tableCells_ > kMaxTableCells)
            return Fail(Fault("表のます目が多すぎます", kMaxTableCells, "個"));
        return true;
    }

    static int Span(const GumboElement& cell, const char* name) {
        const GumboAttribute* a = Attribute(cell, name);
        const std::optional<Number> n = a ? ReadNumber(a->value) : std::nullopt;
        return n ? static_cast<int>(std::clamp<long>(n->value, 1, kMaxSpan)) : 1;
    }

    // The attributes each kept tag may carry, with their values made safe.
    void Attributes(const GumboElement& e) {
        switch (e.tag) {
        case GUMBO_TAG_A: {
            const GumboAttribute* href = Attribute(e, "href");
            // Only places inside this document; any other link is shown as
            // its text.
            if (href && href->value[0] == '#' &&
                std::string_view(href->value).size() <= kMaxAttributeBytes)
                Write("href", href->value);
            TextAttribute(e, "name");
            break;
        }
        case GUMBO_TAG_TABLE:
            Size(e, "border", kMaxBorder, false, 0);
            Size(e, "cellspacing", kMaxCellSpacing, false, 0);
            Size(e, "cellpadding", kMaxCellSpacing, false, 0);
            Size(e, "width", kMaxPixels, true);
            break;
        case GUMBO_TAG_TD:
        case GUMBO_TAG_TH:
            for (const char* span : {"colspan", "rowspan"})
                if (Attribute(e, span)) Write(span, std::to_string(Span(e, span)));
            Size(e, "width", kMaxPixels, true);
            break;
        default: break;
        }
    }

    // A number attribute clamped to [least, most]; a percentage (where
    // allowed) to [1, 100].
    void Size(const GumboElement& e, const char* name, long most, bool percentAllowed,
              long least = 1) {
        const GumboAttribute* a = Attribute(e, name);
        const std::optional<Number> n = a ? ReadNumber(a->value) : std::nullopt;
        if (!n) return;
        if (n->percent && percentAllowed)
            Write(name, std::to_string(std::clamp<long>(n->value, 1, 100)) + "%");
        else
            Write(name, std::to_string(std::clamp(n->value, least, most)));
    }

    void TextAttribute(const GumboElement& e, const char* name) {
        const GumboAttribute* a = Attribute(e, name);
        if (a && std::string_view(a->value).size() <= kMaxAttributeBytes) Write(name, a->value);
    }

    void Write(const char* name, std::string_view value) {
        out_ += ' ';
        out_ += name;
        out_ += "=\"";
        AppendEscaped(out_, value, true);
        out_ += '"';
    }

    std::string out_;
    std::string fault_;
    std::vector<std::string> pictures_;
    std::size_t elements_ = 0, listItems_ = 0, pictureElements_ = 0, tableCells_ = 0;
    std::size_t paragraphChars_ = 0, textChars_ = 0, tableChars_ = 0;
    ShapingCount shaping_;
    int tableDepth_ = 0;
};

}  // namespace

std::string PictureName(std::size_t index) { return "help-picture:" + std::to_string(index); }

HelpDocument BuildHelpDocument(std::string_view utf8) { return Builder().Build(utf8); }

std::string CheckPlainHelpText(std::string_view utf8) {
    if (CodePoints(utf8) > kMaxTextChars) return Fault("文字が多すぎます", kMaxTextChars, "文字");
    std::size_t start = 0;
    while (start <= utf8.size()) {
        const std::size_t end = std::min(utf8.find('\n', start), utf8.size());
        if (CodePoints(utf8.substr(start, end - start)) > kMaxParagraphChars)
            return Fault("一つの段落が長すぎます", kMaxParagraphChars, "文字");
        start = end + 1;
    }
    // Plain text is shaped as the built document's text is.
    return ShapingCount().Add(utf8);
}

}  // namespace quorvel::help
