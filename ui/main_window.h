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
class BoardKeys;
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

class MainWindow : public QMainWindow, public quorvel::GameView {
    Q_OBJECT
public:
    // The client area under the menu bar, in pixels: the window keeps this
    // size whatever the player or the window manager asks for.
    static QSize ClientSize();

    // Builds every control and runs the start-up (help file, English board
    // set up and drawn) before the window is first shown.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The game the window shows, for those who watch it play; the window
    // itself only passes it clicks and commands.
    const quorvel::Game& PlayedGame() const { return game_; }
    QWidget* ClientArea() const;

    // quorvel::GameView: the game's orders.
    void PaintCell(int k, quorvel::Grid grid, quorvel::Tile tile) override;
    void DrawBoard(const quorvel::BoardDrawing& drawing) override;
    void SetCountCaption(const std::string& caption) override;
    void ShowRecord(const std::string& text, std::size_t caret) override;
    void ShowMessage(const std::string& text) override;
    void ShowVictoryDialog() override;
    void TellClick(const quorvel::ClickNews& news) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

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

    CellGrid* GridNamed(quorvel::Grid grid) const;
    const QPixmap& TileOf(quorvel::Tile tile);
    void KeepFixedSize();

    quorvel::Game game_;

    BackgroundArea* client_;
    QLabel* countLabel_ = nullptr;
    CircleShape* ring_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QPushButton* initializeButton_ = nullptr;
    QLabel* recordLabel_ = nullptr;
    RecordBox record_;
    QPushButton* processSaveButton_ = nullptr;
    QPushButton* boardSaveButton_ = nullptr;
    CommonDialog* helpControl_ = nullptr;

    // The holders "ball" .. "ball4", in the order of quorvel::Tile.
    std::array<ImageCell*, 4> holders_{};
    WindowPictures* pictures_ = nullptr;
    CellGrid* crossGrid_ = nullptr;
    CellGrid* squareGrid_ = nullptr;
    BoardKeys* boardKeys_ = nullptr;

    QMenu* gameMenu_ = nullptr;
    QAction* exitAction_ = nullptr;
    QMenu* optionsMenu_ = nullptr;
    QAction* initializeAction_ = nullptr;
    QAction* englishBoardAction_ = nullptr;
    QAction* spanishBoardAction_ = nullptr;
    QAction* frenchBoardAction_ = nullptr;
    QMenu* helpMenu_ = nullptr;
    QAction* helpContentsAction_ = nullptr;
    QAction* aboutAction_ = nullptr;

    bool keepingSize_ = false;
};
