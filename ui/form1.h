// The main window: the board view, the count caption, the ring, the two
// buttons, the menus, the help control and the hidden move-record panel. It
// owns the game for the life of the program and is the game's view.
#pragma once

#include <array>

#include <QMainWindow>

#include "game.h"
#include "game_view.h"
#include "record_box.h"

class BackgroundArea;
class CellGrid;
class CircleShape;
class CommonDialog;
class ImageCell;
class QAction;
class QLabel;
class QMenu;
class QPixmap;
class QPushButton;
class WindowPictures;

class Form1 : public QMainWindow, public quorvel::GameView {
    Q_OBJECT
public:
    // The client area under the menu bar, in pixels: the window keeps this
    // size whatever the player or the window manager asks for.
    static QSize ClientSize();

    // Builds every control and runs the start-up (help file, English board
    // set up and drawn) before the window is first shown.
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    const quorvel::GameState& state() const { return game_.state(); }
    QWidget* clientArea() const;

    // quorvel::GameView: the game's orders.
    void PaintCell(int k, int width, quorvel::Tile tile) override;
    // Reads boardType and the board only.
    void DrawBoard() override;
    void SetCountCaption(const std::string& caption) override;
    void ShowRecord(const std::string& text, std::size_t caret) override;
    void ShowMessage(const std::string& text) override;
    void ShowVictoryDialog() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void CreateTileHolders();
    void CreateGrids();
    void CreateMenus();
    void ConnectCommands();
    void Load();

    // The commands of the buttons and menu items.
    void ExitProgram();
    void ShowHelp();
    void ShowAbout();
    void SaveProcess();

    CellGrid* GridOfWidth(int width) const;
    const QPixmap& TileOf(quorvel::Tile tile);
    void KeepFixedSize();

    quorvel::Game game_;

    BackgroundArea* client_;
    QLabel* Label2 = nullptr;
    CircleShape* Shape1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
    RecordBox record_;  // Text1
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    CommonDialog* CommonDialog1 = nullptr;

    // ball, ball2, ball3, ball4, in the order of quorvel::Tile.
    std::array<ImageCell*, 4> holders_{};
    WindowPictures* pictures_ = nullptr;
    CellGrid* Image1 = nullptr;
    CellGrid* Image2 = nullptr;

    QMenu* Menu_File = nullptr;
    QAction* Menu_File_Exit = nullptr;
    QMenu* Menu_Option = nullptr;
    QAction* Menu_Option_Init = nullptr;
    QAction* MENU_OPT_ENG = nullptr;
    QAction* MENU_OPT_SPAIN = nullptr;
    QAction* MENU_OPT_FRANCE = nullptr;
    QMenu* Menu_Help = nullptr;
    QAction* MenuHelpHelp = nullptr;
    QAction* Menu_Help_Version = nullptr;

    bool keepingSize_ = false;
};
