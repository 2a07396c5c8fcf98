// The words a player who cannot see the board hears about it: the board's
// name, what a hole holds, where it lies, and what a click came to. Short,
// in the game's Japanese, and written as they are read aloud where a
// Japanese voice would otherwise lose a kanji's reading.
#pragma once

#include <optional>

#include <QString>

#include "board.h"
#include "cell_place.h"
#include "game_view.h"
#include "tile.h"

// "イギリスタイプの盤" and so on.
QString BoardName(quorvel::BoardType type);

// What a hole showing `tile` holds ("グラス玉"); empty for plain wood or none.
QString ContentOf(std::optional<quorvel::Tile> tile);

// Where a hole lies, column and row counted from 0 at the top-left of the
// board's playing area, as the help's solution counts: "3列 1行".
QString PlaceName(const quorvel::CellPlace& place);

// What the count caption says: "あと 31個".
QString CountWords(int remaining);

// What is said after a click on a hole: its new content and, when a marble
// came off, the count; a refused click says why; a dead end is said once,
// with the count.
QString ClickNewsWords(const quorvel::ClickNews& news);

// The opening message of the Spanish board for a player on the keyboard,
// in place of the one that asks for a click.
QString OpeningMessageForKeys();
