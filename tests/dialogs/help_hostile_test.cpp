// Help files and pictures made by someone else, where the game looks for its
// help (beside the program, as in an unpacked download): each is refused
// with a message saying which budget it broke, or shown within its budgets,
// at once; the game's windows answer afterwards; and nothing outside the
// help folder is read, nor anything in the current folder, which holds a
// help file and pictures of its own (watched with fanotify, which sees what
// the toolkit opens too and says which process opened it, and through the
// viewer's own picture opener).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <sys/fanotify.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "help_test_files.h"
#include "png_file.h"
#include "modal_watch.h"
#include "help/common_dialog.h"
#include "help_file_access.h"
#include "help/help_file_reader.h"
#include "help/help_page.h"
#include "help/help_viewer.h"

namespace {

// The conversions carry lengths, so zero bytes inside the text survive.
QByteArray Repeat(const QByteArray& s, int n) {
    return QByteArray::fromStdString(quorvel::png_file::Repeat(s.toStdString(), n));
}

// A text chunk of 7.9 MB once inflated, a few kilobytes as it lies.
QByteArray BigTextChunk() {
    namespace png = quorvel::png_file;
    // The length 9 is spelled out because the keyword's end mark and the compression method after
    // it are both zero bytes: 7 letters and 2 zeros. A string built from the bare literal would
    // stop after the letters.
    return QByteArray::fromStdString(png::Chunk(
        "zTXt", std::string("Comment\0\0", 9) + png::Deflate(std::string(7900000, '\0'))));
}

// A grey PNG of `side` x `side`, all black, with `extra` chunks before its
// pixels; `badChecksum` spoils the pixel chunk's checksum.
QByteArray GreyPng(int side, const QByteArray& extra = {}, bool badChecksum = false) {
    // Each row is one filter byte followed by one grey byte per pixel, so side 16 needs 17 x 16 =
    // 272 bytes. Zeros mean no filter and black throughout.
    const std::string rows(std::size_t(side + 1) * std::size_t(side), '\0');
    return QByteArray::fromStdString(quorvel::png_file::Png(
        std::uint32_t(side), std::uint32_t(side), quorvel::png_file::Colour::Grey, rows,
        extra.toStdString(), badChecksum));
}

// The body goes in as it is, so unclosed or nested tags reach the reader exactly as a case wrote
// them.
QByteArray Page(const QByteArray& body) {
    return "<html><body><a name=\"contents\"></a><h1>HELP</h1>" + body + "</body></html>";
}

// The same text in each of eight paragraphs.
QByteArray EightParagraphs(const QString& text) {
    return Page(Repeat("<p>" + text.toUtf8() + "</p>", 8));
}

const QString kMan = QStringLiteral("\U0001F468");
const QString kJoiner = QStringLiteral("\u200D");

// Every open or read of a file in the watched folders by this process, the
// game's code and the toolkit's, as fanotify reports it: it names the process
// of each open, so a program that reads /tmp meanwhile (a backup, an indexer,
// another test's clean-up) is not taken for the game. An unprivileged
// listener learns its own process id only, and 0 for any other. Where the
// kernel has no fanotify for this user, inotify watches instead, which cannot
// tell whose the opens were.
class OpenWatch {
public:
    OpenWatch()
        : fd_(fanotify_init(FAN_CLASS_NOTIF | FAN_REPORT_DFID_NAME | FAN_NONBLOCK | FAN_CLOEXEC,
                            O_RDONLY)),
          byProcess_(fd_ >= 0) {
        if (!byProcess_) fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    ~OpenWatch() { ::close(fd_); }
    bool Watch(const QString& folder) {
        const QByteArray path = QFile::encodeName(folder);
        if (byProcess_)
            return fanotify_mark(fd_, FAN_MARK_ADD,
                                 FAN_OPEN | FAN_ACCESS | FAN_ONDIR | FAN_EVENT_ON_CHILD, AT_FDCWD,
                                 path.constData()) == 0;
        return inotify_add_watch(fd_, path.constData(), IN_OPEN | IN_ACCESS) >= 0;
    }
    // Names of what this process opened or read since the last call.
    QStringList Seen() { return byProcess_ ? SeenByProcess() : SeenByAnyone(); }

private:
    QStringList SeenByProcess() {
        QStringList seen;
        alignas(fanotify_event_metadata) char buffer[16384];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (auto* m = reinterpret_cast<fanotify_event_metadata*>(buffer); FAN_EVENT_OK(m, n);
                 m = FAN_EVENT_NEXT(m, n)) {
                if (m->pid != ::getpid()) continue;
                QString name = QStringLiteral("(a file)");
                const auto* info = reinterpret_cast<const fanotify_event_info_fid*>(m + 1);
                if (m->event_len > sizeof *m + sizeof *info &&
                    info->hdr.info_type == FAN_EVENT_INFO_TYPE_DFID_NAME) {
                    const auto* handle = reinterpret_cast<const file_handle*>(info->handle);
                    name = QString::fromLocal8Bit(
                        reinterpret_cast<const char*>(handle->f_handle + handle->handle_bytes));
                }
                seen << (name == QLatin1String(".") ? QStringLiteral("(the folder)") : name);
            }
        return seen;
    }
    // Folders are left out here: any program on the machine may list them (a
    // sweep of the temporary folder, an indexer), and listing one reads none
    // of its files.
    QStringList SeenByAnyone() {
        QStringList seen;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* p = buffer; p < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (!(event->mask & IN_ISDIR)) seen << QString::fromLocal8Bit(event->name);
                p += sizeof(inotify_event) + event->len;
            }
        return seen;
    }

    int fd_;
    bool byProcess_;
};

// What a case expects: a message that says `says`, or (says empty) the
// viewer with `pictures` pictures of which those listed as `decoded` show
// their own pixels (the others the blank one).
struct Expected {
    // A part of the message is enough. Cases that expect a refusal give this field alone and leave
    // the rest at its defaults.
    QString says;
    int pictures = 0;
    QList<int> decoded = {};
    // Counts only files whose decoding was tried and failed. A picture turned down beforehand, for
    // its name or its size, is blank in the page but not counted here.
    int undecoded = 0;  // pictures read that could not be decoded
};

}  // namespace

class HelpHostileTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Each test moves into a temporary folder that is later deleted, so the starting folder is
        // kept for the way back.
        startDir_ = QDir::currentPath();
        owner_.resize(300, 200);
        button_ = new QPushButton(QStringLiteral("Initialize"), &owner_);
        owner_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner_));
    }

    void init() {
        scratch_.reset(new QTemporaryDir);
        QVERIFY(scratch_->isValid());
        // Links in the path of the temporary folder are resolved now, so that the only links the
        // tests meet are the ones planted below.
        root_ = QDir(scratch_->path()).canonicalPath();
        // help/ is where the program lies, and so its help; outside/ beside
        // it holds what a help file must not reach; here/ is the current
        // folder, with a help file and a picture the game must not open.
        QDir(root_).mkpath(QStringLiteral("help"));
        QDir(root_).mkpath(QStringLiteral("outside/ssl"));
        QDir(root_).mkpath(QStringLiteral("here"));
        help_ = root_ + QStringLiteral("/help");
        outside_ = root_ + QStringLiteral("/outside");
        here_ = root_ + QStringLiteral("/here");
        WriteFile(here_ + QStringLiteral("/pelq.hlp"), Page("<img src=\"p0.png\">"));
        SmallPicture(Qt::blue).save(here_ + QStringLiteral("/p0.png"));
        // The links and the pipe "f" below are created under relative names, so they land in help/
        // only while it is the current folder. The switch to here/ must come after them.
        QVERIFY(QDir::setCurrent(help_));
        SmallPicture(Qt::blue).save(outside_ + QStringLiteral("/secret.png"));
        SmallPicture(Qt::blue).save(outside_ + QStringLiteral("/ssl/cert.png"));
        // Opening a pipe for reading normally waits until someone writes to it, which nobody does
        // here, so a viewer that simply opened it would hang.
        QCOMPARE(mkfifo(QFile::encodeName(outside_ + "/pipe").constData(), 0644), 0);
        QCOMPARE(mkfifo("f", 0644), 0);
        QVERIFY(QFile::link(outside_ + QStringLiteral("/secret.png"), QStringLiteral("pic.png")));
        QVERIFY(QFile::link(outside_ + QStringLiteral("/ssl"), QStringLiteral("dirlink")));
        QVERIFY(QFile::link(outside_ + QStringLiteral("/pipe"), QStringLiteral("pipe.png")));
        // This device never reports an end, so reading it to the end would never finish.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), QStringLiteral("zero.png")));
        QVERIFY(QDir::setCurrent(here_));
        help_dialog_.reset(new CommonDialog(&owner_));
        // The test program does not lie in the temporary tree, so the folder that counts as the
        // program's is set by hand.
        help_dialog_->SetProgramFolder(help_);
        help_dialog_->SetHelpFile(QStringLiteral("pelq.hlp"));
    }

    void cleanup() {
        // The dialog goes before the files it was showing, and the current folder is left before
        // the tree that contains it is removed. This runs after failed rows as well.
        help_dialog_.reset();
        QDir::setCurrent(startDir_);
        scratch_.reset();
    }

    void hostileHelpFiles_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("says");
        for (int i = 0; i < int(Cases().size()); ++i)
            QTest::newRow(Cases()[i].name) << i << Cases()[i].expected.says;
    }
    void hostileHelpFiles() {
        QFETCH(int, which);
        const Case& c = Cases()[which];
        c.make(help_);
        if (QTest::currentTestFailed()) return;
        OpenWatch watch;
        QVERIFY(watch.Watch(outside_));
        QVERIFY(watch.Watch(outside_ + QStringLiteral("/ssl")));
        QVERIFY(watch.Watch(here_));

        QString message;
        ModalWatch box([&](QWidget* w) {
            if (auto* b = qobject_cast<QMessageBox*>(w))
                message = b->text() + '\n' + b->informativeText();
            w->close();
        });
        QElapsedTimer clock;
        clock.start();
        help_dialog_->ShowHelp();
        const qint64 took = clock.elapsed();
        qInfo("%s: %lld ms", c.name, took);
        // Freezing is the very fault here: the bound is generous (sanitized
        // builds, small machines) but far below the minutes these files cost
        // before they had budgets.
        QVERIFY2(took < 10000, qPrintable(QString::number(took)));
        QVERIFY(!box.timedOut());

        HelpViewer* viewer = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<HelpViewer*>(w)) viewer = v;
        if (!c.expected.says.isEmpty()) {
            QVERIFY2(message.contains(c.expected.says), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("pelq.hlp")), qPrintable(message));
            QVERIFY(!viewer || !viewer->isVisible());
        } else {
            QVERIFY2(message.isEmpty(), qPrintable(message));
            QVERIFY(viewer && viewer->isVisible());
            const QList<QImage> shown =
                ShownPictures(viewer->findChild<QTextBrowser*>()->document());
            QCOMPARE(shown.size(), c.expected.pictures);
            QCOMPARE(viewer->UndecodedPictures(), c.expected.undecoded);
            for (int i = 0; i < shown.size(); ++i) {
                const bool decoded = c.expected.decoded.contains(i);
                QVERIFY2(decoded == (shown[i].size() != QSize(1, 1)),
                         qPrintable(QString::number(i)));
            }
        }
        const QStringList seen = watch.Seen();
        QVERIFY2(seen.isEmpty(), qPrintable(seen.join(' ')));
        // The game's own window still takes a click.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QSignalSpy clicked(button_, &QPushButton::clicked);
        QTest::mouseClick(button_, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    // The viewer's own opener is handed only names beneath the help
    // folder, each once, however the file names its pictures.
    void picturesAreOpenedOnlyInsideTheFolderAndOnce() {
        SmallPicture(Qt::red).save(help_ + QStringLiteral("/a.png"));
        QDir(help_).mkdir(QStringLiteral("sub"));
        SmallPicture(Qt::green).save(help_ + QStringLiteral("/sub/b.png"));
        // The order matters: the list of opened names follows it, and the checks on the shown
        // pictures use positions in it.
        const QByteArray names[] = {"a.png",
                                    "./a.png",
                                    "sub/b.png",
                                    "sub/../a.png",
                                    "pic.png",
                                    "dirlink/../secret.png",
                                    "dirlink/cert.png",
                                    "../outside/secret.png",
                                    QFile::encodeName(outside_ + "/secret.png"),
                                    "file://" + QFile::encodeName(outside_ + "/secret.png"),
                                    "/dev/zero",
                                    "zero.png",
                                    "pipe.png",
                                    "f",
                                    "data:image/png;base64,iVBORw0KGgo=",
                                    "qrc:/pictures/quorvel.png",
                                    "https://example.invalid/a.png"};
        QByteArray body;
        for (const QByteArray& name : names) body += "<img src=\"" + name + "\">";
        WriteFile(help_ + QStringLiteral("/pelq.hlp"), Page(body));

        QStringList opened;
        HelpViewer viewer;
        // Notes the name and then passes the call on to the real opener, so the pictures load as
        // usual. It has to be set before ShowContents, during which the pictures are opened.
        viewer.SetPictureOpener([&](int folder, const std::string& name, std::int64_t max) {
            opened << QString::fromStdString(name);
            return quorvel::help::OpenPicture(folder, name, max);
        });
        const QString file = QDir(help_).filePath(QStringLiteral("pelq.hlp"));
        // The steps from file to page are taken by hand, because the opener must be set on the
        // viewer before anything is shown.
        const HelpText text = ReadHelpFile(file);
        QVERIFY(text.ok);
        viewer.ShowContents(file, PrepareHelpPage(text.text));
        // Every name that stays beneath the folder is tried once; what is
        // a link, a pipe or a device there is refused as it is opened.
        const QStringList expected = {"a.png",    "sub/b.png", "pic.png", "dirlink/cert.png",
                                      "zero.png", "pipe.png",  "f"};
        // Seven of the seventeen names get as far as the opener. "./a.png" is missing because it
        // is the same picture as "a.png", and names containing ".." are missing altogether.
        QCOMPARE(opened, expected);
        const QList<QImage> shown = ShownPictures(viewer.findChild<QTextBrowser*>()->document());
        // A refused picture still takes its place in the page, so position i in `shown` belongs to
        // names[i].
        QCOMPARE(shown.size(), int(std::size(names)));
        QCOMPARE(shown[0].pixelColor(0, 0), QColor(Qt::red));
        // Red without a second opening, so "./a.png" was served from the first one.
        QCOMPARE(shown[1].pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(shown[2].pixelColor(0, 0), QColor(Qt::green));
        // Number 3 is "sub/../a.png": it stays blank although it would lead back to a picture
        // inside the folder, so ".." is refused wherever it leads.
        for (int i = 3; i < shown.size(); ++i) QCOMPARE(shown[i].size(), QSize(1, 1));
    }

private:
    struct Case {
        const char* name;
        // Fills the help folder that init() has created. It runs inside the test and not while the
        // rows are listed, so large files exist for one row at a time.
        std::function<void(const QString& folder)> make;
        Expected expected;
    };

    // Four pixels square, which sets it apart from the one-pixel blank. One flat colour per file
    // lets a test tell which file was shown: blue is used for those that must not appear.
    static QImage SmallPicture(Qt::GlobalColor colour) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(colour);
        return picture;
    }

    static void Help(const QString& folder, const QByteArray& text) {
        WriteFile(QDir(folder).filePath(QStringLiteral("pelq.hlp")), text);
    }

    // Encodes the picture once and copies the file, which matters for sixty pictures of 25 million
    // pixels. The names p0.png, p1.png and so on are the ones PictureTags writes.
    static void Pictures(const QString& folder, const QImage& picture, int count) {
        QVERIFY(picture.save(QDir(folder).filePath(QStringLiteral("p0.png"))));
        for (int i = 1; i < count; ++i)
            QVERIFY(QFile::copy(QDir(folder).filePath(QStringLiteral("p0.png")),
                                QDir(folder).filePath(QStringLiteral("p%1.png").arg(i))));
    }

    // `count` copies of one picture file and a help file showing them all.
    static void SamePictures(const QString& folder, const QByteArray& png, int count) {
        // Takes finished bytes instead of a QImage, because saving an image could not produce a
        // file that is cut short or has a wrong checksum.
        for (int i = 0; i < count; ++i) WriteFile(folder + QStringLiteral("/p%1.png").arg(i), png);
        Help(folder, Page(PictureTags(count)));
    }

    static QList<int> AllOf(int count) {
        QList<int> all;
        for (int i = 0; i < count; ++i) all << i;
        return all;
    }

    static QByteArray PictureTags(int count) {
        QByteArray tags;
        for (int i = 0; i < count; ++i) tags += "<img src=\"p" + QByteArray::number(i) + ".png\">";
        return tags;
    }

    static const std::vector<Case>& Cases() {
        static const std::vector<Case> cases = {
            {"tables 25 deep (389 bytes)",
             [](const QString& f) { Help(f, Repeat("<table><tr><td>", 25) + "x"); },
             {QStringLiteral("表の中の表が深すぎます（3 段")}},
            {"tables 30 deep",
             [](const QString& f) { Help(f, Repeat("<table><tr><td>", 30)); },
             {QStringLiteral("3 段")}},
            {"3,000 open tables (45 KB)",
             [](const QString& f) { Help(f, Repeat("<table><tr><td>", 3000)); },
             {QStringLiteral("タグが多すぎます")}},
            {"extreme table, picture, font and margin values",
             [](const QString& f) {
                 const QByteArray big = "99999999";
                 Pictures(f, SmallPicture(Qt::red), 1);
                 Help(f,
                      Page(Repeat(
                          "<table border=" + big + " cellspacing=" + big + " cellpadding=" + big +
                              " width=" + big + "><tr><td colspan=" + big + " rowspan=" + big +
                              " width=" + big + " height=" + big + "><font size=" + big +
                              " style=\"margin:" + big + "px;font-size:" + big + "px\">" +
                              "<img src=p0.png width=" + big + " height=" + big + " hspace=" + big +
                              " vspace=" + big + ">" + "</font></td></tr></table>" +
                              "<img src=p0.png width=-1 height=" + big + "%>",
                          1)));
             },
             {QString(), 2, {0, 1}}},
            {"4 MiB on one line",
             [](const QString& f) { Help(f, QByteArray(4 * 1024 * 1024, 'a')); },
             {QStringLiteral("ファイルが大きすぎます（1 MiB")}},
            {"nearly 1 MiB of plain text on one line",
             [](const QString& f) { Help(f, QByteArray(1000 * 1000, 'a')); },
             {QStringLiteral("文字が多すぎます（65536 文字")}},
            {"a plain text line of 10,000 characters",
             [](const QString& f) { Help(f, "short\n" + QByteArray(10000, 'a') + "\nshort\n"); },
             {QStringLiteral("一つの段落が長すぎます（8192 文字")}},
            {"a word of nearly 1 MiB",
             [](const QString& f) { Help(f, Page("<p>" + QByteArray(1000 * 1000, 'w') + "</p>")); },
             {QStringLiteral("8192 文字")}},
            {"a million line breaks",
             [](const QString& f) { Help(f, Page(Repeat("<br>", 1000 * 1000))); },
             {QStringLiteral("ファイルが大きすぎます")}},
            {"200,000 line breaks",
             [](const QString& f) { Help(f, Page(Repeat("<br>", 200 * 1000))); },
             {QStringLiteral("タグが多すぎます（4000 個")}},
            {"3,000 levels of div, ul, ol, b, blockquote, font, span and pre",
             [](const QString& f) {
                 Help(f, Page(Repeat("<div><ul><ol><b><blockquote><font><span><pre>", 375) + "x"));
             },
             {QStringLiteral("要素の入れ子が深すぎます（32 段")}},
            {"4,000 levels of div in a large file",
             [](const QString& f) {
                 Help(f, Page(Repeat("<div>", 4000) + QByteArray(900 * 1000, 'x')));
             },
             {QStringLiteral("タグが多すぎます（4000 個")}},
            {"400 levels of div, ul, ol, b, blockquote, font, span and pre",
             [](const QString& f) {
                 Help(f, Page(Repeat("<div><ul><ol><b><blockquote><font><span><pre>", 50) + "x"));
             },
             {QStringLiteral("要素の入れ子が深すぎます（32 段")}},
            {"60 pictures of 5000 x 5000 pixels (image bomb)",
             [](const QString& f) {
                 QImage bomb(5000, 5000, QImage::Format_Mono);
                 bomb.fill(0);
                 Pictures(f, bomb, 60);
                 Help(f, Page(PictureTags(60)));
             },
             {QString(), 60, {}}},
            {"five 1024 x 1024 pictures: four fit the pixel budget",
             [](const QString& f) {
                 QImage picture(1024, 1024, QImage::Format_Mono);
                 picture.fill(1);
                 Pictures(f, picture, 5);
                 Help(f, Page(PictureTags(5)));
             },
             {QString(), 5, {0, 1, 2, 3}}},
            // Each 1024 rows of a filter byte and 1024 pixels of 8 bytes
            // (8,389,632 bytes): two fit the 20,971,520 bytes the pictures may
            // inflate to, though four would fit the pixels.
            {"five 16-bit 1024 x 1024 pictures: two fit the inflated bytes' budget",
             [](const QString& f) {
                 QImage picture(1024, 1024, QImage::Format_RGBA64);
                 picture.fill(QColor(255, 0, 0, 128));
                 Pictures(f, picture, 5);
                 QFile file(QDir(f).filePath(QStringLiteral("p0.png")));
                 QVERIFY(file.open(QIODevice::ReadOnly));
                 // 16-bit samples, red, green, blue and alpha.
                 QCOMPARE(file.read(26).mid(24), QByteArray("\x10\x06", 2));
                 Help(f, Page(PictureTags(5)));
             },
             {QString(), 5, {0, 1}}},
            {"a picture of more than 1 MiB",
             [](const QString& f) {
                 QImage noise(800, 800, QImage::Format_RGB32);
                 QRandomGenerator random(15);
                 for (int y = 0; y < noise.height(); ++y)
                     for (int x = 0; x < noise.width(); ++x)
                         noise.setPixel(x, y, random.generate());
                 Pictures(f, noise, 1);
                 QVERIFY(QFileInfo(QDir(f).filePath(QStringLiteral("p0.png"))).size() >
                         1024 * 1024);
                 Help(f, Page(PictureTags(1)));
             },
             {QString(), 1, {}}},
            {"no help beside the program, one in the current folder",
             [](const QString&) {},
             {QStringLiteral("が見つかりません")}},
            {"a link to /proc/self/maps",
             [](const QString& f) {
                 QVERIFY(QFile::link(QStringLiteral("/proc/self/maps"), f + "/pelq.hlp"));
             },
             {QStringLiteral("通常のファイルではありません")}},
            {"tables three deep, eight cells of 8,100 bidirectional controls and Hebrew",
             [](const QString& f) {
                 const QByteArray run = Repeat(
                     QStringLiteral("\u202E\u05D0\u2067\u05D1\u202B\u05D2\u2069\u05D3").toUtf8(),
                     8100 / 8);
                 const QByteArray two =
                     "<table><tr><td>" + run + "</td><td>" + run + "</td></tr></table>";
                 const QByteArray four =
                     "<table><tr><td>" + two + "</td><td>" + two + "</td></tr></table>";
                 Help(f,
                      Page("<table><tr><td>" + four + "</td><td>" + four + "</td></tr></table>"));
             },
             {QStringLiteral("表の中の文字が多すぎます（4096 文字")}},
            {"a 16 x 16 picture carrying 135 text chunks of 7.9 MB each",
             [](const QString& f) {
                 const QByteArray png = GreyPng(16, Repeat(BigTextChunk(), 135));
                 QVERIFY(png.size() < 1024 * 1024);
                 WriteFile(f + "/p0.png", png);
                 Help(f, Page(PictureTags(1)));
             },
             {QString(), 1, {0}}},
            // The first is charged its 2048 x 2048 pixels as if it had been
            // shown, which spends the pixel budget: the others are not read.
            {"100 pictures declaring 2048 x 2048, cut short half-way",
             [](const QString& f) {
                 const QByteArray whole = GreyPng(2048);
                 SamePictures(f, whole.left(whole.size() / 2), 100);
             },
             {QString(), 100, {}, 1}},
            {"100 pictures of 2048 x 2048 with a bad checksum",
             [](const QString& f) { SamePictures(f, GreyPng(2048, {}, true), 100); },
             {QString(), 100, {}, 1}},
            // Each of the hundred names charged a few bytes: the stream after
            // the rows is never inflated.
            {"100 names of one 2 x 2 picture whose data goes on for 128 MiB",
             [](const QString& f) {
                 namespace png = quorvel::png_file;
                 const std::string rows(6 + (std::size_t(128) << 20), '\0');
                 const std::string picture = png::Png(2, 2, png::Colour::Grey, rows);
                 QVERIFY(picture.size() < 1024 * 1024);
                 WriteFile(f + "/p0.png", QByteArray::fromStdString(picture));
                 for (int i = 1; i < 100; ++i)
                     QCOMPARE(
                         ::link(
                             QFile::encodeName(f + "/p0.png").constData(),
                             QFile::encodeName(f + QStringLiteral("/p%1.png").arg(i)).constData()),
                         0);
                 Help(f, Page(PictureTags(100)));
             },
             {QString(), 100, AllOf(100)}},
            // What a colour emoji font draws costs a hundred letters each.
            {"65,520 emoji in eight paragraphs",
             [](const QString& f) { Help(f, EightParagraphs(kMan.repeated(8190))); },
             {QStringLiteral("絵文字が多すぎます（256 個")}},
            {"65,520 emoji in eight paragraphs, as plain text",
             [](const QString& f) { Help(f, Repeat(kMan.repeated(8190).toUtf8() + "\n", 8)); },
             {QStringLiteral("絵文字が多すぎます（256 個")}},
            {"emoji joined by ZWJ into one chain",
             [](const QString& f) { Help(f, EightParagraphs((kMan + kJoiner).repeated(4095))); },
             {QStringLiteral("一つの文字に付く記号が多すぎます（8 個")}},
            {"32 table cells of 64 emoji and ZWJ",
             [](const QString& f) {
                 const QByteArray cell = "<td>" + (kMan + kJoiner).repeated(64).toUtf8() + "</td>";
                 Help(f,
                      Page("<table>" + Repeat("<tr>" + Repeat(cell, 8) + "</tr>", 4) + "</table>"));
             },
             {QStringLiteral("記号が多すぎます（8 個")}},
            {"32 table cells of one emoji each, and one more",
             [](const QString& f) {
                 Help(f, Page("<table>" + Repeat("<tr><td>" + kMan.toUtf8() + "</td></tr>", 33) +
                              "</table>"));
             },
             {QStringLiteral("表の中の絵文字が多すぎます（32 個")}},
            {"as many emoji as the help may hold: 224, and 32 in table cells",
             [](const QString& f) {
                 Help(f, Page("<p>" + kMan.repeated(224).toUtf8() + "</p><table>" +
                              Repeat("<tr><td>" + kMan.toUtf8() + "</td></tr>", 32) + "</table>"));
             },
             {QString(), 0, {}}},
            {"eight letters under 8,190 variation selectors each",
             [](const QString& f) {
                 Help(f, EightParagraphs("a" + QStringLiteral("\U000E0100").repeated(8190)));
             },
             {QStringLiteral("一つの文字に付く記号が多すぎます（8 個")}},
            {"eight marks and a ZWJ, over and over, on one letter",
             [](const QString& f) {
                 Help(f, EightParagraphs(
                             "a" + (QStringLiteral("\u0301").repeated(8) + kJoiner).repeated(800)));
             },
             {QStringLiteral("記号が多すぎます（8 個")}},
            {"pictures through links, .., URLs, a pipe and /dev/zero",
             [](const QString& f) {
                 const QByteArray outside =
                     QFile::encodeName(QFileInfo(f + "/../outside").canonicalFilePath());
                 Help(f, Page("<img src=\"pic.png\"><img src=\"dirlink/../secret.png\">"
                              "<img src=\"dirlink/cert.png\"><img src=\"../outside/secret.png\">"
                              "<img src=\"" +
                              outside + "/secret.png\"><img src=\"file://" + outside +
                              "/secret.png\"><img src=\"/dev/zero\"><img src=\"file:///dev/zero\">"
                              "<img src=\"zero.png\"><img src=\"pipe.png\"><img src=\"f\">"
                              "<table background=\"pic.png\"><tr><td "
                              "background=\"pic.png\">t</td></tr></table>"
                              "<body background=\"pic.png\">"));
             },
             {QString(), 11, {}}},
        };
        return cases;
    }

    QWidget owner_;
    QPushButton* button_ = nullptr;
    QString startDir_, root_, help_, outside_, here_;
    // Deletes the whole temporary tree when it is reset, which is why cleanup() leaves that tree
    // first.
    std::unique_ptr<QTemporaryDir> scratch_;
    // Made anew for each test, so no viewer or setting from one row carries over into the next.
    std::unique_ptr<CommonDialog> help_dialog_;
};

QTEST_MAIN(HelpHostileTest)
#include "help_hostile_test.moc"
