// The fonts of the game's windows, set up in one place.
#pragma once

// The family the About dialog's title names, mapped to a Japanese gothic
// with the same fixed metrics.
inline constexpr const char* kGothicFamily = "ＭＳ ゴシック";
inline constexpr const char* kGothicSubstitute = "IPAGothic";

// The default font of every control that names none; it has kana, kanji and
// the half-width katakana of the menus, so no glyph is looked for elsewhere.
inline constexpr const char* kDefaultFamily = "IPAPGothic";
inline constexpr int kDefaultPointSize = 9;

// Call once after the QApplication exists and before any window is built.
void SetUpAppFonts();

// The one line printed on stderr when no font with kana is installed.
inline constexpr const char* kNoJapaneseFontWarning =
    "quorvel: warning: no Japanese font found, so the captions cannot be shown; "
    "install the package fonts-ipafont-gothic";

// Prints that line when fontconfig knows no Japanese font; says whether it did.
bool WarnIfNoJapaneseFont();
