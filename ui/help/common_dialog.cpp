/*
 * Takes a help request from file name to open window: find the file, read it, prepare the page,
 * then show it. Each step needs the result of the one before, and the first failure ends the
 * request with a warning box, leaving an already open viewer as it was.
 */
#include "help/common_dialog.h"

#include "help/help_file_reader.h"
#include "help/help_page.h"
#include "help/help_viewer.h"
#include "help/help_window_place.h"
#include "message_box.h"
#include "visible_qtext.h"

CommonDialog::CommonDialog(QWidget* owner) : QObject(owner), owner_(owner) {}

// The viewer is created without a parent, so it is deleted here; the QPointer is null if it has
// already gone, and deleting null does nothing.
CommonDialog::~CommonDialog() { delete viewer_; }

void CommonDialog::ShowHelp() {
    // The help file has one entry point, its contents topic: the only
    // command the game gives its help control (HelpCommand 3) asks for it,
    // so the control keeps no command.
    const QStringList folders =
        programFolder_.isEmpty() ? HelpSearchFolders() : HelpSearchFolders(programFolder_);
    const QString path = FindHelpFile(helpFile_, folders);
    if (path.isEmpty()) {
        ReportFault(
            QStringLiteral("ヘルプ ファイル「%1」が見つかりません。").arg(VisibleQText(helpFile_)),
            PlacesLookedIn(folders));
        return;
    }
    const QString cannotShow =
        QStringLiteral("ヘルプ ファイル「%1」を表示できません。").arg(VisibleQText(path));
    const HelpText help = ReadHelpFile(path);
    if (!help.ok) {
        ReportFault(cannotShow, help.fault);
        return;
    }
    const HelpPage page = PrepareHelpPage(help.text);
    if (!page.ok) {
        ReportFault(cannotShow, page.fault);
        return;
    }
    // Placement happens on creation alone, so a viewer that still exists keeps its position.
    if (!viewer_) {
        viewer_ = new HelpViewer;
        PlaceBesideGame(*viewer_, *owner_->window());
    }
    viewer_->ShowContents(path, page);
}

void CommonDialog::ReportFault(const QString& message, const QString& detail) {
    Message fault;
    fault.text = message;
    fault.detail = detail;
    fault.icon = QMessageBox::Warning;
    fault.title = QStringLiteral("Quorvel ヘルプ");
    fault.name = QStringLiteral("HelpFault");
    ShowMessage(owner_, fault);
}
