// A look at a help file's tags before the HTML parser sees them, so that a
// file which would keep the parser busy for long is refused first.
#pragma once

#include <cstddef>
#include <string_view>

namespace quorvel::help {

struct TagScan {
    // Every "<" in the text: no tag begins without one, so this bounds the
    // tags the parser reads, whatever it makes of them.
    std::size_t tags = 0;
    // The most attributes any one tag has, read the way an HTML tokenizer
    // reads them (quoted values, comments, and the contents of <script>,
    // <style>, <title> and their like taken as text).
    std::size_t mostAttributes = 0;
};

TagScan ScanTags(std::string_view html);

}  // namespace quorvel::help
