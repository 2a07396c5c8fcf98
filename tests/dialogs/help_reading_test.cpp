// The game's own help as an assistive tool reads it, on the offscreen
// platform: each picture read as its alternative text, in place; the caret a
// tool sets kept inside the text; Tab going on from the topic a followed
// link led to. And, with no tool listening, the help as it always was.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "help/common_dialog.h"
#include "help/help_viewer.h"

namespace {

const QString kBuiltFolder = QStringLiteral(QUORVEL_BUILT_FOLDER);

// The alternative texts the help file gives its pictures, read off the file.
QStringList AltTexts() {
    QFile file(kBuiltFolder + QStringLiteral("/pelq.hlp"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(file.readAll());
    QStringList alts;
    const QRegularExpression img(QStringLiteral("<img [^>]*alt=\"([^\"]*)\""));
    for (auto it = img.globalMatch(html); it.hasNext();) alts << it.next().captured(1);
    return alts;
}

}  // namespace

class HelpReadingTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        owner_.reset(new QWidget);
        owner_->show();
        help_.reset(new CommonDialog(owner_.get()));
        help_->SetProgramFolder(kBuiltFolder);
        help_->SetHelpFile(QStringLiteral("pelq.hlp"));
    }
    void cleanup() {
        help_.reset();
        owner_.reset();
        Platform()->setActive(false);
    }

    void picturesAreReadAsTheirAlternativeTexts() {
        QTextBrowser* text = Open(true);
        QVERIFY(text);
        QAccessibleTextInterface* read = Read(text);
        QVERIFY(read);
        const QString all = read->text(0, read->characterCount());
        QVERIFY(!all.contains(QChar::ObjectReplacementCharacter));
        const QStringList alts = AltTexts();
        QCOMPARE(alts.size(), 3);
        for (const QString& alt : alts) {
            const QString words = QStringLiteral("図：") + alt;
            const int at = int(all.indexOf(words));
            QVERIFY2(at >= 0, qPrintable(alt));
            // The picture is a line of its own, read whole.
            int start = 0, end = 0;
            QCOMPARE(read->textAtOffset(at + 3, QAccessible::LineBoundary, &start, &end).trimmed(),
                     words);
            QCOMPARE(start, at);
            // The caret set on the line after it lands on the document's
            // line after the picture, and reads back where it was set.
            read->setCursorPosition(end);
            QCOMPARE(read->cursorPosition(), end);
            const QTextCursor caret = text->textCursor();
            QCOMPARE(caret.block().previous().text(), QString(QChar::ObjectReplacementCharacter));
            const QString after = read->textAtOffset(end, QAccessible::LineBoundary, &start, &end);
            QVERIFY2(caret.block().text().startsWith(after.trimmed()), qPrintable(after));
            // A selection over the words selects the picture.
            read->setSelection(0, at, at + int(words.size()));
            QCOMPARE(text->textCursor().selectedText(), QString(QChar::ObjectReplacementCharacter));
            read->removeSelection(0);
        }
        // Everything else reads as the document has it.
        QString shown = text->document()->toPlainText();
        QCOMPARE(shown.count(QChar::ObjectReplacementCharacter), 3);
        for (const QString& alt : alts)
            shown.replace(shown.indexOf(QChar::ObjectReplacementCharacter), 1,
                          QStringLiteral("図：") + alt);
        QCOMPARE(all, shown);
    }

    // Say-all ends by setting the caret one past the text's last offset.
    void caretOutsideTheTextGoesToItsNearestEnd_data() {
        QTest::addColumn<int>("past");
        QTest::newRow("one past the end") << 1;
        QTest::newRow("far past the end") << 1000;
        QTest::newRow("before the start") << -1;
    }
    void caretOutsideTheTextGoesToItsNearestEnd() {
        QFETCH(int, past);
        QTextBrowser* text = Open(true);
        QVERIFY(text);
        // As the toolkit complains of a caret it cannot set.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("out of range")));
        QAccessibleTextInterface* read = Read(text);
        QVERIFY(read);
        const int count = read->characterCount();
        const int offset = past < 0 ? past : count + past;
        const int expected = past < 0 ? 0 : count;
        read->setCursorPosition(offset);
        QCOMPARE(read->cursorPosition(), expected);
        read->setSelection(0, offset, offset);
        QCOMPARE(read->cursorPosition(), expected);
        QCOMPARE(text->textCursor().position(),
                 past < 0 ? 0 : text->document()->characterCount() - 1);
    }

    // The hints are reached from the contents; their last link but one
    // opens the solution: three Tabs on from the topic, not thirty from the
    // text's start.
    void tabGoesOnFromTheTopicAFollowedLinkLedTo() {
        QTextBrowser* text = Open(true);
        QVERIFY(text);
        QVERIFY(TabTo(text, QStringLiteral("うまく解くためのヒント"), 20));
        QTest::keyClick(text, Qt::Key_Return);
        // The caret went with the link, to the topic's heading.
        QCOMPARE(text->textCursor().block().text().trimmed(),
                 QStringLiteral("うまく解くためのヒント"));
        for (const char* link : {"スペインタイプ", "フランスタイプ", "答えを見る"}) {
            QTest::keyClick(text, Qt::Key_Tab);
            QCOMPARE(text->textCursor().selectedText(), QString::fromUtf8(link));
        }
        QTest::keyClick(text, Qt::Key_Backtab);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("フランスタイプ"));
    }

    // Without an assistive tool a followed link stays selected and Tab goes
    // on to the next link after it (in the rules), as it always did; the
    // document is the toolkit's.
    void withoutToolNothingChanges() {
        QTextBrowser* text = Open(false);
        QVERIFY(text);
        QVERIFY(TabTo(text, QStringLiteral("うまく解くためのヒント"), 20));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClick(text, Qt::Key_Tab);
        QCOMPARE(text->textCursor().selectedText(), QStringLiteral("初期化"));
        QCOMPARE(text->document()->toPlainText().count(QChar::ObjectReplacementCharacter), 3);
        QVERIFY(!(text->textInteractionFlags() & Qt::TextSelectableByKeyboard));
    }

private:
    QTextBrowser* Open(bool tool) {
        // As a screen reader does on a desktop: the offscreen platform has
        // the toolkit's plain accessibility, off until something listens.
        Platform()->setActive(tool);
        help_->ShowHelp();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<HelpViewer*>(w)) {
                if (!QTest::qWaitForWindowActive(viewer)) return nullptr;
                return viewer->findChild<QTextBrowser*>(QStringLiteral("HelpText"));
            }
        return nullptr;
    }
    static QPlatformAccessibility* Platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    static QAccessibleTextInterface* Read(QTextBrowser* text) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(text);
        return iface ? iface->textInterface() : nullptr;
    }
    // Tabs through the links until `link` is selected, at most `tabs` times.
    static bool TabTo(QTextBrowser* text, const QString& link, int tabs) {
        for (int i = 0; i < tabs; ++i) {
            QTest::keyClick(text, Qt::Key_Tab);
            if (text->textCursor().selectedText() == link) return true;
        }
        return false;
    }

    std::unique_ptr<QWidget> owner_;
    std::unique_ptr<CommonDialog> help_;
};

QTEST_MAIN(HelpReadingTest)
#include "help_reading_test.moc"
