#include "app_fonts.h"

#include <QApplication>
#include <QFont>
#include <QString>

void SetUpAppFonts() {
    QFont::insertSubstitution(QString::fromUtf8(kGothicFamily),
                              QString::fromLatin1(kGothicSubstitute));
    QApplication::setFont(QFont(QString::fromLatin1(kDefaultFamily), kDefaultPointSize));
}
