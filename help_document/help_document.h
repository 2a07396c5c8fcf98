// The document the help viewer shows, built from a help file's HTML: parsed
// by an HTML5 parser made for untrusted input, and written out again with
// only the tags and attributes the game's help uses, within the budgets of
// help_budget.h. No toolkit is involved, so it can be fuzzed on its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel::help {

struct HelpDocument {
    bool ok = false;
    // When ok: well-formed HTML holding only <html>, <body>, h1-h6, p, ul,
    // ol, li, table, tr, th, td, a, img, b, strong, i, em, br, hr and
    // blockquote, with only the attributes those need, numbers clamped.
    // Links lead only to places in the document ("#name"); every picture is
    // named "help-picture:N", N indexing `pictures`.
    std::string html;
    // The picture names as the file wrote them, each once, in order of first
    // use; not yet checked in any way.
    std::vector<std::string> pictures;
    // When not ok: which budget the file broke, in the player's language.
    std::string fault;
};

// The name a document gives picture `index` of HelpDocument::pictures.
std::string PictureName(std::size_t index);

// `utf8`: the help file's text, valid UTF-8.
HelpDocument BuildHelpDocument(std::string_view utf8);

// A help file shown as plain text: empty when it is within the budgets for
// paragraphs (its lines) and for the whole text, else the fault as above.
std::string CheckPlainHelpText(std::string_view utf8);

}  // namespace quorvel::help
