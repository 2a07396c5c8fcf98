#include "help/help_reading.h"

#include <QAccessible>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "spoken_news.h"

void MakeReadableByScreenReaders(QTextBrowser& text) {
    // Without a reader listening nothing changes: no caret is shown.
    if (!QAccessible::isActive()) return;
    text.setAccessibleName(QStringLiteral("Quorvelのヘルプ"));
    // Added to the flags already set, so links keep working.
    text.setTextInteractionFlags(text.textInteractionFlags() | Qt::TextSelectableByKeyboard);
}

void SearchLinksFromCaret(QTextBrowser& text) {
    QTextCursor cursor = text.textCursor();
    if (!QAccessible::isActive() || cursor.hasSelection() || cursor.position() == 0) return;
    // The toolkit looks on from the end of a selection (back from its
    // start): the character before the caret, selected, starts the look
    // at the caret. The look replaces the selection by the link it finds.
    const int caret = cursor.position();
    cursor.setPosition(caret - 1);
    cursor.setPosition(caret, QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
}

void TellReachedLink(QTextBrowser& text) {
    const QTextCursor cursor = text.textCursor();
    // Tab selects the link it reaches, so the selection is the link's text.
    if (cursor.hasSelection()) TellAssistiveTools(text, cursor.selectedText());
}

void TellFollowedTopic(QTextBrowser& text, const QString& anchor) {
    if (!QAccessible::isActive()) {
        text.scrollToAnchor(anchor);
        return;
    }
    // Anchor names sit in the character formats, hence the walk through fragments; an unknown
    // anchor moves nothing.
    for (QTextBlock block = text.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor)) {
                QTextCursor cursor(block);
                text.setTextCursor(cursor);
                text.scrollToAnchor(anchor);
                TellAssistiveTools(text, block.text());
                return;
            }
}
