#include "help/help_browser.h"

#include <QTextDocument>

#include "help/help_pictures.h"
#include "help/help_reading.h"
#include "help/help_text_accessible.h"

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) { InstallHelpTextAccessibility(); }

bool HelpBrowser::focusNextPrevChild(bool next) {
    SearchLinksFromCaret(*this);
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    if (moved && hasFocus()) TellReachedLink(*this);
    return moved;
}

// Given no answer at all, the document would read the file itself without
// any limit, and a picture given no pixels would be loaded from its name by
// the image handler.
QVariant HelpBrowser::loadResource(int type, const QUrl&) {
    return type == QTextDocument::ImageResource ? QVariant(BlankPicture()) : QVariant(QByteArray());
}
