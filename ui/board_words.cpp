/*
 * Turns board types, tiles, positions and click results into short Japanese phrases.
 * ClickNewsWords assembles its text from helpers here: a phrase from Refusal stands alone,
 * otherwise ContentOf supplies the first part and CountWords may add the next. No state is kept
 * between calls.
 */
#include "board_words.h"

#include <QStringList>

#include "text_rules.h"

using quorvel::BoardType;
using quorvel::ClickAnswer;
using quorvel::Tile;

QString BoardName(BoardType type) {
    switch (type) {
    case BoardType::Spanish: return QStringLiteral("スペインタイプの盤");
    case BoardType::French: return QStringLiteral("フランスタイプの盤");
    case BoardType::English: break;
    }
    // English leaves the switch by its break, so this return also answers for a value outside the
    // enumerators.
    return QStringLiteral("イギリスタイプの盤");
}

QString ContentOf(std::optional<Tile> tile) {
    if (!tile) return {};
    switch (*tile) {
    case Tile::Marble: return QStringLiteral("グラス玉");
    case Tile::PickedUpMarble: return QStringLiteral("持ち上げたグラス玉");
    case Tile::Hole: return QStringLiteral("空き穴");
    case Tile::PlainWood: break;
    }
    return {};
}

QString PlaceName(const quorvel::CellPlace& place) {
    // The incoming column and row are one higher than the spoken ones: column 4, row 2 gives "3列
    // 1行".
    return QStringLiteral("%1列 %2行").arg(place.column - 1).arg(place.row - 1);
}

QString CountWords(int remaining) {
    return QString::fromStdString(quorvel::CountCaption(remaining));
}

namespace {

// Why a click did nothing, in as few words as the player needs.
QString Refusal(ClickAnswer answer) {
    switch (answer) {
    case ClickAnswer::EmptyHole: return QStringLiteral("グラス玉がありません");
    case ClickAnswer::NoJumpOpen: return QStringLiteral("跳べる先がありません");
    case ClickAnswer::AnotherPickedUp: return QStringLiteral("ほかの玉を持ち上げています");
    case ClickAnswer::NoLandingHere: return QStringLiteral("ここへは跳べません");
    // An empty result tells ClickNewsWords that the click was not refused.
    default: break;
    }
    return {};
}

}  // namespace

QString ClickNewsWords(const quorvel::ClickNews& news) {
    const QString refusal = Refusal(news.answer);
    if (!refusal.isEmpty()) return refusal;
    QStringList words{ContentOf(news.tile)};
    if (news.answer == ClickAnswer::Jumped || news.answer == ClickAnswer::FirstMarbleOff)
        words << CountWords(news.remaining);
    // Seen at a glance on the board, so said at once when it happens.
    if (news.deadEnd) words << QStringLiteral("もう跳べる玉がありません");
    // The parts are read in the order added: content, count, dead end.
    return words.join(QStringLiteral("、"));
}

QString OpeningMessageForKeys() {
    return QStringLiteral(
        "はじめにとるグラス玉を矢印キーで選び、スペースキーを押してからゲーム開始です。");
}
