#include "help/help_text_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// A picture of the document and where its words stand in the read text.
struct ReadPicture {
    int position;  // in the document
    int length;    // of its words in the read text
};

// The read text of a document, and how it lines up with the document's
// positions: each picture's one character became `length` characters.
struct ReadText {
    QString text;
    std::vector<ReadPicture> pictures;  // in the document's order

    int Length() const { return int(text.size()); }

    // The read offset of document position `position`.
    int ReadOffset(int position) const {
        int offset = position;
        for (const ReadPicture& p : pictures)
            if (p.position < position) offset += p.length - 1;
        return offset;
    }
    // The document position of read offset `offset`: a place inside a
    // picture's words is the picture itself, its start or, as the end of a
    // range (`end`), just after it.
    int Position(int offset, bool end) const {
        int shift = 0;
        for (const ReadPicture& p : pictures) {
            const int start = p.position + shift;
            if (offset < start) break;
            if (offset < start + p.length)
                return end && offset > start ? p.position + 1 : p.position;
            shift += p.length - 1;
        }
        return offset - shift;
    }
};

// The words a picture is read as: none for one without an alternative text.
QString PictureWords(const QTextCharFormat& format) {
    const QString alt = format.stringProperty(QTextFormat::ImageAltText).trimmed();
    return alt.isEmpty() ? QString() : QStringLiteral("図：") + alt;
}

// The document's end, the last place a caret can take.
int EndOf(const QTextDocument& document) { return std::max(0, document.characterCount() - 1); }

ReadText Read(const QTextDocument& document) {
    ReadText read;
    const int end = EndOf(document);
    read.text.reserve(end);
    QTextCursor at(const_cast<QTextDocument*>(&document));
    for (int i = 0; i < end; ++i) {
        const QChar c = document.characterAt(i);
        switch (c.unicode()) {
        case QChar::ObjectReplacementCharacter: {
            at.setPosition(i + 1);  // the format of the character before
            const QString words = PictureWords(at.charFormat());
            if (!words.isEmpty()) {
                read.pictures.push_back({i, int(words.size())});
                read.text += words;
                continue;
            }
            break;
        }
        // Paragraph, line and table-cell boundaries all end a line.
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0:
        case 0xfdd1: read.text += QLatin1Char('\n'); continue;
        }
        read.text += c;
    }
    return read;
}

class AccessibleHelpText : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleHelpText(QTextBrowser* browser)
        : QAccessibleWidget(browser, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Current().text : QAccessibleWidget::text(t);
    }

    // ---- the text interface, in read offsets

    QString text(int start, int end) const override {
        const ReadText& read = Current();
        start = std::clamp(start, 0, read.Length());
        end = std::clamp(end, start, read.Length());
        return read.text.mid(start, end - start);
    }
    int characterCount() const override { return Current().Length(); }

    int cursorPosition() const override {
        return Current().ReadOffset(Browser()->textCursor().position());
    }
    // A tool may ask for any offset (a reader's say-all ends one past the
    // last): the caret goes to the nearest place the document has.
    void setCursorPosition(int offset) override {
        QTextCursor cursor = Browser()->textCursor();
        cursor.setPosition(DocumentPosition(offset, false));
        Browser()->setTextCursor(cursor);
    }

    int selectionCount() const override { return Browser()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        const QTextCursor cursor = Browser()->textCursor();
        if (index != 0 || !cursor.hasSelection()) return;
        *start = Current().ReadOffset(cursor.selectionStart());
        *end = Current().ReadOffset(cursor.selectionEnd());
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        QTextCursor cursor = Browser()->textCursor();
        cursor.setPosition(DocumentPosition(start, false));
        cursor.setPosition(DocumentPosition(end, true), QTextCursor::KeepAnchor);
        Browser()->setTextCursor(cursor);
    }
    void removeSelection(int index) override {
        if (index != 0) return;
        QTextCursor cursor = Browser()->textCursor();
        cursor.clearSelection();
        Browser()->setTextCursor(cursor);
    }

    // Lines are the lines on the screen, as the toolkit reads them; every
    // other unit is found in the read text itself.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        *start = *end = -1;
        const ReadText& read = Current();
        if (offset < 0 || offset > read.Length()) return {};
        const auto [first, after] = LineAt(DocumentPosition(offset, false));
        *start = read.ReadOffset(first);
        *end = read.ReadOffset(after);
        return read.text.mid(*start, *end - *start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        textAtOffset(offset, type, start, end);
        if (*start <= 0) {
            *start = *end = -1;
            return {};
        }
        return textAtOffset(*start - 1, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        if (type != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        textAtOffset(offset, type, start, end);
        if (*end < 0 || *end >= Current().Length()) {
            *start = *end = -1;
            return {};
        }
        return textAtOffset(*end, type, start, end);
    }

    QRect characterRect(int offset) const override {
        QTextCursor cursor(Browser()->document());
        cursor.setPosition(DocumentPosition(offset, false));
        QRect r = Browser()->cursorRect(cursor);
        QTextCursor next = cursor;
        if (next.movePosition(QTextCursor::NextCharacter)) {
            const QRect n = Browser()->cursorRect(next);
            if (n.top() == r.top() && n.left() > r.left()) r.setRight(n.left() - 1);
        }
        return QRect(Browser()->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Browser()->viewport()->mapFromGlobal(point);
        if (!Browser()->viewport()->rect().contains(local)) return -1;
        return Current().ReadOffset(Browser()->cursorForPosition(local).position());
    }
    void scrollToSubstring(int start, int) override {
        QTextCursor cursor(Browser()->document());
        cursor.setPosition(DocumentPosition(start, false));
        const QRect r = Browser()->cursorRect(cursor);
        QScrollBar* bar = Browser()->verticalScrollBar();
        if (r.top() < 0 || r.bottom() > Browser()->viewport()->height())
            bar->setValue(bar->value() + r.top());
    }
    // The help's styles say nothing a listener needs: one run, no attributes.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    QTextBrowser* Browser() const { return static_cast<QTextBrowser*>(widget()); }

    // The read text, made again only when the browser shows another
    // document or the document changed.
    const ReadText& Current() const {
        const QTextDocument* document = Browser()->document();
        if (document != made_ || document->revision() != revision_ ||
            document->characterCount() != characters_) {
            read_ = Read(*document);
            made_ = document;
            revision_ = document->revision();
            characters_ = document->characterCount();
        }
        return read_;
    }
    int DocumentPosition(int offset, bool end) const {
        const ReadText& read = Current();
        return std::clamp(read.Position(std::clamp(offset, 0, read.Length()), end), 0,
                          EndOf(*Browser()->document()));
    }
    // The screen line holding document position `position`: its first
    // position and the first of the next line (the document's end for the
    // last).
    std::pair<int, int> LineAt(int position) const {
        const QTextDocument& document = *Browser()->document();
        const int last = EndOf(document);
        const QTextBlock block = document.findBlock(position);
        if (!block.isValid()) return {last, last};
        int first = block.position(), after = block.position() + block.length();
        const QTextLayout* layout = block.layout();
        if (layout && layout->lineCount() > 0) {
            QTextLine line = layout->lineForTextPosition(position - block.position());
            if (!line.isValid()) line = layout->lineAt(layout->lineCount() - 1);
            first = block.position() + line.textStart();
            if (line.lineNumber() + 1 < layout->lineCount())
                after = block.position() + layout->lineAt(line.lineNumber() + 1).textStart();
        }
        return {first, std::min(after, last)};
    }

    mutable ReadText read_;
    mutable QPointer<const QTextDocument> made_;
    mutable int revision_ = -1;
    mutable int characters_ = -1;
};

QAccessibleInterface* HelpTextFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("HelpBrowser"))
        if (auto* browser = qobject_cast<QTextBrowser*>(object))
            return new AccessibleHelpText(browser);
    return nullptr;
}

}  // namespace

void InstallHelpTextAccessibility() {
    static const bool installed = (QAccessible::installFactory(HelpTextFactory), true);
    (void)installed;
}

QString HelpTextAsRead(const QTextDocument& document) { return Read(document).text; }
