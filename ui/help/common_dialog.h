// The help control of the main window: set a help file and a command, then
// ShowHelp hands both to the help viewer.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class HelpViewer;

class CommonDialog : public QObject {
    Q_OBJECT
public:
    // What HelpCommand asks the viewer for.
    static constexpr int kHelpContents = 3;

    // owner: the window the viewer's messages are shown over.
    explicit CommonDialog(QWidget* owner);
    ~CommonDialog() override;  // closes the help viewer with the owner

    void setHelpFile(const QString& file) { helpFile_ = file; }
    QString helpFile() const { return helpFile_; }
    void setHelpCommand(int command) { helpCommand_ = command; }
    int helpCommand() const { return helpCommand_; }

    // The folder the help file is looked for from (help_file_reader.h):
    // the running program's, unless a test gives one of its own laid out as
    // an installed game's would be.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    // Opens (or raises) the help viewer on HelpFile at the topic HelpCommand
    // names: the first time beside the owner's window, later where the
    // player left it. A file that cannot be found or read is reported by the
    // viewer; it never throws and never blocks the game.
    void ShowHelp();

private:
    // A message box over the owner (OK only, the viewer's title).
    void ReportFault(const QString& message, const QString& detail);

    QWidget* owner_;
    QPointer<HelpViewer> viewer_;  // created when help is first asked for
    QString helpFile_;
    int helpCommand_ = 0;
    QString programFolder_;  // empty: the running program's
};
