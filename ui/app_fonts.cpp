#include "app_fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <cstdio>

void SetUpAppFonts() {
    QFont::insertSubstitution(QString::fromUtf8(kGothicFamily),
                              QString::fromLatin1(kGothicSubstitute));
    QApplication::setFont(QFont(QString::fromLatin1(kDefaultFamily), kDefaultPointSize));
}

bool WarnIfNoJapaneseFont() {
    // Without one, every caption shows as boxes; the game still plays, and
    // the player is told which package brings the font.
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) return false;
    std::fprintf(stderr, "%s\n", kNoJapaneseFontWarning);
    return true;
}
