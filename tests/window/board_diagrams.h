// What the grids show for the boards the window tests meet, in the form
// window_test::Diagram gives: rows joined by "/", '-' no picture, 'o' ball,
// '@' ball2, '.' ball3, '#' ball4.
#pragma once

#include <QString>

namespace window_test {

inline const QString kEnglish = QStringLiteral(
    "-----------/-----------/----ooo----/---#ooo#---/--ooooooo--/--ooo.ooo--/"
    "--ooooooo--/---#ooo#---/----ooo----/-----------/-----------");
// The English board with (5, 3), cell 38, picked up.
inline const QString kEnglishPicked = QStringLiteral(
    "-----------/-----------/----ooo----/---#o@o#---/--ooooooo--/--ooo.ooo--/"
    "--ooooooo--/---#ooo#---/----ooo----/-----------/-----------");
inline const QString kFrench = QStringLiteral(
    "-----------/-----------/----ooo----/---ooooo---/--ooooooo--/--ooo.ooo--/"
    "--ooooooo--/---ooooo---/----ooo----/-----------/-----------");
inline const QString kFrenchPicked = QStringLiteral(
    "-----------/-----------/----ooo----/---oo@oo---/--ooooooo--/--ooo.ooo--/"
    "--ooooooo--/---ooooo---/----ooo----/-----------/-----------");
// The French board after its first jump, (5, 3) over (5, 4) into the centre.
inline const QString kFrenchMoved = QStringLiteral(
    "-----------/-----------/----ooo----/---oo.oo---/--ooo.ooo--/--ooooooo--/"
    "--ooooooo--/---ooooo---/----ooo----/-----------/-----------");
inline const QString kSpanish =
    QStringLiteral("--------/--------/--oooo--/--oooo--/--oooo--/--oooo--/--------/--------");
// The Spanish board after the opening click on (2, 2), cell 18.
inline const QString kSpanishOpened =
    QStringLiteral("--------/--------/--.ooo--/--oooo--/--oooo--/--oooo--/--------/--------");
// ... and then (4, 2), cell 20, picked up.
inline const QString kSpanishPicked =
    QStringLiteral("--------/--------/--.o@o--/--oooo--/--oooo--/--oooo--/--------/--------");
inline const QString kBlank8 =
    QStringLiteral("--------/--------/--------/--------/--------/--------/--------/--------");

}  // namespace window_test
