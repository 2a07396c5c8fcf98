#include "form1.h"

#include <QAction>
#include <QCloseEvent>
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
#include "cell_grid.h"
#include "circle_shape.h"
#include "form3.h"
#include "form4.h"
#include "history_file.h"
#include "image_cell.h"
#include "message_box.h"
#include "platform/app_help_file.h"
#include "platform/common_dialog.h"
#include "spoken_news.h"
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

QSize Form1::ClientSize() { return TwipsSize(kClientWidth, kClientHeight); }

Form1::Form1(QWidget* parent)
    : QMainWindow(parent),
      game_(*this),
      client_(new BackgroundArea(Qt::white, QPixmap(), this)),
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
    pictures_ = new WindowPictures(this, client_, holders_, {Image1, Image2});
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

Form1::~Form1() = default;

QWidget* Form1::clientArea() const { return client_; }

void Form1::CreateControls() {
    // The ring goes first so that every later control, the cells above all,
    // is painted over it.
    Shape1 = new CircleShape(QColor(64, 0, 0), 5, client_);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(TwipsRect(120, 360, 4335, 3855));
    Shape1->DrawAhead();

    Label2 = new QLabel(client_);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(TwipsRect(0, 0, 1575, 375));
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Command1 = MakeButton("Command1", "Exit", TwipsRect(3120, 4440, 1215, 375), client_);
    Command2 = MakeButton("Command2", "Initialize", TwipsRect(1680, 4440, 1215, 375), client_);

    // The move-record panel lies right of the client area and is never shown;
    // the game still writes the record as it goes.
    Label1 = new QLabel(QString::fromUtf8("経過"), client_);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(TwipsRect(4680, 120, 2295, 255));
    Label1->hide();
    record_.widget()->setGeometry(TwipsRect(4680, 360, 2775, 2535));
    record_.widget()->hide();
    Command3 = MakeButton("Command3", "Process Save", TwipsRect(6120, 3000, 1095, 375), client_);
    Command3->hide();
    Command4 = MakeButton("Command4", "Board Save", TwipsRect(6120, 3480, 1095, 375), client_);
    Command4->hide();
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{Label1, record_.widget(), Command3, Command4})
        KeepFromAssistiveTools(hidden);

    CommonDialog1 = new CommonDialog(this);
    CommonDialog1->setObjectName(QStringLiteral("CommonDialog1"));

    setTabOrder(Command1, Command2);
    setTabOrder(Command2, record_.widget());
    setTabOrder(record_.widget(), Command3);
    setTabOrder(Command3, Command4);
    Command1->setFocus();
}

void Form1::CreateTileHolders() {
    for (std::size_t i = 0; i < kHolders.size(); ++i) {
        const HolderDesign& design = kHolders[i];
        auto* holder = new ImageCell(0, client_);
        holder->setObjectName(QString::fromLatin1(design.name));
        holder->setGeometry(TwipsRect(design.left, design.top, kHolderSide, kHolderSide));
        holder->hide();
        holders_[i] = holder;
    }
}

void Form1::CreateGrids() {
    Image1 = new CellGrid("Image1", kImage1Geometry, client_);
    Image2 = new CellGrid("Image2", kImage2Geometry, client_);
    // One handling for both grids; a click carries only its cell and grid.
    for (CellGrid* grid : {Image1, Image2})
        connect(grid, &CellGrid::cellClicked, this,
                [this, grid](int k) { game_.CellClick(k, grid->width()); });
    // The board in the focus order, for a player with a screen reader.
    new BoardKeys(Command1, Command2, {Image1, Image2}, this);
}

void Form1::CreateMenus() {
    QMenuBar* bar = menuBar();
    // The menus belong in the window, above the client area, on every desktop.
    bar->setNativeMenuBar(false);

    Menu_File = MakeMenu(bar, "Menu_File", "ｹﾞｰﾑ(&G)");
    Menu_File_Exit = MakeItem(Menu_File, "Menu_File_Exit", "終了(&X)");

    Menu_Option = MakeMenu(bar, "Menu_Option", "ｵﾌﾟｼｮﾝ(&O)");
    Menu_Option_Init = MakeItem(Menu_Option, "Menu_Option_Init", "初期化(&I)");
    MENU_OPT_ENG = MakeItem(Menu_Option, "MENU_OPT_ENG", "ｲｷﾞﾘｽﾀｲﾌﾟ(&E)");
    MENU_OPT_SPAIN = MakeItem(Menu_Option, "MENU_OPT_SPAIN", "ｽﾍﾟｲﾝﾀｲﾌﾟ(&S)");
    MENU_OPT_FRANCE = MakeItem(Menu_Option, "MENU_OPT_FRANCE", "ﾌﾗﾝｽﾀｲﾌﾟ(&F)");

    Menu_Help = MakeMenu(bar, "Menu_Help", "ﾍﾙﾌﾟ(&H)");
    MenuHelpHelp = MakeItem(Menu_Help, "MenuHelpHelp", "Quorvelのヘルプ(&H)");
    Menu_Help_Version = MakeItem(Menu_Help, "Menu_Help_Version", "Quorvelについて(&A)");
}

void Form1::ConnectCommands() {
    connect(Command1, &QPushButton::clicked, this, &Form1::ExitProgram);
    connect(Menu_File_Exit, &QAction::triggered, this, &Form1::ExitProgram);
    // The menu item runs the button's own handler.
    const auto initialize = [this] { game_.Restart(); };
    connect(Command2, &QPushButton::clicked, this, initialize);
    connect(Menu_Option_Init, &QAction::triggered, this, initialize);
    connect(MENU_OPT_ENG, &QAction::triggered, this, [this] { game_.Restart(BoardType::English); });
    connect(MENU_OPT_SPAIN, &QAction::triggered, this,
            [this] { game_.Restart(BoardType::Spanish); });
    connect(MENU_OPT_FRANCE, &QAction::triggered, this,
            [this] { game_.Restart(BoardType::French); });
    connect(MenuHelpHelp, &QAction::triggered, this, &Form1::ShowHelp);
    connect(Menu_Help_Version, &QAction::triggered, this, &Form1::ShowAbout);
    connect(Command3, &QPushButton::clicked, this, &Form1::SaveProcess);
    // Command4 ("Board Save") has no action.
}

void Form1::Load() {
    SetAppHelpFile(HelpFilePath(QCoreApplication::applicationDirPath()));
    // The restart of the opening board: its Idle selection is what an
    // unset one means.
    game_.Restart(quorvel::kOpeningBoard);
}

CellGrid* Form1::GridOfWidth(int width) const { return width == Image1->width() ? Image1 : Image2; }

const QPixmap& Form1::TileOf(Tile tile) { return pictures_->Tile(tile); }

void Form1::DrawBoard() {
    const quorvel::GameState& s = game_.state();
    CellGrid* shown = GridOfWidth(quorvel::GridWidthOf(s.boardType));
    CellGrid* hidden = shown == Image1 ? Image2 : Image1;
    shown->setBoardType(s.boardType);
    shown->setCellsVisible(true);
    hidden->setCellsVisible(false);
    for (int k = 0; k < shown->size(); ++k)
        if (const std::optional<Tile> tile = quorvel::DrawnTile(s.boardType, s.board, k))
            shown->setTile(k, *tile, TileOf(*tile));
    NewsOfNewBoard(*shown);
}

void Form1::PaintCell(int k, int width, Tile tile) {
    GridOfWidth(width)->setTile(k, tile, TileOf(tile));
}

void Form1::SetCountCaption(const std::string& caption) {
    Label2->setText(QString::fromStdString(caption));
    NewsOfCount(Label2->text(), *Label2);
}

void Form1::ShowRecord(const std::string& text, std::size_t caret) { record_.show(text, caret); }

void Form1::ShowMessage(const std::string& text) {
    ::ShowMessage(this, QString::fromStdString(text));
}

void Form1::ShowVictoryDialog() { Form4::ShowModal(this); }

void Form1::ExitProgram() {
    // Nothing is asked and nothing is saved.
    QCoreApplication::exit(0);
}

void Form1::ShowHelp() {
    // The bare name: the viewer looks for it by its own rule.
    CommonDialog1->setHelpFile(QString::fromLatin1(kHelpFileName));
    CommonDialog1->setHelpCommand(CommonDialog::kHelpContents);
    CommonDialog1->ShowHelp();
}

void Form1::ShowAbout() { Form3::ShowModal(this); }

void Form1::SaveProcess() {
    const quorvel::SaveResult result = quorvel::SaveHistoryFile(game_.state().record);
    ::ShowMessage(this, QString::fromStdString(result.message),
                  result.saved ? QMessageBox::NoIcon : QMessageBox::Warning);
}

void Form1::KeepFixedSize() {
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

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    KeepFixedSize();
}

void Form1::changeEvent(QEvent* event) {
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

void Form1::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the game, even with the help viewer open.
    event->accept();
    QCoreApplication::exit(0);
}
