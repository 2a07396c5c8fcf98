// The help control and its viewer: where a bare help-file name is found, what
// the player is told when it cannot be shown, and the one viewer window.
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <sys/stat.h>
#include <unistd.h>

#include "help_test_files.h"
#include "modal_watch.h"
#include "help/app_help_file.h"
#include "help/common_dialog.h"
#include "help/help_file_reader.h"
#include "help/help_viewer.h"

namespace {

// Goes through Qt's list of top-level widgets, which includes hidden ones, so a viewer that was
// closed but still exists is counted. An empty result therefore means that no viewer object is
// left, not merely that none is on screen.
QList<HelpViewer*> Viewers() {
    QList<HelpViewer*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* viewer = qobject_cast<HelpViewer*>(w)) found << viewer;
    return found;
}

// Gives null when the viewer has no text browser among its descendants; the tests use the result
// directly, so they depend on there being one.
QTextBrowser* Browser(HelpViewer* viewer) { return viewer->findChild<QTextBrowser*>(); }

// The marker goes into the HTML unescaped and comes back through toPlainText(), which is how a
// test tells which page is being shown.
QByteArray Page(const QString& marker) {
    return QStringLiteral(
               "<html><body><a name=\"contents\"></a><h1>目次</h1><p>%1</p></body></html>")
        .arg(marker)
        .toUtf8();
}

// A help text long enough to scroll, with a link near the top to a topic
// far below it and two links that lead out of the file.
QByteArray LongPage() {
    QString html = QStringLiteral(
        "<html><body><a name=\"contents\"></a><h1>目次</h1>"
        "<p><a href=\"#rules\">RULES</a></p>"
        "<p><a href=\"https://example.invalid/\">WEB</a></p>"
        "<p><a href=\"other.html#x\">OTHER</a></p>");
    // The filler pushes the topic far enough down that following the link must move the scroll
    // bar, and the 60 lines after it leave room to scroll the heading up from the bottom edge.
    for (int i = 0; i < 150; ++i) html += QStringLiteral("<p>line %1</p>").arg(i);
    html += QStringLiteral("<h2><a name=\"rules\"></a>RULESTOPIC</h2>");
    for (int i = 0; i < 60; ++i) html += QStringLiteral("<p>tail %1</p>").arg(i);
    return (html + QStringLiteral("</body></html>")).toUtf8();
}

// Clicks the middle of the first occurrence of `text` in the browser.
bool ClickText(QTextBrowser* browser, const QString& text) {
    // The search starts at the top and ignores case, so the wanted link must be the first match.
    // In LongPage(), "RULES" finds the link because the heading "RULESTOPIC" comes later.
    QTextCursor found = browser->document()->find(text);
    if (found.isNull()) return false;
    QTextCursor start(browser->document());
    start.setPosition(found.selectionStart());
    QTextCursor end(browser->document());
    end.setPosition(found.selectionEnd());
    // cursorRect() answers in viewport coordinates, which is what mouseClick() takes. The text
    // must be scrolled into view and lie on one line: left edges at 10 and 50 give a click at x =
    // 30, inside the word.
    const QRect a = browser->cursorRect(start), b = browser->cursorRect(end);
    const QPoint middle((a.left() + b.left()) / 2, a.center().y());
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, middle);
    return true;
}

// What assistive tools are told while a Listening lives: the text of each
// notification shown. As a screen reader does, it turns accessibility on.
class Listening {
public:
    Listening() {
        heard().clear();
        previous_ = QAccessible::installUpdateHandler(&Note);
        Platform()->setActive(true);
    }
    ~Listening() {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
    }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;
    static QStringList& heard() {
        static QStringList lines;
        return lines;
    }

private:
    // The game's news: from Qt 6.8 on the toolkit's own announcement, before
    // it a notification object shown.
    static void Note(QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            heard() << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#else
        QAccessibleInterface* iface = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && iface &&
            iface->role() == QAccessible::Notification)
            heard() << iface->text(QAccessible::Name);
#endif
    }
    static QPlatformAccessibility* Platform() {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
    QAccessible::UpdateHandler previous_ = nullptr;
};

enum Fault {
    Missing,
    Unreadable,
    Empty,
    Binary,
    NotUtf8,
    Nul,
    VeryLarge,
    Folder,
    Pipe,
    NoName,
    ProgramFolderUnknown
};

}  // namespace

class HelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The current folder belongs to the whole process and init() changes it, so the starting
        // one is kept for cleanup() to restore.
        startDir_ = QDir::currentPath();
        owner_.resize(300, 200);
        owner_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner_));
    }

    void init() {
        // The program is taken to lie in bin/ of a test install; files are
        // written there unless a test says otherwise.
        cwd_.reset(new QTemporaryDir);
        QVERIFY(cwd_->isValid());
        program_ = cwd_->path() + QStringLiteral("/bin");
        data_ = cwd_->path() + QStringLiteral("/share/quorvel");
        current_ = cwd_->path() + QStringLiteral("/here");
        // mkpath() creates missing parents too, which is how share/ comes to exist above the data
        // folder.
        for (const QString& folder : {program_, data_, current_}) QVERIFY(QDir().mkpath(folder));
        // Relative names in the tests thus land beside the program. Tests about the current folder
        // switch to current_ after or while placing their files by full path.
        QVERIFY(QDir::setCurrent(program_));
        help_.reset(new CommonDialog(&owner_));
        // Without this the search would have no tie to the temporary tree; from bin/ the data
        // folder works out as ../share/quorvel, which is data_.
        help_->SetProgramFolder(program_);
        help_->SetHelpFile(QStringLiteral("pelq.hlp"));
    }

    void cleanup() {
        // The control goes first, then the process leaves the temporary folder, and then that
        // folder is removed. The check stands last because a failing QCOMPARE returns at once and
        // would skip any step after it.
        help_.reset();
        QDir::setCurrent(startDir_);
        cwd_.reset();
        QCOMPARE(Viewers().size(), 0);  // the control takes its viewer with it
    }

    void helpFilePathAddsOneSeparator_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        // The separator rule itself is the core's and tested there; here the
        // folder's characters must come through the toolkit's strings.
        QTest::newRow("non-ASCII folder") << "/home/ゲーム"
                                          << "/home/ゲーム/PELQ.HLP";
        // A folder that already ends in a slash must give the same path as the row above, not one
        // with a doubled slash.
        QTest::newRow("non-ASCII folder ending in /") << "/home/ゲーム/"
                                                      << "/home/ゲーム/PELQ.HLP";
    }
    void helpFilePathAddsOneSeparator() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QCOMPARE(HelpFilePath(folder), path);
        // The path is also stored and read back, so the round trip must keep the non-ASCII
        // characters as well.
        SetAppHelpFile(HelpFilePath(folder));
        QCOMPARE(AppHelpFile(), path);
    }

    void viewerIsMadeOnlyWhenHelpIsAsked() {
        WriteFile(QStringLiteral("pelq.hlp"), Page(QStringLiteral("MARKER")));
        // Setting the file name in init() and having the file on disk must not be enough to create
        // a window.
        QCOMPARE(Viewers().size(), 0);
        help_->ShowHelp();
        const auto viewers = Viewers();
        QCOMPARE(viewers.size(), 1);
        HelpViewer* viewer = viewers.first();
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isWindow());
        // With no parent widget, Qt's parent-child ownership does not delete the viewer; cleanup()
        // checks that destroying the control does.
        QCOMPARE(viewer->parentWidget(), nullptr);
        QCOMPARE(viewer->windowModality(), Qt::NonModal);
        // With this attribute off, a viewer left open does not keep the application running once
        // its other windows have closed.
        QVERIFY(!viewer->testAttribute(Qt::WA_QuitOnClose));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Quorvel ヘルプ"));
        QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("MARKER")));
        // The marker shows that the page arrived, and the absent tag shows that it was read as
        // HTML and not as plain text.
        QVERIFY(!Browser(viewer)->toPlainText().contains(QStringLiteral("<h1>")));
        QVERIFY(!Browser(viewer)->openExternalLinks());
        QVERIFY(viewer->width() >= 400 && viewer->height() >= 300);
        // The game's window is still the one that takes input.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The places as an installed game has them: the program's folder and
    // the data folder beside it; the current folder is another one.
    void findsTheFile_data() {
        QTest::addColumn<QStringList>("inCurrent");
        QTest::addColumn<QStringList>("inProgram");
        QTest::addColumn<QStringList>("inData");
        // The expected value doubles as the marker in the page text, so one string names both the
        // place and the spelling on disk.
        QTest::addColumn<QString>("expected");  // "program/NAME" or "data/NAME"
        QTest::newRow("program folder")
            << QStringList{} << QStringList{"pelq.hlp"} << QStringList{} << "program/pelq.hlp";
        QTest::newRow("data folder")
            << QStringList{} << QStringList{} << QStringList{"pelq.hlp"} << "data/pelq.hlp";
        QTest::newRow("program folder first") << QStringList{} << QStringList{"pelq.hlp"}
                                              << QStringList{"pelq.hlp"} << "program/pelq.hlp";
        // The current folder holds both the exact and the capital spelling, so a search that
        // looked there at any stage would show "current/..." instead.
        QTest::newRow("never the current folder")
            << QStringList{"pelq.hlp", "PELQ.HLP"} << QStringList{} << QStringList{"pelq.hlp"}
            << "data/pelq.hlp";
        QTest::newRow("capitals from small letters")
            << QStringList{} << QStringList{"PELQ.HLP"} << QStringList{} << "program/PELQ.HLP";
        // Three spellings lie side by side, which needs a file system that tells case apart; on
        // one that does not, they would overwrite one another.
        QTest::newRow("exact spelling first")
            << QStringList{} << QStringList{"PELQ.HLP", "pelq.hlp", "Pelq.hlp"} << QStringList{}
            << "program/pelq.hlp";
        QTest::newRow("any case in the data folder")
            << QStringList{} << QStringList{} << QStringList{"PeLQ.hlp"} << "data/PeLQ.hlp";
        // The order of folders outranks the spelling: Pelq.HLP beside the program wins although
        // the data folder has exactly the name asked for.
        QTest::newRow("any case beside the program before exact in the data folder")
            << QStringList{} << QStringList{"Pelq.HLP"} << QStringList{"pelq.hlp"}
            << "program/Pelq.HLP";
    }
    void findsTheFile() {
        QFETCH(QStringList, inCurrent);
        QFETCH(QStringList, inProgram);
        QFETCH(QStringList, inData);
        QFETCH(QString, expected);
        for (const QString& n : inCurrent) WriteFile(current_ + '/' + n, Page("current/" + n));
        for (const QString& n : inProgram) WriteFile(program_ + '/' + n, Page("program/" + n));
        for (const QString& n : inData) WriteFile(data_ + '/' + n, Page("data/" + n));
        // Moves away from the program folder, where init() left the process, so that a file found
        // there is found through the search folders and not by a relative path.
        QVERIFY(QDir::setCurrent(current_));
        // Must exist before ShowHelp(): a modal message would hold that call until something
        // closed it.
        ModalWatch noMessage([](QWidget* w) { w->close(); }, 1000);
        help_->ShowHelp();
        QVERIFY2(!noMessage.acted(), "no message for a file that is there");
        const auto viewers = Viewers();
        QCOMPARE(viewers.size(), 1);
        const QString text = Browser(viewers.first())->toPlainText();
        QVERIFY2(text.contains(expected), qPrintable(text));
        const QString folder = expected.startsWith("program") ? program_ : data_;
        // The part after the slash is the name as it is on disk, so asking for pelq.hlp and
        // finding PELQ.HLP must report the capital spelling.
        QCOMPARE(viewers.first()->ShownFile(), folder + '/' + expected.section('/', 1));
    }

    // A folder of any size costs three looks for the usual spellings; only
    // a name in mixed case is looked for among its entries, and among no
    // more of them than the limit.
    void listsTheFolderOnlyForOtherSpellings() {
        const QStringList here = {program_};
        // Twenty other files and the one in mixed case make 21 entries, so the limit of 21 below
        // covers the folder whichever order it is listed in.
        for (int i = 0; i < 20; ++i) WriteFile(QStringLiteral("other%1.hlp").arg(i), "x");
        WriteFile(QStringLiteral("PeLq.HlP"), Page("mixed"));
        const QString mixed = QDir(program_).filePath(QStringLiteral("PeLq.HlP"));
        QCOMPARE(FindHelpFile(QStringLiteral("pelq.hlp"), here, 21), mixed);
        // A limit of 0 rules out listing, and a mixed-case file cannot be found without it.
        QCOMPARE(FindHelpFile(QStringLiteral("pelq.hlp"), here, 0), QString());
        WriteFile(QStringLiteral("PELQ.HLP"), Page("capitals"));
        // The capital spelling is tried directly, so it is found even though listing is still
        // ruled out.
        QCOMPARE(FindHelpFile(QStringLiteral("pelq.hlp"), here, 0),
                 QDir(program_).filePath(QStringLiteral("PELQ.HLP")));
        WriteFile(QStringLiteral("pelq.hlp"), Page("small"));
        // With both usual spellings present, the one asked for comes first. The next check asks
        // for a spelling that is not there, and small letters then win over capitals.
        QCOMPARE(FindHelpFile(QStringLiteral("PELQ.HLP"), here, 0),
                 QDir(program_).filePath(QStringLiteral("PELQ.HLP")));
        QCOMPARE(FindHelpFile(QStringLiteral("Pelq.Hlp"), here, 0),
                 QDir(program_).filePath(QStringLiteral("pelq.hlp")));
    }

    // The game's own help, rebuilt within the budgets, looks exactly as the
    // file does when the toolkit reads it as it stands.
    void ourHelpLooksAsItsSourceDoes() {
        // The path is a macro that the build has to define as a string literal.
        QFile source(QStringLiteral(QUORVEL_HELP_SOURCE));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        // Its pictures lie beside it wherever it is installed.
        const QDir pictures(QFileInfo(source).dir().filePath(QStringLiteral("pictures")));
        for (const QString& name : pictures.entryList({QStringLiteral("help-*.png")}))
            QVERIFY(QFile::copy(pictures.filePath(name), QDir(program_).filePath(name)));
        HelpViewer* viewer = OpenOn(bytes);
        QVERIFY(viewer);
        QTextBrowser* shown = Browser(viewer);
        // The reference browser reads the same bytes directly. It takes the font and size of the
        // viewer's browser because either one changes where lines break, and its search path
        // stands in for the folder of the help file.
        QTextBrowser unbuilt;
        unbuilt.setSearchPaths({pictures.path()});
        unbuilt.setFont(shown->font());
        unbuilt.resize(shown->size());
        unbuilt.setHtml(QString::fromUtf8(bytes));
        unbuilt.show();
        QVERIFY(QTest::qWaitForWindowExposed(&unbuilt));
        // Text and document size are compared before any pixels, so a difference in content or
        // layout shows up as such and not as an unexplained image mismatch.
        QCOMPARE(shown->toPlainText(), unbuilt.toPlainText());
        QCOMPARE(shown->document()->size(), unbuilt.document()->size());
        QScrollBar* bar = shown->verticalScrollBar();
        // The scroll range follows the layout, which goes on in steps.
        QTRY_COMPARE(bar->maximum(), unbuilt.verticalScrollBar()->maximum());
        // Page by page, from the top to the end.
        for (int y = 0;; y += shown->viewport()->height() / 2) {
            bar->setValue(y);
            unbuilt.verticalScrollBar()->setValue(y);
            QCOMPARE(shown->viewport()->grab().toImage(), unbuilt.viewport()->grab().toImage());
            if (y >= bar->maximum()) break;
        }
    }

    // A name with a folder in it is looked for below each place in turn,
    // never below the current folder.
    void nameWithFolderIsLookedForBelowEachPlace() {
        // The program folder gets no sub/, so the search has to pass over it and go on to the data
        // folder.
        for (const QString& folder : {current_, data_})
            QVERIFY(QDir(folder).mkdir(QStringLiteral("sub")));
        WriteFile(data_ + QStringLiteral("/sub/PELQ.HLP"), Page("sub"));
        WriteFile(current_ + QStringLiteral("/sub/none.hlp"), Page("current"));
        // A file of the right bare name at the top of the first place must not match, which shows
        // that the folder part of the name is not dropped.
        WriteFile(program_ + QStringLiteral("/pelq.hlp"), Page("top"));
        QVERIFY(QDir::setCurrent(current_));
        const QStringList folders = HelpSearchFolders(program_);
        QCOMPARE(FindHelpFile(QStringLiteral("sub/pelq.hlp"), folders),
                 data_ + QStringLiteral("/sub/PELQ.HLP"));
        // The file exists below the current folder alone, so an empty result shows that the
        // relative name was not tried as it stands.
        QCOMPARE(FindHelpFile(QStringLiteral("sub/none.hlp"), folders), QString());
        // An empty name must give an empty result, not the path of one of the folders themselves.
        QCOMPARE(FindHelpFile(QString(), folders), QString());
    }

    void searchFoldersAreTheProgramFolderThenItsData() {
        QCOMPARE(HelpSearchFolders(program_), QStringList({program_, data_}));
        const QString programDir = QCoreApplication::applicationDirPath();
        // cleanPath() folds the "..", so a program in /x/bin expects /x/share/quorvel.
        const QStringList ours = {
            programDir, QDir::cleanPath(programDir + QStringLiteral("/../share/quorvel"))};
        QCOMPARE(HelpSearchFolders(), ours);
        // The same list must come back from another current folder, so it cannot depend on where
        // the program was started.
        QVERIFY(QDir::setCurrent(programDir));
        QCOMPARE(HelpSearchFolders(), ours);
    }

    // A program that cannot tell its own folder looks nowhere, and names
    // no help file, rather than take the current folder for its own.
    void noPlaceWithoutTheProgramsOwnFolder() {
        for (const QString& folder :
             {QString(), QStringLiteral("."), QStringLiteral("bin"), QStringLiteral("../bin")}) {
            QCOMPARE(HelpSearchFolders(folder), QStringList());
            QCOMPARE(HelpFilePath(folder), QString());
        }
    }

    void reportsWhatItCannotShow_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << int(Missing) << "見つかりません";
        QTest::newRow("no name") << int(NoName) << "見つかりません";
        QTest::newRow("unreadable") << int(Unreadable) << "開けません";
        QTest::newRow("empty") << int(Empty) << "空";
        QTest::newRow("binary") << int(Binary) << "テキスト";
        QTest::newRow("not UTF-8") << int(NotUtf8) << "テキスト";
        QTest::newRow("valid UTF-8 with a NUL") << int(Nul) << "テキスト";
        QTest::newRow("50 MiB") << int(VeryLarge) << "大きすぎ";
        QTest::newRow("a folder") << int(Folder) << "通常のファイル";
        QTest::newRow("a named pipe") << int(Pipe) << "通常のファイル";
        QTest::newRow("the program's folder unknown")
            << int(ProgramFolderUnknown) << "ゲームがどこにインストールされているか分からない";
    }
    void reportsWhatItCannotShow() {
        QFETCH(int, fault);
        QFETCH(QString, says);
        const QString path = QDir(program_).filePath(QStringLiteral("pelq.hlp"));
        switch (fault) {
        case Missing: break;
        case NoName: help_->SetHelpFile(QString()); break;
        case Unreadable:
            if (geteuid() == 0)
                QSKIP("root reads a file whatever its mode, so a mode-000 file is readable here");
            WriteFile(path, Page("secret"));
            QVERIFY(QFile::setPermissions(path, {}));
            break;
        case Empty: WriteFile(path, {}); break;
        case Binary: WriteFile(path, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); break;
        case NotUtf8: WriteFile(path, QByteArray("<p>\x82\xb1\x82\xf1\xff</p>")); break;
        case Nul: WriteFile(path, QByteArray("<p>\xe3\x81\x82\0\xe3\x81\x84</p>", 14)); break;
        case VeryLarge: {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly));
            QVERIFY(big.resize(50LL * 1024 * 1024));  // sparse: no disk is used
            break;
        }
        case Folder: QVERIFY(QDir(program_).mkdir(QStringLiteral("pelq.hlp"))); break;
        case Pipe: QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0644), 0); break;
        case ProgramFolderUnknown:
            // What a program started from a memory file is told: no folder,
            // or one relative to the current folder, which holds a help file.
            WriteFile(path, Page("current folder"));
            help_->SetProgramFolder(QStringLiteral("."));
            break;
        }

        QString title, message;
        QMessageBox::StandardButtons buttons;
        ModalWatch watch([&](QWidget* w) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                title = box->windowTitle();
                message = box->text() + QLatin1Char('\n') + box->informativeText();
                buttons = box->standardButtons();
            }
            w->close();
        });
        QElapsedTimer clock;
        clock.start();
        help_->ShowHelp();
        const qint64 took = clock.elapsed();
        QVERIFY(!watch.timedOut());
        QVERIFY(watch.acted());
        // A pipe that nobody writes would hang a plain read: hanging is the
        // fault here, so the bound is generous (sanitized builds, two CPUs)
        // and far below forever.
        QVERIFY2(took < 10000, qPrintable(QString::number(took)));
        QCOMPARE(title, QStringLiteral("Quorvel ヘルプ"));
        QCOMPARE(buttons, QMessageBox::Ok);
        QVERIFY2(message.contains(says), qPrintable(message));
        QCOMPARE(Viewers().size(), 0);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(owner_.isVisible());
    }

    void faultLeavesTheOpenViewerAsItWas() {
        WriteFile(QStringLiteral("pelq.hlp"), Page(QStringLiteral("FIRST")));
        help_->ShowHelp();
        QCOMPARE(Viewers().size(), 1);
        HelpViewer* viewer = Viewers().first();
        // Emptying the file makes the second request fail while the first page is still on screen.
        WriteFile(QStringLiteral("pelq.hlp"), {});
        ModalWatch watch([](QWidget* w) { w->close(); });
        help_->ShowHelp();
        QVERIFY(watch.acted());
        QVERIFY(!watch.timedOut());
        // Comparing the pointer, not just the count, shows that the viewer was kept and not
        // replaced by a new one.
        QCOMPARE(Viewers(), QList<HelpViewer*>{viewer});
        QVERIFY(viewer->isVisible());
        QVERIFY(Browser(viewer)->toPlainText().contains(QStringLiteral("FIRST")));
    }

    void openingAgainShowsTheOneViewerAtContents() {
        HelpViewer* viewer = OpenOn(LongPage());
        QVERIFY(viewer);
        QScrollBar* bar = Browser(viewer)->verticalScrollBar();
        // The text must really scroll, or the jumps to the end below would leave the bar where it
        // was and prove nothing.
        QVERIFY(bar->maximum() > 100);
        // The contents anchor heads the text, below the page margin.
        const int atContents = bar->value();
        QVERIFY(atContents < 20);

        // Moved to the far end first, so that a return to the contents can be told from a bar that
        // nobody touched.
        bar->setValue(bar->maximum());
        help_->ShowHelp();  // while it is still open
        QCOMPARE(Viewers(), QList<HelpViewer*>{viewer});
        QCOMPARE(bar->value(), atContents);

        bar->setValue(bar->maximum());
        QPushButton* close = nullptr;
        for (auto* b : viewer->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("閉じる")) close = b;
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
        // Closing hides the viewer and must not delete it: the same pointer, browser and scroll
        // bar are used again after the next request.
        QVERIFY(!viewer->isVisible());
        help_->ShowHelp();  // after it was closed
        QCOMPARE(Viewers(), QList<HelpViewer*>{viewer});
        QVERIFY(viewer->isVisible());
        QCOMPARE(bar->value(), atContents);
    }

    void titleBarAndEscapeCloseTheViewer() {
        HelpViewer* viewer = OpenOn(Page(QStringLiteral("x")));
        QVERIFY(viewer);
        // Closes through the native window, the way a title bar does, rather than through the
        // widget. The handle exists because OpenOn() has waited for the window to be exposed.
        viewer->windowHandle()->close();
        QVERIFY(!viewer->isVisible());
        help_->ShowHelp();
        QVERIFY(viewer->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        // The key goes to the widget that holds the focus, as a real key press would, so Escape
        // has to work from inside the viewer and not just on the window itself.
        QTest::keyClick(viewer->focusWidget() ? viewer->focusWidget() : viewer, Qt::Key_Escape);
        QVERIFY(!viewer->isVisible());
        QCOMPARE(Viewers(), QList<HelpViewer*>{viewer});
    }

    void linksStayInsideTheHelpText() {
        HelpViewer* viewer = OpenOn(LongPage());
        QVERIFY(viewer);
        QTextBrowser* browser = Browser(viewer);
        QScrollBar* bar = browser->verticalScrollBar();
        const QString text = browser->toPlainText();
        const int atContents = bar->value();
        QVERIFY(bar->maximum() > 100 && atContents < 20);

        for (const char* outside : {"WEB", "OTHER"}) {
            QVERIFY(ClickText(browser, QString::fromLatin1(outside)));
            // Lets anything the click has queued run first; otherwise a late jump could slip past
            // the checks.
            QApplication::processEvents();
            QCOMPARE(bar->value(), atContents);
            // The source stays empty while the page is shown from text, so a followed link would
            // show up here even if the content looked the same.
            QCOMPARE(browser->source(), QUrl());
            QCOMPARE(browser->toPlainText(), text);
        }
        QVERIFY(ClickText(browser, QStringLiteral("RULES")));
        QApplication::processEvents();
        QVERIFY(bar->value() > 100);
        // The topic's heading is now in view.
        const QTextBlock heading = browser->document()->find(QStringLiteral("RULESTOPIC")).block();
        // Block rectangles are in document coordinates, and the bar's value is the document
        // position at the top of the viewport. With a value of 3000 and a height of 400, the
        // heading must lie between 3000 and 3400.
        const QRectF where = browser->document()->documentLayout()->blockBoundingRect(heading);
        QVERIFY(where.top() >= bar->value());
        QVERIFY(where.bottom() <= bar->value() + browser->viewport()->height());
        QCOMPARE(browser->toPlainText(), text);
    }

    // With a screen reader, a followed link takes the caret to its topic,
    // whose line is told, so that reading goes on from there.
    void aFollowedLinkTakesTheCaretToItsTopic() {
        Listening reader;
        HelpViewer* viewer = OpenOn(LongPage());
        QVERIFY(viewer);
        QTextBrowser* browser = Browser(viewer);
        QVERIFY(ClickText(browser, QStringLiteral("RULES")));
        QApplication::processEvents();
        QCOMPARE(browser->textCursor().block().text(), QStringLiteral("RULESTOPIC"));
        QVERIFY2(Listening::heard().contains(QStringLiteral("RULESTOPIC")),
                 qPrintable(Listening::heard().join(QLatin1Char('|'))));
    }

    // With a screen reader, the link Tab reaches is told.
    void theLinkTabReachesIsTold() {
        Listening reader;
        HelpViewer* viewer = OpenOn(LongPage());
        QVERIFY(viewer);
        QTextBrowser* browser = Browser(viewer);
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("RULES"));
        QCOMPARE(Listening::heard(), QStringList{QStringLiteral("RULES")});
    }

    void picturesComeOnlyFromBesideTheHelpFile() {
        // The small size is the mark of success: a refused picture may come back null or as some
        // substitute, but not as 4 by 4.
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The same picture beside the help file and one folder above it.
        QVERIFY(QDir(program_).mkdir(QStringLiteral("help")));
        QVERIFY(picture.save(QStringLiteral("help/dot.png")));
        QVERIFY(picture.save(QStringLiteral("dot.png")));
        const QString above = QDir(program_).filePath(QStringLiteral("dot.png"));
        // These reach outside by a parent step, an absolute path, a file URL and a device in both
        // forms. The first three name a picture that does exist, so failing to show it is a
        // refusal and not a missing file.
        const QStringList refused = {
            QStringLiteral("../dot.png"), above, QUrl::fromLocalFile(above).toString(),
            QStringLiteral("/dev/zero"), QStringLiteral("file:///dev/zero")};
        QString html = QStringLiteral(
            "<html><body><a name=\"contents\"></a><p>pictures</p>"
            "<img src=\"dot.png\">");
        for (const QString& src : refused) html += QStringLiteral("<img src=\"%1\">").arg(src);
        // The help file lies one folder down, so "beside it" means help/ and not the program
        // folder, where the second copy is.
        help_->SetHelpFile(QStringLiteral("help/pelq.hlp"));
        WriteFile(QStringLiteral("help/pelq.hlp"),
                  (html + QStringLiteral("</body></html>")).toUtf8());

        QElapsedTimer clock;
        clock.start();
        help_->ShowHelp();
        HelpViewer* viewer = Viewers().value(0);
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowExposed(viewer));
        // /dev/zero as a picture would be read forever: the bound only tells
        // a hang from an opening, generously for slow builds.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // The pictures in the order the text shows them, as the document
        // has them.
        const QList<QImage> shown = ShownPictures(Browser(viewer)->document());
        // ShownPictures() keeps an entry for a picture that did not load, so the accepted one and
        // the five refused ones make 6. Entry 0 is dot.png and entry 1 + i belongs to refused[i];
        // "../dot.png" is entry 1.
        QCOMPARE(shown.size(), 1 + refused.size());
        QCOMPARE(shown[0].size(), picture.size());
        QCOMPARE(shown[0].pixelColor(1, 1), QColor(Qt::red));
        for (int i = 0; i < refused.size(); ++i)
            QVERIFY2(shown[1 + i].size() != picture.size(), qPrintable(refused[i]));
    }

private:
    // Writes `text` as pelq.hlp here, asks for help and waits for the viewer.
    HelpViewer* OpenOn(const QByteArray& text) {
        // The name is relative, so the current folder must still be the program folder that init()
        // chose.
        WriteFile(QStringLiteral("pelq.hlp"), text);
        help_->ShowHelp();
        HelpViewer* viewer = Viewers().value(0);
        // Gives null both when no viewer was made and when it did not appear in time. The callers
        // check this, since QVERIFY cannot be used in a function that returns a value.
        if (!viewer || !QTest::qWaitForWindowExposed(viewer)) return nullptr;
        return viewer;
    }

    // Members are destroyed in reverse order, so the control goes before the temporary folder and
    // before the window it was given as owner.
    QWidget owner_;
    QString startDir_, program_, data_, current_;
    std::unique_ptr<QTemporaryDir> cwd_;
    std::unique_ptr<CommonDialog> help_;
};

// Supplies main() with the application object that the widgets need. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
