// How much of a help file the viewer takes on. The help file is read only
// from the game's own places, but whoever installed or unpacked the game may
// have put any file there: every figure here bounds what a file can cost the
// parser, the text layout or the memory, and each is far above what the
// game's own help needs (about 350 tags, seven levels of nesting, no table
// inside another, three small tables holding 700 characters, three
// pictures of under 200 x 200). What they let through was measured, not
// promised: bench/help_layout_bench lays out the worst file of each shape
// once at the viewer's width, and on a 15-core desktop machine (release build
// with debug information) the slowest took 85.5 ms (100 pictures at 2000 x
// 2000), the slowest of tables 58.6 ms, text in tables spent on marks,
// direction controls or Hebrew at most 22.9 ms; bench/help_open_bench, the
// whole help window opening on such a file (read, build, pictures, layout,
// first paint), took at most 0.24 s. A slower machine or a sanitizer build
// takes several times as long.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorvel::help {

// The file as read: a larger file is refused unread.
inline constexpr std::int64_t kMaxFileBytes = 1024 * 1024;

// Tags in the source, counted as "<" characters before parsing: the HTML
// parser spends time that grows faster than linearly on some runs of tags
// (thousands of open elements, unclosed formatting tags around every line).
inline constexpr std::size_t kMaxTags = 4000;
// Attributes of one tag: the parser compares every new name with the ones
// before it.
inline constexpr std::size_t kMaxAttributesPerTag = 32;

// Elements inside one another, counted from <html>, whether or not they are
// shown.
inline constexpr int kMaxDepth = 32;
// Tables inside tables: the layout lays every cell of a nested table out
// again for each level above it, so the cost doubles with every level.
inline constexpr int kMaxTableDepth = 3;

// Elements the document is built from (dropped tags do not count).
inline constexpr std::size_t kMaxElements = 1500;
// List items: the layout looks every item's list up again.
inline constexpr std::size_t kMaxListItems = 500;
// Places of the table grids summed over all tables (rows times columns,
// spans included), and the columns of any one table.
inline constexpr std::size_t kMaxTableCells = 500;
inline constexpr int kMaxTableColumns = 32;
inline constexpr int kMaxSpan = 16;

// Characters (code points) of shown text: one paragraph's (its line layout
// grows with the square of its length) and the whole document's.
inline constexpr std::size_t kMaxParagraphChars = 8192;
inline constexpr std::size_t kMaxTextChars = 65536;
// Characters inside tables, all tables together: a table lays its cells'
// text out several times over to find its columns' widths, once more for
// each table around it, and text in scripts that need shaping (combining
// marks, right-to-left runs and their controls) costs several times what
// plain text does.
inline constexpr std::size_t kMaxTableTextChars = 4096;
// Code points joined to one letter, and controls of the writing direction
// in the whole document: each run they open is shaped on its own. Joined
// is whatever the layout shapes as one cluster with the letter (marks,
// variation selectors, tag characters, joiners, the jamo of a Hangul
// syllable; the emoji a joiner binds in cost only their joiner): the
// longest emoji sequence has 6, real text piles two or three marks on a
// letter; the game's help has none and no control.
inline constexpr std::size_t kMaxJoinedToALetter = 8;
inline constexpr std::size_t kMaxBidiControls = 64;
// Emoji and the other code points drawn as pictures from a colour font,
// in the whole document and in all tables together: where such a font is
// installed, each costs the layout some hundred times what a letter does,
// and in a table several times that again.
inline constexpr std::size_t kMaxEmoji = 256;
inline constexpr std::size_t kMaxTableEmoji = 32;
// Bytes of one attribute value that is text (link targets, anchor names,
// picture names, alternative text).
inline constexpr std::size_t kMaxAttributeBytes = 256;

// Numbers in attributes are clamped to these ranges.
inline constexpr int kMaxPixels = 2000;  // widths and heights
inline constexpr int kMaxBorder = 8;
inline constexpr int kMaxCellSpacing = 16;  // cellspacing and cellpadding

// Pictures: how many a document may name, the bytes of one file, the side
// of one picture and the decoded pixels of all of them together. A picture
// beyond these is shown as nothing; the text still is.
inline constexpr std::size_t kMaxPictures = 100;
inline constexpr std::int64_t kMaxPictureBytes = 1024 * 1024;
inline constexpr int kMaxPictureSide = 2048;
inline constexpr std::int64_t kMaxPicturePixels = 4 * 1024 * 1024;
// What the decoder inflates for the pictures' rows, all pictures together:
// a picture's data stream may inflate to a thousand times its file (a
// gigabyte from a megabyte), but the decoder inflates only what the rows
// its header states take, and stops there. 8-bit RGBA at every pixel of
// kMaxPicturePixels fits; deeper samples cost their bytes.
inline constexpr std::int64_t kMaxPictureInflatedBytes = 20 * 1024 * 1024;
// A picture that cannot be decoded is charged its header's pixels all the
// same, and each picture named costs at least kMinPicturePixels: a broken
// picture costs the decoder as much time as a whole one.
inline constexpr std::int64_t kMinPicturePixels = 4096;
// The decoder keeps no chunk larger than this, and at most this many
// ancillary chunks of one picture; text chunks are never inflated.
inline constexpr std::size_t kMaxPictureChunkBytes = 64 * 1024;
inline constexpr std::uint32_t kMaxPictureChunks = 16;

}  // namespace quorvel::help
