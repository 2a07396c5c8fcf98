// The three fresh boards as the rules draw them, one string per row of the
// used grid: '-' off the board, 'O' a marble, '.' a hole. Written out by
// hand, so tests compare the game with these and not with its own tables.
#pragma once

#include <vector>

#include "board.h"

namespace quorvel {

inline const std::vector<const char*> kEnglishDrawing = {
    "-----------", "-----------", "----OOO----", "----OOO----", "--OOOOOOO--", "--OOO.OOO--",
    "--OOOOOOO--", "----OOO----", "----OOO----", "-----------", "-----------"};
inline const std::vector<const char*> kFrenchDrawing = {
    "-----------", "-----------", "----OOO----", "---OOOOO---", "--OOOOOOO--", "--OOO.OOO--",
    "--OOOOOOO--", "---OOOOO---", "----OOO----", "-----------", "-----------"};
inline const std::vector<const char*> kSpanishDrawing = {
    "--------", "--------", "--OOOO--", "--OOOO--", "--OOOO--", "--OOOO--", "--------", "--------"};

inline const std::vector<const char*>& DrawingOf(BoardType type) {
    switch (type) {
    case BoardType::Spanish: return kSpanishDrawing;
    case BoardType::French: return kFrenchDrawing;
    case BoardType::English: break;
    }
    return kEnglishDrawing;
}

}  // namespace quorvel
