/*
 * Turns numbers and names into the game's fixed strings; the count caption and the record line
 * both format their numbers through NumberToText.
 */
#include "text_rules.h"

namespace quorvel {

std::string NumberToText(int n) {
    // The blank stands where a minus sign would.
    return (n >= 0 ? " " : "") + std::to_string(n);
}

std::string CountCaption(int remaining) { return "あと" + NumberToText(remaining) + "個"; }

std::string RecordLine(int fromCol, int fromRow, int toCol, int toRow) {
    return "(" + NumberToText(fromCol) + "," + NumberToText(fromRow) + ")-(" + NumberToText(toCol) +
           "," + NumberToText(toRow) + ")";
}

std::string JoinFolderAndName(const std::string& folder, char separator, const std::string& name) {
    // back() is undefined on an empty string, so emptiness is tested first; an empty folder yields
    // the separator, then name.
    if (!folder.empty() && folder.back() == separator) return folder + name;
    return folder + separator + name;
}

}  // namespace quorvel
