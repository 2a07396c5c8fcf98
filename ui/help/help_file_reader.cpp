#include "help/help_file_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cstring>

#include "help_file_access.h"
#include "visible_qtext.h"

QStringList HelpSearchFolders() {
    return HelpSearchFolders(QCoreApplication::applicationDirPath());
}

QStringList HelpSearchFolders(const QString& programFolder) {
    // A program started from a memory file, or from a path longer than the
    // system names, cannot tell its folder: empty, or a relative path, which
    // would be read from the current folder.
    if (programFolder.isEmpty() || QDir::isRelativePath(programFolder)) return {};
    // An installed game keeps its help with its other data, not among the
    // programs; that folder comes last so a help file beside the program wins.
    QStringList folders = {
        QDir::cleanPath(programFolder),
        QDir::cleanPath(programFolder + QStringLiteral("/" QUORVEL_HELP_FROM_PROGRAM))};
    folders.removeDuplicates();
    return folders;
}

QString PlacesLookedIn(const QStringList& folders) {
    if (folders.isEmpty())
        return QStringLiteral(
            "ゲームがどこにインストールされているか分からないため、探せませんでした。");
    QStringList shown;
    for (const QString& folder : folders) shown << VisibleQText(folder);
    return QStringLiteral("探した場所:\n%1").arg(shown.join(QLatin1Char('\n')));
}

namespace {

QString FindInFolder(const QDir& folder, const QString& fileName, int maxListed) {
    // The spellings a help file is usually given first: each costs one look,
    // where listing the folder costs a look at every entry.
    QStringList spellings = {fileName, fileName.toLower(), fileName.toUpper()};
    spellings.removeDuplicates();
    for (const QString& spelling : spellings)
        if (QFileInfo::exists(folder.filePath(spelling))) return folder.filePath(spelling);
    QString best;
    QDirIterator entries(folder.path(),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (int listed = 0; listed < maxListed && entries.hasNext(); ++listed) {
        entries.next();
        const QString entry = entries.fileName();
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0 && (best.isEmpty() || entry < best))
            best = entry;
    }
    return best.isEmpty() ? QString() : folder.filePath(best);
}

HelpText Refuse(const QString& fault) { return {false, {}, fault}; }

HelpText RefuseTooLarge() {
    return Refuse(QStringLiteral("ファイルが大きすぎます（%1 MiB まで読みます）。")
                      .arg(kMaxHelpFileBytes / (1024 * 1024)));
}

QString SystemError(int error) {
    return VisibleQText(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace

QString FindHelpFile(const QString& name, const QStringList& folders, int maxListed) {
    if (name.isEmpty()) return {};
    const QFileInfo given(name);
    if (given.isAbsolute()) return FindInFolder(given.absoluteDir(), given.fileName(), maxListed);
    // A relative name with a folder in it is taken below each place, never
    // from the current folder.
    for (const QString& folder : folders) {
        const QFileInfo inside(QDir(folder).filePath(name));
        const QString found = FindInFolder(inside.absoluteDir(), inside.fileName(), maxListed);
        if (!found.isEmpty()) return found;
    }
    return {};
}

HelpText ReadHelpFile(const QString& path) {
    using quorvel::help::FileBytes;
    // Opened without waiting and checked once open: a pipe or a device
    // could otherwise keep the game waiting for ever.
    const FileBytes file = quorvel::help::ReadRegularFile(QFile::encodeName(path).toStdString(),
                                                          kMaxHelpFileBytes, true);
    switch (file.status) {
    case FileBytes::Ok: break;
    case FileBytes::NotRegular: return Refuse(QStringLiteral("通常のファイルではありません。"));
    case FileBytes::TooLarge: return RefuseTooLarge();
    case FileBytes::CannotOpen:
        return Refuse(QStringLiteral("ファイルを開けません（%1）。").arg(SystemError(file.error)));
    case FileBytes::CannotRead:
        return Refuse(QStringLiteral("ファイルを読めません（%1）。").arg(SystemError(file.error)));
    }
    if (file.bytes.empty()) return Refuse(QStringLiteral("ファイルが空です。"));

    const QString notText = QStringLiteral("テキスト（UTF-8）のファイルではありません。");
    if (file.bytes.find('\0') != std::string::npos) return Refuse(notText);
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder.decode(QByteArrayView(file.bytes.data(), qsizetype(file.bytes.size())));
    if (decoder.hasError()) return Refuse(notText);
    return {true, text, {}};
}
