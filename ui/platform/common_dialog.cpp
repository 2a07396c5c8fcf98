/*
 * Opens the game's help on request: finds the help file, reads it and hands its text to a viewer
 * window that is created once and reused. A file that is missing or cannot be read ends the
 * request in a modal warning, before the viewer is touched.
 */
#include "platform/common_dialog.h"

#include <QMessageBox>

#include "platform/help_file_reader.h"
#include "platform/help_viewer.h"
#include "platform/help_window_place.h"

CommonDialog::CommonDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

// The viewer is created without a parent, so Qt's ownership tree would not delete it.
CommonDialog::~CommonDialog() { delete viewer_; }

void CommonDialog::ShowHelp() {
    // Every command this control knows opens the contents topic; the help
    // file has no other entry point.
    const QStringList folders = HelpSearchFolders();
    const QString path = FindHelpFile(helpFile_, folders);
    if (path.isEmpty()) {
        ReportFault(QStringLiteral("ヘルプ ファイル「%1」が見つかりません。").arg(helpFile_),
                    QStringLiteral("探した場所:\n%1").arg(folders.join(QLatin1Char('\n'))));
        return;
    }
    const HelpText help = ReadHelpFile(path);
    if (!help.ok) {
        ReportFault(QStringLiteral("ヘルプ ファイル「%1」を表示できません。").arg(path), help.fault);
        return;
    }
    // Placed only on creation, so later requests leave the window where the player moved it.
    if (!viewer_) {
        viewer_ = new HelpViewer;
        PlaceBesideGame(*viewer_, *owner_->window());
    }
    viewer_->ShowContents(path, help.text);
}

void CommonDialog::ReportFault(const QString& message, const QString& detail) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel ヘルプ"), message,
                    QMessageBox::Ok, owner_);
    box.setObjectName(QStringLiteral("HelpFault"));
    box.setInformativeText(detail);
    box.exec();
}
