// The game's fonts by what they are. fontconfig gives a family in the
// language of the locale it runs in: "IPAPGothic" in English, "IPA Pゴシック"
// under a Japanese locale. A test that reads QFontInfo::family() accepts
// either name of the one font, and no other font's.
#pragma once

#include <QString>
#include <QStringList>

// The proportional gothic every control uses (fonts-ipafont-gothic's ipagp.ttf).
inline QStringList DefaultFamilyNames() {
    return {QStringLiteral("IPAPGothic"), QStringLiteral("IPA Pゴシック")};
}

// The fixed-pitch gothic that stands in for the About title's family (ipag.ttf).
inline QStringList GothicSubstituteNames() {
    return {QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック")};
}
