// The help text for a player with a screen reader: named, with a caret the
// arrow keys move (the reader follows it line by line); the link Tab reaches
// and the topic a followed link leads to are told to the reader, and the
// caret goes to that topic so that reading goes on from there. While no
// assistive tool listens, the text is as it always was and a followed link
// only scrolls.
#pragma once

class QTextBrowser;
class QString;

void MakeReadableByScreenReaders(QTextBrowser& text);

// Before Tab or Shift+Tab: the toolkit looks for the next link from the
// selected one, and from the text's start when none is selected. A reader
// moves the caret (by the arrow keys, by a followed link), so while one
// listens the look starts at the caret instead.
void SearchLinksFromCaret(QTextBrowser& text);

// After Tab or Shift+Tab: the link now selected, if any, is told.
void TellReachedLink(QTextBrowser& text);

// After a link to `anchor` was followed: the caret goes to the anchor's
// line, which is told.
void TellFollowedTopic(QTextBrowser& text, const QString& anchor);
