#include "platform/help_viewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/help_file_reader.h"

namespace {

QImage BlankPicture() {
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
}

// The help text may name pictures or style sheets. They come from the
// program's resources or from plain files beside the help file, read under
// the same limit as the help file; anything else (other folders, devices,
// the network) is not loaded, so a help file can neither hang the viewer on
// /dev/zero nor pull in files from elsewhere.
class HelpBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    QDir helpFolder;

protected:
    QVariant loadResource(int type, const QUrl& name) override {
        // A refusal must still be an answer: given nothing, the document reads
        // the file itself without any limit, and a picture given no pixels is
        // loaded from its name by the image handler.
        const QVariant refused = type == QTextDocument::ImageResource
                                     ? QVariant(BlankPicture())
                                     : QVariant(QByteArray());
        if (name.scheme() == QLatin1String("qrc")) return QTextBrowser::loadResource(type, name);
        if (!name.scheme().isEmpty() || name.path().isEmpty()) return refused;
        const QFileInfo info(helpFolder.filePath(name.path()));
        if (!info.isFile() || info.size() > kMaxHelpFileBytes ||
            info.absolutePath() != helpFolder.absolutePath())
            return refused;
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) return refused;
        return file.read(kMaxHelpFileBytes);
    }
};

}  // namespace

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quorvel ヘルプ"));
    resize(560, 520);
    // The game ends with its main window, whether or not help is still open.
    setAttribute(Qt::WA_QuitOnClose, false);

    auto* browser = new HelpBrowser(this);
    browser_ = browser;
    browser_->setObjectName(QStringLiteral("HelpText"));
    // Links are followed here, not by the browser: only places inside the
    // help text are reached; nothing is handed to other programs.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::FollowLink);

    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_, 1);
    layout->addLayout(buttons);
}

void HelpViewer::ShowContents(const QString& path, const QString& text) {
    shownFile_ = path;
    static_cast<HelpBrowser*>(browser_)->helpFolder = QFileInfo(path).absoluteDir();
    if (Qt::mightBeRichText(text))
        browser_->setHtml(text);
    else
        browser_->setPlainText(text);
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // The contents topic heads the file; scrolling to the top first also
    // covers a file without the anchor.
    browser_->verticalScrollBar()->setValue(0);
    browser_->scrollToAnchor(kContentsAnchor);
}

void HelpViewer::FollowLink(const QUrl& link) {
    const bool inThisText = link.scheme().isEmpty() && link.host().isEmpty() &&
                            link.path().isEmpty() && link.hasFragment();
    if (inThisText) browser_->scrollToAnchor(link.fragment());
}
