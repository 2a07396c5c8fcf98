// The game's fixed ways of turning numbers and names into text.
#pragma once

#include <string>

namespace quorvel {

// What the Spanish board's restart tells the player before the opening click.
inline constexpr const char* kOpeningMessage =
    "はじめにとるグラス玉をクリックしてからゲーム開始です。";

// Decimal, with one leading blank for zero and positive numbers and a minus
// sign for negative ones: 32 -> " 32", -4 -> "-4".
std::string NumberToText(int n);

// "あと" + NumberToText(remaining) + "個" (UTF-8).
std::string CountCaption(int remaining);

// One record line without its line end: "( 3, 1)-( 3, 3)".
std::string RecordLine(int fromCol, int fromRow, int toCol, int toRow);

// folder, then `separator` unless the folder already ends in it, then name.
std::string JoinFolderAndName(const std::string& folder, char separator, const std::string& name);

}  // namespace quorvel
