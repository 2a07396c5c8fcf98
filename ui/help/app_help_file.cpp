/*
 * Keeps one help file path for the whole program in a function-local static, empty until
 * SetAppHelpFile stores one.
 */
#include "help/app_help_file.h"

#include "text_rules.h"

namespace {
QString& Setting() {
    static QString path;
    return path;
}
}  // namespace

QString HelpFilePath(const QString& programFolder) {
    return QString::fromStdString(
        quorvel::JoinFolderAndName(programFolder.toStdString(), '/', "PELQ.HLP"));
}

void SetAppHelpFile(const QString& path) { Setting() = path; }

QString AppHelpFile() { return Setting(); }
