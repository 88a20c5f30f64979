// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/DoorRecord.h"
#include "doors/GameInfo.h"
#include "doors/MapTables.h"
#include "edits/DoorSave.h"
#include "edits/RomSession.h"
#include "gfx/DoorArrangement.h"
#include "gfx/DoorColors.h"
#include "support/RecentPlaces.h"
#include "ui/DoorAmountHost.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <functional>

class GBATileEditor;
class PictureBox;
class RomFile;
class ShapeOutline;
class QAction;
class QActionGroup;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QMimeData;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

// Quenby's main window: the door list, the selected door's entry, preview and
// palette numbers, and in editor mode the tile canvas, navigator and colours.
// Every command opens the ROM file, works and closes it again.
class frmMain : public QMainWindow, public DoorAmountHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Window widths (editor groups start at x 472) and the fixed height of the
    // client area, whose lowest band shows the door as the game draws it.
    static constexpr int EditorModeWidth = 694;
    static constexpr int NormalWidth = 470;
    static constexpr int ClientHeight = 344;
    // The door view draws the door twice its size.
    static constexpr int DoorViewScale = 2;

    // Shared with the door amount dialog.
    QWidget* DialogParent() override { return this; }
    qint64 DoorTable() const override { return doorTable; }
    const QString& sFilePath() const override { return filePath; }
    int iDoorAmount() const override { return doorAmount; }
    const GameInfo& Game() const override { return game; }
    const QString& DoorTableProblem() const override { return tableProblem; }
    int OffsetDigits() const override { return offsetDigits; }
    RomSession& Session() override { return session; }
    void DoorTableMoved(qint64 newOffset) override;

    // Open ROM from the point where the user has chosen path. A supported ROM
    // joins the Recent ROMs list.
    void OpenRomFile(const QString& path);
    // The text of the status line below the client area: what the last
    // command wrote and where.
    QString StatusText() const;

    // The local ROM file a drop carries (one .gba or .agb file), else empty.
    static QString DroppedRomPath(const QMimeData* data);
    bool EditorMode() const;
    // The built-in palette chosen (it draws the doors when the game's palette
    // is off or not found for a door): for an open ROM the one chosen for its
    // game's family, else the "Palette" setting.
    int PaletteInEffect() const;
    // Whether doors are drawn in the game's own palette (where a map holds their block).
    bool GamePaletteInEffect() const;
    // What the selected door is drawn with now.
    const DoorColors& DoorViewColors() const { return doorViewColors; }

    // Shows a pop-up menu at a global position; replaceable so tests need not block on it.
    using PopupMenuHandler = std::function<void(QMenu* menu, QPoint globalPosition)>;
    void SetPopupMenuHandler(PopupMenuHandler handler) { popupMenu = std::move(handler); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildDoorControls(QWidget* client);
    void BuildEditorControls(QWidget* client);
    void BuildDoorView(QWidget* client);
    void BuildMenus();
    void BuildKeyboardCommands();
    void BuildStatusLine();
    void FormLoad();
    void ApplyEditorModeLayout(bool on);
    bool IsMenuShortcut(const QKeyEvent* key) const;
    // Left, Right and the menu key on the preview; true when the key was taken.
    bool PreviewKey(const QKeyEvent* key);
    // Centres the window on its screen, keeping it inside the available area.
    void PlaceOnScreen();
    // Counts the doors at DoorTable and fills the list; no door is selected afterwards.
    void LoadDoors(const RomFile& iFile);
    void UpdateWindowTitle();
    void ShowStatus(const QString& text);
    // Takes a drop of a ROM file on the window or one of its text boxes.
    bool TakeRomDrop(QEvent* event);

    // Commands.
    void mnuOpenClick();
    void mnuRecentRomClick(const QString& path);
    void mnuClearRecentClick();
    void mnuSaveClick();
    void mnuEditorModeClick();
    void mnuGridlinesClick();
    void mnuPaletteClick(int item);
    void mnuGamePaletteClick();
    void mnuExportClick();
    void mnuImportClick();
    void mnuEditDoorAmountClick();
    void mnuUndoClick();
    void mnuRedoClick();
    void mnuAutoBackupClick();
    void mnuReadmeClick();
    void mnuAboutClick();
    void lstDoorsClick();
    void picDoorMouseDown(Qt::MouseButton button, QPoint at);
    void cmbPalClick(int index);
    void optColorsClick(int index);
    void cmdPreviousClick();
    void cmdNextClick();
    void txtFrameChange();

    // Steps the commands share.
    void RefuseUnsupportedRom();
    void OpenSupportedRom(const QString& path);
    // Closes whatever was open: controls, title and status line say that no ROM is open.
    void EnterNoRomState(const QString& status);
    // Checks built-in item id, and "Game Palette" when it is in effect.
    void CheckPaletteItem(int id);
    // The selected door's colours as the palette choice gives them.
    DoorColors SelectedDoorColors(const RomFile& rom) const;
    // The tile editor and colour buttons in the colours of the frame's tile.
    void ShowCanvasColors(int frame);
    void ReportReadOnlyDoorTable();
    // Shows why a write that depends on the door table is refused; true when it is.
    bool RefuseReadOnlyTable();
    void UpdateRecentMenu();
    // Where a file dialog starts and which filter it shows.
    QString StartFolder(DialogPlace place) const;
    void ShowFrameStatus();
    // The preview strip as the selected door's graphics now are in the file.
    void RedrawPreview();
    void RememberDoorFileDialog(DialogPlace place, const QString& path, int filterIndex);
    void ClearDoorView();
    void EnableRomControls();
    void SelectDoor();
    // graphics: the door's three frames as the door view reads them (DoorViewBytes).
    void DrawDoor(const QByteArray& graphics, const DoorColors& colors);
    // The door band's words on the palette: which, and from which tilesets.
    void ShowDoorPalette();
    qint64 DoorViewBytes() const;
    // The selected door's shape and block, from its size byte as read (or saved).
    DoorArrangement DoorShape() const;
    void ShowDoorViewFrame(int frame);
    // Frame 0..2 of the selected door as the game draws it, DoorViewScale times enlarged.
    QImage DoorViewPicture(int frame, const QColor& background) const;
    void ClearDoorViewPictures();
    void cmdPlayClick();
    void StopDoorPlayback();
    void DoorPlaybackTick();
    void ShowNoPreview();
    void MovePreviewCursor(Qt::MouseButton button, QPoint at);
    void SetFrameText(int frame);
    void LoadFrame(int frame);
    int FrameNumber() const;
    int SelectedDoor() const;
    bool HasOpenRom() const { return !filePath.isEmpty(); }
    void ReloadSelectedDoorAndFrame();
    // After an undo or redo: the table, the list and the selected door as the file now has them.
    void ReloadAfterHistoryStep();
    void UpdateUndoActions();
    void SetUpSession();
    QWidget* FindInvalidEntryBox(DoorRecord& parsed) const;
    // What Save writes for door index: entry, the palette numbers as shown and, in editor mode, the frame.
    DoorSave PendingSave(int index, const DoorRecord& entry) const;

    // Window state.
    qint64 doorTable = 0;
    QString filePath;
    int doorAmount = 0;
    QString gameCode;
    GameInfo game;
    QString tableProblem;
    DoorRecord currentDoor;
    QByteArray paletteIndex = QByteArray(PaletteIndexSize, '\0');
    qint64 paletteOffset = 0;
    bool paletteIndexRead = false;
    bool frameHasGraphics = false;
    int offsetDigits = 6;
    PopupMenuHandler popupMenu;
    // What the door view shows: the selected door's frames, shape and colours.
    QByteArray doorViewGraphics;
    DoorArrangement doorArrangement;
    DoorColors doorViewColors;
    // The open ROM's maps, walked once when it opens: which tilesets show each block.
    MapTables maps;
    int doorViewFrame = 0;
    QElapsedTimer doorPlayClock;
    RomSession session;

    // Controls, named as the user guide and the tests know them.
    QGroupBox* fraDoors = nullptr;
    QListWidget* lstDoors = nullptr;
    PictureBox* picDoor = nullptr;
    ShapeOutline* shpCursor = nullptr;
    PictureBox* picTemp = nullptr;
    QLabel* lblTileNumber = nullptr;
    QLineEdit* txtTileNumber = nullptr;
    QLabel* lblDoorType = nullptr;
    QLineEdit* txtDoorType = nullptr;
    QGroupBox* fraPointers = nullptr;
    QLabel* lblGraphics = nullptr;
    QLineEdit* txtDesign = nullptr;
    QLineEdit* txtGraphics = nullptr;
    QLabel* lblPalette = nullptr;
    QLineEdit* txtDesign2 = nullptr;
    QLineEdit* txtPalette = nullptr;
    QLabel* lblData = nullptr;
    QComboBox* cmbPal = nullptr;
    QPushButton* cmdSave = nullptr;
    QGroupBox* fraROM = nullptr;
    QLabel* lblROM = nullptr;
    QLabel* lblName = nullptr;
    QLabel* lblCode = nullptr;
    QLabel* lblHeader = nullptr;
    QLabel* lblVersion = nullptr;
    QGroupBox* fraCanvas = nullptr;
    GBATileEditor* TileEdit = nullptr;
    QGroupBox* fraNavigator = nullptr;
    QPushButton* cmdPrevious = nullptr;
    QLineEdit* txtFrame = nullptr;
    QPushButton* cmdNext = nullptr;
    QLabel* lblFrame = nullptr;
    QGroupBox* fraPalette = nullptr;
    std::array<QPushButton*, 16> optColors {};
    QButtonGroup* optColorsGroup = nullptr;
    QGroupBox* fraDoorView = nullptr;
    PictureBox* picDoorView = nullptr;
    PictureBox* picDoorFrames = nullptr;
    QPushButton* cmdPlay = nullptr;
    QLabel* lblDoorShape = nullptr;
    QLabel* lblDoorPalette = nullptr;
    QTimer* tmrDoor = nullptr;

    QAction* mnuOpen = nullptr;
    QMenu* mnuRecentRoms = nullptr;
    QAction* mnuClearRecent = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuQuit = nullptr;
    QAction* mnuUndo = nullptr;
    QAction* mnuRedo = nullptr;
    QAction* mnuAutoBackup = nullptr;
    QAction* mnuEditorMode = nullptr;
    QAction* mnuGridlines = nullptr;
    QMenu* mnuPalettes = nullptr;
    std::array<QAction*, 13> mnuPal {};
    QAction* mnuGamePalette = nullptr;
    QActionGroup* mnuPalGroup = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuEditDoorAmount = nullptr;
    QAction* mnuReadme = nullptr;
    QAction* mnuAbout = nullptr;
    // Keys of the navigator buttons, which have no menu item.
    QAction* keyPreviousFrame = nullptr;
    QAction* keyNextFrame = nullptr;
};
