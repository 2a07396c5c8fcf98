#include "main_window.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QTimer>

#include <optional>

#include "accessibility.h"
#include "background_area.h"
#include "board_keys.h"
#include "board_words.h"
#include "cell_grid.h"
#include "circle_shape.h"
#include "about_dialog.h"
#include "victory_dialog.h"
#include "history_file.h"
#include "image_cell.h"
#include "message_box.h"
#include "help/app_help_file.h"
#include "help/common_dialog.h"
#include "spoken_news.h"
#include "text_rules.h"
#include "tile.h"
#include "twips.h"
#include "window_pictures.h"

using quorvel::BoardType;
using quorvel::Tile;

namespace {

constexpr const char* kTitle = "Quorvel  Ver 1.0";
constexpr int kDesignLeft = 675;
constexpr int kDesignTop = 1140;
constexpr int kClientWidth = 4575;
constexpr int kClientHeight = 5010;

constexpr const char* kHelpFileName = "pelq.hlp";

// Where each tile holder sits (below the client area, never shown), in the
// order of quorvel::Tile; the pictures they keep come from WindowPictures.
struct HolderDesign {
    const char* name;
    int left;
    int top;
};
constexpr std::array<HolderDesign, 4> kHolders{{
    {"ball", 0, 5280},
    {"ball2", 600, 5280},
    {"ball3", 1200, 5280},
    {"ball4", 1800, 5280},
}};
constexpr int kHolderSide = 480;

QPushButton* MakeButton(const char* name, const char* caption, QRect design, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(design);
    return button;
}

QAction* MakeItem(QMenu* menu, const char* name, const char* caption) {
    QAction* item = menu->addAction(QString::fromUtf8(caption));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

QMenu* MakeMenu(QMenuBar* bar, const char* name, const char* caption) {
    QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(QString::fromLatin1(name));
    menu->menuAction()->setObjectName(QString::fromLatin1(name));
    return menu;
}

}  // namespace

QSize MainWindow::ClientSize() { return TwipsSize(kClientWidth, kClientHeight); }

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent),
      game_(*this),
      client_(new BackgroundArea(Qt::white, this)),
      record_("Text1", client_) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromLatin1(kTitle));
    move(TwipsPoint(kDesignLeft, kDesignTop));

    client_->setObjectName(QStringLiteral("ClientArea"));
    client_->setFixedSize(ClientSize());
    setCentralWidget(client_);

    CreateControls();
    CreateTileHolders();
    CreateGrids();
    // The background, the icon and the tiles, for the screen's ratio.
    pictures_ = new WindowPictures(this, client_, holders_, {crossGrid_, squareGrid_});
    CreateMenus();
    ConnectCommands();

    // The frame belongs to the window manager; the window itself is exactly
    // the menu bar over the client area, and no drag or request changes it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Settled now, before the first showing: a resize after the native
    // window exists would make the design position the client area's
    // instead of the frame's.
    layout()->activate();

    Load();
}

MainWindow::~MainWindow() {
    // The application tells of focus changes while the window's widgets
    // close, after this part of the window is gone.
    disconnect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
}

QWidget* MainWindow::ClientArea() const { return client_; }

void MainWindow::CreateControls() {
    // The ring goes first so that every later control, the cells above all,
    // is painted over it.
    ring_ = new CircleShape(QColor(64, 0, 0), 5, client_);
    ring_->setObjectName(QStringLiteral("Shape1"));
    ring_->setGeometry(TwipsRect(120, 360, 4335, 3855));
    ring_->DrawAhead();

    countLabel_ = new QLabel(client_);
    countLabel_->setObjectName(QStringLiteral("Label2"));
    countLabel_->setGeometry(TwipsRect(0, 0, 1575, 375));
    countLabel_->setTextFormat(Qt::PlainText);
    countLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    exitButton_ = MakeButton("Command1", "Exit", TwipsRect(3120, 4440, 1215, 375), client_);
    initializeButton_ =
        MakeButton("Command2", "Initialize", TwipsRect(1680, 4440, 1215, 375), client_);

    // The move-record panel lies right of the client area and is never shown;
    // the game still writes the record as it goes.
    recordLabel_ = new QLabel(QString::fromUtf8("経過"), client_);
    recordLabel_->setObjectName(QStringLiteral("Label1"));
    recordLabel_->setGeometry(TwipsRect(4680, 120, 2295, 255));
    recordLabel_->hide();
    record_.Widget()->setGeometry(TwipsRect(4680, 360, 2775, 2535));
    record_.Widget()->hide();
    processSaveButton_ =
        MakeButton("Command3", "Process Save", TwipsRect(6120, 3000, 1095, 375), client_);
    processSaveButton_->hide();
    boardSaveButton_ =
        MakeButton("Command4", "Board Save", TwipsRect(6120, 3480, 1095, 375), client_);
    boardSaveButton_->hide();
    for (QWidget* hidden : std::initializer_list<QWidget*>{recordLabel_, record_.Widget(),
                                                           processSaveButton_, boardSaveButton_})
        KeepFromAssistiveTools(hidden);

    helpControl_ = new CommonDialog(this);
    helpControl_->setObjectName(QStringLiteral("CommonDialog1"));

    setTabOrder(exitButton_, initializeButton_);
    setTabOrder(initializeButton_, record_.Widget());
    setTabOrder(record_.Widget(), processSaveButton_);
    setTabOrder(processSaveButton_, boardSaveButton_);
    exitButton_->setFocus();
}

void MainWindow::CreateTileHolders() {
    for (std::size_t i = 0; i < kHolders.size(); ++i) {
        const HolderDesign& design = kHolders[i];
        auto* holder = new ImageCell(0, client_);
        holder->setObjectName(QString::fromLatin1(design.name));
        holder->setGeometry(TwipsRect(design.left, design.top, kHolderSide, kHolderSide));
        holder->hide();
        holders_[i] = holder;
    }
}

void MainWindow::CreateGrids() {
    crossGrid_ = new CellGrid("Image1", kCrossGridGeometry, client_);
    squareGrid_ = new CellGrid("Image2", kSquareGridGeometry, client_);
    // One handling for both grids; a click carries only its cell and grid.
    for (const quorvel::Grid grid : {quorvel::Grid::Cross, quorvel::Grid::Square})
        connect(GridNamed(grid), &CellGrid::CellClicked, this,
                [this, grid](int k) { game_.CellClick(k, grid); });
    // The board in the focus order, for a player with a screen reader.
    boardKeys_ = new BoardKeys(exitButton_, initializeButton_, {crossGrid_, squareGrid_}, this);
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::OnFocusChanged);
}

void MainWindow::OnFocusChanged(QWidget* old, QWidget* now) {
    // A reader that takes announcements (Orca 48) leaves the board's name
    // and count out of what it says of a hole, as it does for any table
    // cell: they are told as the focus comes onto the board from elsewhere.
    CellGrid* onto = boardKeys_->GridOfHole(now);
    if (!NewsIsAnnounced() || !onto || boardKeys_->GridOfHole(old) || !onto->ShownBoard()) return;
    TellAssistiveTools(
        *this, BoardName(*onto->ShownBoard()) + QStringLiteral("、") + onto->CountCaption());
}

void MainWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    // The menus belong in the window, above the client area, on every desktop.
    bar->setNativeMenuBar(false);

    gameMenu_ = MakeMenu(bar, "Menu_File", "ｹﾞｰﾑ(&G)");
    exitAction_ = MakeItem(gameMenu_, "Menu_File_Exit", "終了(&X)");

    optionsMenu_ = MakeMenu(bar, "Menu_Option", "ｵﾌﾟｼｮﾝ(&O)");
    initializeAction_ = MakeItem(optionsMenu_, "Menu_Option_Init", "初期化(&I)");
    englishBoardAction_ = MakeItem(optionsMenu_, "MENU_OPT_ENG", "ｲｷﾞﾘｽﾀｲﾌﾟ(&E)");
    spanishBoardAction_ = MakeItem(optionsMenu_, "MENU_OPT_SPAIN", "ｽﾍﾟｲﾝﾀｲﾌﾟ(&S)");
    frenchBoardAction_ = MakeItem(optionsMenu_, "MENU_OPT_FRANCE", "ﾌﾗﾝｽﾀｲﾌﾟ(&F)");

    helpMenu_ = MakeMenu(bar, "Menu_Help", "ﾍﾙﾌﾟ(&H)");
    helpContentsAction_ = MakeItem(helpMenu_, "MenuHelpHelp", "Quorvelのヘルプ(&H)");
    aboutAction_ = MakeItem(helpMenu_, "Menu_Help_Version", "Quorvelについて(&A)");
}

void MainWindow::ConnectCommands() {
    connect(exitButton_, &QPushButton::clicked, this, &MainWindow::ExitProgram);
    connect(exitAction_, &QAction::triggered, this, &MainWindow::ExitProgram);
    // The menu item runs the button's own handler.
    const auto initialize = [this] { game_.Restart(); };
    connect(initializeButton_, &QPushButton::clicked, this, initialize);
    connect(initializeAction_, &QAction::triggered, this, initialize);
    connect(englishBoardAction_, &QAction::triggered, this,
            [this] { game_.Restart(BoardType::English); });
    connect(spanishBoardAction_, &QAction::triggered, this,
            [this] { game_.Restart(BoardType::Spanish); });
    connect(frenchBoardAction_, &QAction::triggered, this,
            [this] { game_.Restart(BoardType::French); });
    connect(helpContentsAction_, &QAction::triggered, this, &MainWindow::ShowHelp);
    connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(processSaveButton_, &QPushButton::clicked, this, &MainWindow::SaveProcess);
    // "Board Save" (Command4) is in the design, hidden, and has no action: nothing reads it.
}

void MainWindow::Load() {
    // The program-wide help file is set as the design sets it; nothing reads it.
    SetAppHelpFile(HelpFilePath(QCoreApplication::applicationDirPath()));
    // The restart of the opening board: its Idle selection is what an
    // unset one means.
    game_.Restart(quorvel::kOpeningBoard);
}

CellGrid* MainWindow::GridNamed(quorvel::Grid grid) const {
    return grid == quorvel::Grid::Cross ? crossGrid_ : squareGrid_;
}

const QPixmap& MainWindow::TileOf(Tile tile) { return pictures_->Tile(tile); }

void MainWindow::DrawBoard(const quorvel::BoardDrawing& drawing) {
    CellGrid* shown = GridNamed(drawing.grid);
    CellGrid* hidden = shown == crossGrid_ ? squareGrid_ : crossGrid_;
    // A player on the board stays there when it changes, and is moved onto
    // the new grid before the old one hides: hiding the focused hole would
    // send the focus to Exit, where Space quits, and a reader would say so.
    const bool onBoard = boardKeys_->BoardHasFocus();
    const bool otherBoard = shown->SetBoardType(drawing.board);
    const bool cameIntoPlay = shown->SetCellsVisible(true);
    if (otherBoard || cameIntoPlay) AnnounceBoardChange(*shown);
    for (int k = 0; k < shown->Size() && k < static_cast<int>(drawing.tiles.size()); ++k)
        if (const std::optional<Tile> tile = drawing.tiles[k])
            if (shown->SetTile(k, *tile, TileOf(*tile))) AnnounceCellContent(*shown, k);
    if (onBoard) boardKeys_->FocusBoard(*shown);
    if (hidden->SetCellsVisible(false)) AnnounceBoardChange(*hidden);
    // The set-up gave the caption first.
    TellAssistiveTools(*this,
                       BoardName(drawing.board) + QStringLiteral("、") + shown->CountCaption());
}

void MainWindow::PaintCell(int k, quorvel::Grid grid, Tile tile) {
    CellGrid* painted = GridNamed(grid);
    if (painted->SetTile(k, tile, TileOf(tile))) AnnounceCellContent(*painted, k);
}

void MainWindow::SetCountCaption(const std::string& caption) {
    countLabel_->setText(QString::fromStdString(caption));
    for (CellGrid* grid : {crossGrid_, squareGrid_}) grid->SetCountCaption(countLabel_->text());
}

void MainWindow::TellClick(const quorvel::ClickNews& news) {
    // Every told click but a refusal gave its hole a new content, and so a
    // new name, which some readers speak for the focused hole.
    const bool contentSaid = NewsIsAnnounced() && GridNamed(news.grid)->Cell(news.k)->hasFocus();
    TellAssistiveTools(*this, ClickNewsWords(news, contentSaid));
}

void MainWindow::ShowRecord(const std::string& text, std::size_t caret) {
    record_.Show(text, caret);
}

void MainWindow::ShowMessage(const std::string& text) {
    // A player on the keyboard starts the Spanish board with Space, not a click.
    const bool keys = QAccessible::isActive() && text == quorvel::kOpeningMessage;
    const QString message = keys ? OpeningMessageForKeys() : QString::fromStdString(text);
    // Told once the message is up, where the reader would miss its text.
    if (NewsIsAnnounced())
        QTimer::singleShot(0, this, [message] {
            if (QWidget* shown = QApplication::activeModalWidget())
                TellAssistiveTools(*shown, message);
        });
    ::ShowMessage(this, message);
}

void MainWindow::ShowVictoryDialog() { VictoryDialog::ShowModal(this); }

void MainWindow::ExitProgram() {
    // Nothing is asked and nothing is saved.
    QCoreApplication::exit(0);
}

void MainWindow::ShowHelp() {
    // The bare name: the viewer looks for it by its own rule.
    helpControl_->SetHelpFile(QString::fromLatin1(kHelpFileName));
    helpControl_->ShowHelp();
}

void MainWindow::ShowAbout() { AboutDialog::ShowModal(this); }

void MainWindow::SaveProcess() {
    const quorvel::SaveResult result = quorvel::SaveHistoryFile(record_.Text());
    ::ShowMessage(this, QString::fromStdString(result.message),
                  result.saved ? QMessageBox::NoIcon : QMessageBox::Warning);
}

void MainWindow::KeepFixedSize() {
    // The size follows from the fixed client area; a window manager that
    // forced another size is asked back once. With no window manager at
    // all, the X server carries out any resize request as it stands, size
    // hints or not, and only this brings the window back. Setting the size
    // can come back here before it returns, hence the guard.
    if (keepingSize_ || isMinimized() || isMaximized() || isFullScreen()) return;
    const QSize fixed = minimumSize();
    if (fixed.isEmpty() || size() == fixed) return;
    keepingSize_ = true;
    resize(fixed);
    keepingSize_ = false;
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    KeepFixedSize();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Minimising is allowed; maximised or full screen the window would have
    // to change its size, so it goes back to normal. Queued, because the
    // platform is still in the middle of applying the state change.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        QTimer::singleShot(0, this, [this] {
            setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
            KeepFixedSize();
        });
}
