// quorvel::VisibleText for the windows' strings: text from outside the game
// (folder and file names, system messages) as it should be shown.
#pragma once

#include <QString>

QString VisibleQText(const QString& text);
