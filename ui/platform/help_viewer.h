// The game's help window: one non-modal top-level window showing the help
// file, with links inside the file that work and nothing that leaves it.
#pragma once

#include <QWidget>

class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // The topic the contents command opens: an anchor at the top of the file.
    static inline const QString kContentsAnchor = QStringLiteral("contents");

    HelpViewer();

    // Shows `text` (HTML, or plain text when it does not look like HTML) from
    // the file at `path`, scrolled to the contents topic, and brings the
    // window to the front.
    void ShowContents(const QString& path, const QString& text);

    QString shownFile() const { return shownFile_; }

private:
    void FollowLink(const QUrl& link);

    QTextBrowser* browser_;
    QString shownFile_;
};
