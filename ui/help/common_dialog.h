// The help control of the main window: set a help file, then ShowHelp hands
// it to the help viewer, which opens at its contents topic.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class HelpViewer;

class CommonDialog : public QObject {
    Q_OBJECT
public:
    // owner: the window the viewer's messages are shown over.
    explicit CommonDialog(QWidget* owner);
    ~CommonDialog() override;  // closes the help viewer with the owner

    void SetHelpFile(const QString& file) { helpFile_ = file; }
    QString HelpFile() const { return helpFile_; }

    // The folder the help file is looked for from (help_file_reader.h):
    // the running program's, unless a test gives one of its own laid out as
    // an installed game's would be.
    void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

    // Opens (or raises) the help viewer on HelpFile at its contents
    // topic, the only one the game asks for: the first time beside the owner's window, later where
    // the player left it. A file that cannot be found or read is reported by the viewer; it never
    // throws and never blocks the game.
    void ShowHelp();

private:
    // A message box over the owner (OK only, the viewer's title).
    void ReportFault(const QString& message, const QString& detail);

    QWidget* owner_;
    QPointer<HelpViewer> viewer_;  // created when help is first asked for
    QString helpFile_;
    QString programFolder_;  // empty: the running program's
};
