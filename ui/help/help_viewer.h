// The game's help window: one non-modal top-level window showing the help
// file, with links inside the file that work and nothing that leaves it.
#pragma once

#include <QWidget>

#include "help_file_access.h"

class QTextBrowser;
struct HelpPage;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    // The topic the contents command opens: an anchor at the top of the file.
    static inline const QString kContentsAnchor = QStringLiteral("contents");

    HelpViewer();

    // Shows `page` (see help_page.h), made from the file at `path`, scrolled
    // to the contents topic, and brings the window to the front. Its
    // pictures are read from the file's folder (help_pictures.h).
    void ShowContents(const QString& path, const HelpPage& page);

    QString ShownFile() const { return shownFile_; }
    // How many of the shown file's pictures could not be decoded.
    int UndecodedPictures() const { return undecodedPictures_; }

    // What pictures are read with; tests watch what is opened through it.
    void SetPictureOpener(quorvel::help::PictureOpener open) { openPicture_ = std::move(open); }

private:
    void FollowLink(const QUrl& link);

    QTextBrowser* browser_;
    QString shownFile_;
    int undecodedPictures_ = 0;
    quorvel::help::PictureOpener openPicture_ = quorvel::help::OpenPicture;
};
