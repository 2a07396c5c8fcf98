// Text from outside the game (folder and file names, system messages) in
// the game's message boxes: always shown as its own characters, never read
// as markup, with control characters written out; and a box whose text
// names a picture that would block (a pipe) still opens at once.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "main_window.h"
#include "message_box.h"
#include "modal_watch.h"
#include "help/common_dialog.h"

namespace {

struct Seen {
    QString text;           // the box's text, then its informative text
    bool allPlain = false;  // every label of the box shows plain text
    qint64 foundAfterMs = -1;
    bool timedOut = true;
};

// Runs `open`, which opens one message box, and reads the box.
Seen ReadBox(const std::function<void()>& open) {
    Seen seen;
    ModalWatch watch([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            seen.text = box->text() + QLatin1Char('\n') + box->informativeText();
            seen.allPlain = true;
            for (QLabel* label : box->findChildren<QLabel*>())
                if (!label->text().isEmpty() && label->textFormat() != Qt::PlainText)
                    seen.allPlain = false;
        }
        w->close();
    });
    open();
    seen.foundAfterMs = watch.foundAfterMs();
    seen.timedOut = watch.timedOut();
    return seen;
}

}  // namespace

class OutsideTextTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        startDir_ = QDir::currentPath();
        scratch_.reset(new QTemporaryDir);
        QVERIFY(scratch_->isValid());
        QVERIFY(QDir::setCurrent(scratch_->path()));
        // A pipe no one writes to: reading it waits for ever.
        QCOMPARE(mkfifo("f", 0644), 0);
    }
    void cleanup() {
        QDir::setCurrent(startDir_);
        scratch_.reset();
    }

    void messageBoxShowsMarkupAsText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("heading") << "<h1>BIG</h1> folder";
        QTest::newRow("link") << "<a href=\"https://example.invalid/\">here</a>";
        QTest::newRow("picture from a pipe") << "<img src=\"f\">";
        QTest::newRow("html document") << "<html><body><b>bold</b></body></html>";
    }
    void messageBoxShowsMarkupAsText() {
        QFETCH(QString, text);
        QWidget owner;
        owner.show();
        const Seen seen = ReadBox([&] { ShowMessage(&owner, text); });
        QVERIFY(!seen.timedOut);
        QVERIFY2(seen.foundAfterMs < 1000, qPrintable(QString::number(seen.foundAfterMs)));
        QCOMPARE(seen.text, text + QLatin1Char('\n'));
        QVERIFY(seen.allPlain);
    }

    // Started from a folder someone named, the help viewer's messages say
    // what the folder is called, character for character.
    void helpFaultsNameTheFolderAsItIs_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("shown");
        QTest::newRow("heading") << "<h1>BIG"
                                 << "<h1>BIG";
        QTest::newRow("picture from a pipe") << "<img src=\"f\">"
                                             << "<img src=\"f\">";
        QTest::newRow("newline and right-to-left override")
            << QString::fromUtf8("a\nb\u202Ecod.exe") << "a\\nb\\u202Ecod.exe";
        QTest::newRow("link") << "<a href=x>y"
                              << "<a href=x>y";
    }
    void helpFaultsNameTheFolderAsItIs() {
        QFETCH(QString, folder);
        QFETCH(QString, shown);
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QDir::setCurrent(folder));
        QCOMPARE(mkfifo("f", 0644), 0);
        QWidget owner;
        owner.show();
        CommonDialog help(&owner);
        // The folder of the strange name is where the program lies.
        help.SetProgramFolder(QDir::currentPath());

        // A help file that cannot be shown: its path is in the message.
        QFile empty(QStringLiteral("pelq.hlp"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        help.SetHelpFile(QStringLiteral("pelq.hlp"));
        Seen seen = ReadBox([&] { help.ShowHelp(); });
        QVERIFY(!seen.timedOut);
        QVERIFY2(seen.foundAfterMs < 1000, qPrintable(QString::number(seen.foundAfterMs)));
        QVERIFY(seen.allPlain);
        const QString expected =
            QStringLiteral(
                "ヘルプ ファイル「%1/%2/pelq.hlp」を表示できません。\nファイルが空です。")
                .arg(QDir(scratch_->path()).absolutePath(), shown);
        QCOMPARE(seen.text, expected);

        // A help file that is nowhere: the folders looked in are listed.
        const QString none = QStringLiteral("none-%1.hlp").arg(QCoreApplication::applicationPid());
        help.SetHelpFile(none);
        seen = ReadBox([&] { help.ShowHelp(); });
        QVERIFY(!seen.timedOut);
        QVERIFY(seen.allPlain);
        const QStringList lines = seen.text.split(QLatin1Char('\n'));
        QVERIFY2(lines.size() >= 3, qPrintable(seen.text));
        QCOMPARE(lines[0], QStringLiteral("ヘルプ ファイル「%1」が見つかりません。").arg(none));
        QCOMPARE(lines[1], QStringLiteral("探した場所:"));
        QCOMPARE(lines[2], QDir(scratch_->path()).absolutePath() + QLatin1Char('/') + shown);
    }

    // The history file's message names the current folder too.
    void saveMessageIsPlainText_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("heading") << "<h1>BIG";
        QTest::newRow("picture from a pipe") << "<img src=\"f\">";
    }
    void saveMessageIsPlainText() {
        QFETCH(QString, folder);
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(QDir::setCurrent(folder));
        QCOMPARE(mkfifo("f", 0644), 0);
        MainWindow window;
        window.show();
        const Seen seen =
            ReadBox([&] { window.findChild<QPushButton*>(QStringLiteral("Command3"))->click(); });
        QVERIFY(!seen.timedOut);
        QVERIFY2(seen.foundAfterMs < 1000, qPrintable(QString::number(seen.foundAfterMs)));
        QVERIFY(seen.allPlain);
        QVERIFY2(seen.text.contains(folder), qPrintable(seen.text));
    }

    // A folder whose name is far wider than any screen is shown whole in
    // the save's message, its lines wrapped within the screen.
    void saveMessageShowsALongFolderWholeWithinTheScreen() {
        const QString level(200, QLatin1Char('d'));
        for (int i = 0; i < 12; ++i) {
            QVERIFY(QDir().mkdir(level));
            QVERIFY(QDir::setCurrent(level));
        }
        const QString folder = QDir::currentPath();
        QVERIFY(folder.size() > 2400);
        MainWindow window;
        window.show();
        QString text;
        QRect box, screen;
        int textHeight = 0, lineHeight = 0;
        ModalWatch watch([&](QWidget* w) {
            if (auto* message = qobject_cast<QMessageBox*>(w)) {
                text = message->text();
                // The frame around it is the platform's.
                box = message->geometry();
                screen = message->screen()->availableGeometry();
                const auto* label = message->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                textHeight = label->height();
                lineHeight = label->fontMetrics().height();
            }
            w->close();
        });
        window.findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        QVERIFY(!watch.timedOut());
        QCOMPARE(text, folder + QStringLiteral("/PELQ.HSTに保存しました"));
        QVERIFY2(
            box.width() <= screen.width(),
            qPrintable(
                QStringLiteral("box %1 px wide, screen %2").arg(box.width()).arg(screen.width())));
        QVERIFY2(textHeight >= 3 * lineHeight, qPrintable(QString::number(textHeight)));
    }

private:
    QString startDir_;
    std::unique_ptr<QTemporaryDir> scratch_;
};

QTEST_MAIN(OutsideTextTest)
#include "outside_text_test.moc"
