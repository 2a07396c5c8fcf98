#include "help/help_viewer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "help/help_browser.h"
#include "help/help_page.h"
#include "help/help_pictures.h"
#include "help/help_reading.h"

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Quorvel ヘルプ"));
    resize(560, 520);
    // The game ends with its main window, whether or not help is still open.
    setAttribute(Qt::WA_QuitOnClose, false);

    browser_ = new HelpBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    // Links are followed here, not by the browser: only places inside the
    // help text are reached; nothing is handed to other programs.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::FollowLink);
    MakeReadableByScreenReaders(*browser_);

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

void HelpViewer::ShowContents(const QString& path, const HelpPage& page) {
    shownFile_ = path;
    // A document of its own for each showing: its pictures are in place
    // before the text that names them is laid out.
    auto* document = new QTextDocument(browser_);
    document->setDefaultFont(browser_->font());
    undecodedPictures_ =
        AddHelpPictures(*document, QFileInfo(path).absolutePath(), page.pictures, openPicture_);
    if (page.rich)
        document->setHtml(page.text);
    else
        document->setPlainText(page.text);
    // The browser's first document is its own, and goes when replaced;
    // those made here are ours to delete.
    QTextDocument* previous = browser_->document();
    const bool ours = previous && previous->parent() == browser_;
    browser_->setDocument(document);
    if (ours) delete previous;
    show();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
    // The contents topic heads the file; scrolling to the top first also
    // covers a file without the anchor.
    browser_->verticalScrollBar()->setValue(0);
    browser_->scrollToAnchor(kContentsAnchor);
    // The text takes the focus, so a screen reader starts reading there.
    browser_->setFocus(Qt::ActiveWindowFocusReason);
}

void HelpViewer::FollowLink(const QUrl& link) {
    const bool inThisText = link.scheme().isEmpty() && link.host().isEmpty() &&
                            link.path().isEmpty() && link.hasFragment();
    if (inThisText) TellFollowedTopic(*browser_, link.fragment());
}
