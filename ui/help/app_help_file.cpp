#include "help/app_help_file.h"

#include <QDir>

#include "text_rules.h"

namespace {
QString& Setting() {
    static QString path;
    return path;
}
}  // namespace

QString HelpFilePath(const QString& programFolder) {
    // A folder the program could not tell would name a file in whatever
    // folder the game was started in.
    if (programFolder.isEmpty() || QDir::isRelativePath(programFolder)) return {};
    return QString::fromStdString(
        quorvel::JoinFolderAndName(programFolder.toStdString(), '/', "PELQ.HLP"));
}

void SetAppHelpFile(const QString& path) { Setting() = path; }

QString AppHelpFile() { return Setting(); }
