#include "platform/help_file_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

QStringList HelpSearchFolders() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    // An installed game keeps its help with its other data, not among the
    // programs; that folder comes last so a help file beside the program wins.
    QStringList folders = {QDir::cleanPath(QDir::currentPath()), QDir::cleanPath(programFolder),
                           QDir::cleanPath(programFolder + QStringLiteral("/" QUORVEL_HELP_FROM_PROGRAM))};
    // Run from its own folder, the program has one place to look, not two.
    folders.removeDuplicates();
    return folders;
}

namespace {

QString FindInFolder(const QDir& folder, const QString& fileName) {
    if (QFileInfo::exists(folder.filePath(fileName))) return folder.filePath(fileName);
    QStringList entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot,
                                           QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    }
    return {};
}

HelpText Refuse(const QString& fault) { return {false, {}, fault}; }

HelpText RefuseTooLarge() {
    return Refuse(QStringLiteral("ファイルが大きすぎます（%1 MiB まで読みます）。")
                      .arg(kMaxHelpFileBytes / (1024 * 1024)));
}

}  // namespace

QString FindHelpFile(const QString& name, const QStringList& folders) {
    if (name.isEmpty()) return {};
    const QFileInfo given(name);
    if (name.contains(QLatin1Char('/')))
        return FindInFolder(given.absoluteDir(), given.fileName());
    for (const QString& folder : folders) {
        const QString found = FindInFolder(QDir(folder), name);
        if (!found.isEmpty()) return found;
    }
    return {};
}

HelpText ReadHelpFile(const QString& path) {
    const QFileInfo info(path);
    // Opening a pipe or a device could wait for ever; only plain files are read.
    if (!info.isFile()) return Refuse(QStringLiteral("通常のファイルではありません。"));
    if (info.size() == 0) return Refuse(QStringLiteral("ファイルが空です。"));
    if (info.size() > kMaxHelpFileBytes) return RefuseTooLarge();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refuse(QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString()));
    // Read one byte past the limit: the file may have grown since it was sized.
    const QByteArray bytes = file.read(kMaxHelpFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return Refuse(QStringLiteral("ファイルを読めません（%1）。").arg(file.errorString()));
    if (bytes.isEmpty()) return Refuse(QStringLiteral("ファイルが空です。"));
    if (bytes.size() > kMaxHelpFileBytes) return RefuseTooLarge();

    const QString notText = QStringLiteral("テキスト（UTF-8）のファイルではありません。");
    if (bytes.contains('\0')) return Refuse(notText);
    QStringDecoder decoder(QStringConverter::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return Refuse(notText);
    return {true, text, {}};
}
