// The program-wide help file: named once at start-up, kept for the viewer.
#pragma once

#include <QString>

// folder + "/" (unless it already ends in one) + "PELQ.HLP"; empty when
// the folder is empty or relative (the program could not tell its own).
QString HelpFilePath(const QString& programFolder);

void SetAppHelpFile(const QString& path);
QString AppHelpFile();
