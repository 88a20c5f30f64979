// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "NewAnimationQuestion.h"
#include "RememberedPlaces.h"
#include "anim/AnimDrawing.h"
#include "anim/EditorSnapshot.h"
#include "anim/RoutineInstall.h"
#include "anim/TimingNotes.h"
#include "document/SorrelDocument.h"
#include "gameview/Metatiles.h"
#include "gameview/TilesetPairing.h"
#include "gameview/TilesetScene.h"
#include "gfx/Colors.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class IFileChooser;
class IFreeOffsetAsker;
class QAction;
class QCheckBox;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QSettings;
class QSpinBox;
class QStatusBar;
class QTimer;
class TConfiguration;
class TEditHistory;
struct TEditStep;
class TFrame_Palette;
class TRom;
class TRomBackup;
class TRoutineInstallation;
struct TTilesetAnimData;
struct TTileRun;
class TTilesetViewForm;
class TMapViewForm;

// The editor's main window. It leads the user through one ROM: Load Rom,
// Insert Routine or Load Animations, then the option panel, the preview and
// the tile editor of the selected animation.
class TSorrelMainForm : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* Caption = "Sorrel (Beta 14.02.2010, ver 0.8.2)";
    // Opened by the credits line.
    static constexpr const char* MakersHomePage = "https://sorrel.example.org/";
    // The client area below the menu bar, which holds every control.
    static constexpr int ClientWidth = 575;
    static constexpr int ClientHeight = 475;
    // The extended routine's row below the client area.
    static constexpr int ExactTimingRowHeight = 52;
    static constexpr const char* CounterLengthMessage
        = "The counter length must be 1 to 65535 frames: at 0 the counter stands still and no animation of "
          "the tileset's side runs.";

    static constexpr const char* PlayAnimCaption = "Play Anim";

    // state: the program's one animation state, which outlives the window.
    TSorrelMainForm(TRom& rom, TConfiguration& configuration, TTilesetAnimData& state,
        IFileChooser& romChooser, QWidget* parent = nullptr);
    ~TSorrelMainForm() override;

    void Cmd_LoadRomClick();
    void Cmd_LoadAnimationsClick();
    void SetAmountOfAnimations(int count);
    void SetAnimOptionsEnabled(bool enabled);
    void Label10Click();
    void Spin_AnimationNumberChange(QSpinBox* sender);
    void Frame_PaletteColorChange(quint8 OldColorNr, quint8 NewColorNr, TRgb32 NewColor);
    void Frame_PalettePaletteChange(quint8 OldPaletteNr, quint8 NewPaletteNr);

    // The colour the tile editor paints with, as last chosen in Frame_Palette.
    quint8 PaintColorNr() const { return CurrentColorNr; }
    TRgb32 PaintColor() const { return CurrentColor; }

    // Add, remove, save and install
    // Where new data goes: the repoint dialog in the program, a script in tests.
    void SetFreeOffsetAsker(IFreeOffsetAsker& asker) { freeOffsetAsker = &asker; }
    // Insert Routine's "Game timing" question; without one it writes the table routine.
    void SetGameTimingQuestion(std::function<std::optional<TGameTiming>()> ask)
    {
        askGameTiming = std::move(ask);
    }
    void Cmd_AddClick();
    void Cmd_RemoveClick();
    void Cmd_SaveAnimationsClick();
    void Cmd_InsertRoutineClick();
    // Replaces an installed table routine by the extended one (Options menu).
    void Act_SwitchToExactClick();

private:
    void ConnectSaving();
    IFreeOffsetAsker& FreeOffsetAsker() const;
    // Selects animation n as if chosen in Spin_AnimationNumber, running the selection once.
    void SelectAnimation(int n);
    IFreeOffsetAsker* freeOffsetAsker = nullptr;
    std::function<std::optional<TGameTiming>()> askGameTiming;
    // The loaded animations were read from the game's own code before Insert
    // Routine: they can be looked at, not edited or saved.
    bool animationsReadOnly = false;
    // Shows why and returns true while the loaded animations are read-only.
    bool RefuseReadOnlyEdit() const;
    // End of add, remove, save and install

    // Undo, redo, unsaved edits and the automatic backup
public:
    static constexpr const char* UndoCaption = "Undo";
    static constexpr const char* RedoCaption = "Redo";
    // Followed by the loaded tileset's number.
    static constexpr const char* UnsavedEditsQuestion = "The animations of tileset %1 have changes that "
                                                        "are not saved in the ROM yet.\n\nSave them first?";
    // Copies the ROM before its first change in a session; turned on and off in the Options menu.
    void SetRomBackup(TRomBackup& backup);
    void Undo();
    void Redo();
    const TEditHistory& History() const { return document.History(); }
    // Save Animations as one step; true when everything was saved.
    bool SaveAnimations();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using TCommandEnd = TSorrelDocument::TCommandEnd;
    void CreateMenus();
    // An edit in memory as one step of the history; edit returns false when it changed nothing.
    // Returns true when the edit was recorded.
    bool RunEditStep(const QString& name, const std::function<bool()>& edit);
    // A command that writes the ROM, as one transaction and one step: kept
    // only when it ends Done; after a cancel or an error the ROM and the
    // editor are as they were before it. Returns true when it ended Done.
    bool RunWritingCommand(const QString& name, const std::function<TCommandEnd()>& command);
    TTileEditSnapshot TileSnapshot() const;
    // Puts the editor into a snapshot's state. From the history the routine
    // buttons and the tileset number follow the ROM and the snapshot.
    void RestoreSnapshot(const TEditorSnapshot& snapshot, bool fromHistory);
    void RecordStroke();
    // The modified mark and the Undo and Redo captions.
    void UpdateEditState();
    // Asks Save / Discard / Cancel when edits would be thrown away; true to go on.
    bool ConfirmDiscardingEdits();
    void UpdateRoutineButtons();
    // After Load Rom of an installed ROM: names the tilesets whose animation
    // field is neither 0 nor a table and offers to convert them.
    void OfferTilesetRepair();
    bool ApplyOptionPanel();
    bool SaveEditedTile();
    bool LoadImageIntoFrame();

    QWidget* Client = nullptr;
    QMenuBar* MainMenu = nullptr;
    QAction* Act_Undo = nullptr;
    QAction* Act_Redo = nullptr;
    QAction* Act_Backup = nullptr;
    QAction* Act_SwitchToExact = nullptr;
    std::shared_ptr<const TEditorSnapshot> strokeBefore; // while a paint stroke is under way
    // End of undo, redo, unsaved edits and the automatic backup

private:
    void CreateControls();
    void CreateMainControls();
    void CreateOptionPanel();
    void CreateTileEditing();
    void CreatePreview();
    void CreateCredits();
    void ConnectEvents();
    void FormCreate();
    void CreateFramePalette();
    void ForgetLoadedTileset();
    void ForgetClosedRom();
    bool LoadAnimationsOfSpin();
    bool LoadTilesetOfSpin();
    void FillOptionPanel(int n);
    // Draws the shown step of the selected animation, and the selected tile of it.
    void RedrawPreview();
    void RedrawSelectedTile();
    int SelectedPaletteNr() const;
    // Runs a handler through the command guard, so its errors end up in the error box.
    void Guarded(void (TSorrelMainForm::*handler)());

    TRom& rom;
    TSorrelDocument document { rom };
    TConfiguration& configuration;
    TTilesetAnimData& state;
    IFileChooser& romChooser;

    // The pictures of AnimImage, Img_Tile and Img_Tile_Small, as drawn.
    TStretchImage animPicture;
    TStretchImage tilePicture;
    TStretchImage smallTilePicture;

    // The tile the preview and the tile editor work on, and the painting colour.
    bool PickingTile = false;
    quint8 SelectedTileNr = 0;
    quint8 SelectedTileX = 0;
    quint8 SelectedTileY = 0;
    quint8 CurrentColorNr = 0;
    TRgb32 CurrentColor = 0;

    // Main area.
    QPushButton* Cmd_LoadRom = nullptr;
    QPushButton* Cmd_InsertRoutine = nullptr;
    QLabel* Label4 = nullptr;
    QSpinBox* Spin_TilesetNumber = nullptr;
    QPushButton* Cmd_LoadAnimations = nullptr;
    QPushButton* Cmd_SaveAnimations = nullptr;
    QLabel* Label5 = nullptr;
    QSpinBox* Spin_AnimationNumber = nullptr;
    QLabel* Lbl_NoAnimations = nullptr;
    QPushButton* Cmd_Add = nullptr;
    QPushButton* Cmd_Remove = nullptr;
    QGroupBox* Grp_Header = nullptr;
    QGroupBox* Grp_TileEditing = nullptr;
    QGroupBox* Grp_AnimPreview = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QTimer* Timer_Anim = nullptr;

    // Option panel, inside Grp_Header.
    QLabel* Label1 = nullptr;
    QLabel* Lbl_Speed = nullptr;
    QScrollBar* SBar_Speed = nullptr;
    QLabel* Label6 = nullptr;
    QSpinBox* Spin_AnimStep = nullptr;
    QLabel* Label7 = nullptr;
    QSpinBox* Spin_AnimSlot = nullptr;
    QLabel* Label8 = nullptr;
    QSpinBox* Spin_StartTile = nullptr;
    QLabel* Label9 = nullptr;
    QSpinBox* Spin_TileAmount = nullptr;
    QCheckBox* Chk_Rotation = nullptr;
    QCheckBox* Chk_Palette = nullptr;
    QCheckBox* Chk_hasSpezPart = nullptr;
    QCheckBox* Chk_isSpezPart = nullptr;
    QPushButton* Cmd_Apply = nullptr;

    // The extended routine's header fields and the side's counter length, in
    // a row below the design's controls, shown only with that routine.
    QWidget* ExactTimingArea = nullptr;
    QGroupBox* Grp_ExactTiming = nullptr;
    QCheckBox* Chk_ModuloPhase = nullptr;
    QSpinBox* Spin_ModuloDivisor = nullptr;
    QCheckBox* Chk_UsesPrimaryTimer = nullptr;
    QLabel* Lbl_CounterLength = nullptr;
    QSpinBox* Spin_CounterLength = nullptr;

    // Tile editor, inside Grp_TileEditing, beside the palette frame at 4, 0.
    TFrame_Palette* Frame_Palette = nullptr;
    QPushButton* Cmd_ReloadTile = nullptr;
    QPushButton* Cmd_SaveTile = nullptr;
    QCheckBox* Chk_Edit = nullptr;
    QLabel* Img_Tile = nullptr;
    QLabel* Img_Tile_Small = nullptr;

    // Preview, inside Grp_AnimPreview.
    QLabel* Label2 = nullptr;
    QLabel* Lbl_Size = nullptr;
    QScrollBar* SBar_Size = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Lbl_AnimStep = nullptr;
    QScrollBar* SBar_AnimStep = nullptr;
    QScrollArea* ScrBox_AnimPreview = nullptr;
    QLabel* AnimImage = nullptr;
    QWidget* Shp_SelectedTile = nullptr;
    QPushButton* Cmd_PlayAnim = nullptr;
    QPushButton* Cmd_Width_Minus = nullptr;
    QPushButton* Cmd_Width_Plus = nullptr;
    QPushButton* Cmd_SaveImage = nullptr;
    QPushButton* Cmd_LoadImage = nullptr;

    // Option panel and preview
public:
    static constexpr const char* StopAnimCaption = "Stop Anim";
    void SBar_SpeedChange();
    void Spin_AnimStepChange();
    void Cmd_ApplyClick();
    void UpdateActTilePos();
    // X, Y in pixels of the shown (zoomed) image.
    void AnimImageMouseDown(int X, int Y);
    void AnimImageMouseMove(int X, int Y);
    void AnimImageMouseUp();
    void SBar_AnimStepChange();
    void SBar_SizeChange();
    void UpdateWidthButtons();
    void Cmd_Width_MinusClick();
    void Cmd_Width_PlusClick();
    void Cmd_PlayAnimClick();
    void Timer_AnimTimer();

private:
    void ConnectOptionPanel();
    void CreateExactTimingRow();
    void ReadCounterLength();
    void ConnectExactTimingRow();
    bool ExactTimingShown() const;
    void ShowExactTimingRow();
    void FillExactTimingRow(const TAnimHeader& h);
    void UpdateModuloControls();
    bool EnableModuloControls();
    bool CheckCounterLength() const;
    void ApplyExactTimingRow(TAnimHeader& h);
    // The selected animation's header and data; null when none is selected.
    TAnimHeader* SelectedHeader();
    TAnimData* SelectedAnim();
    void PlaceSelectedTileShape();
    void StopPreviewAnimation();
    // The speed in frames and seconds, and the panel's tooltips.
    void CreateSpeedInFrames();
    void CreateOptionTooltips();
    void UpdateSpeedInFrames();
    void SpeedFramesEntered();
    QSpinBox* Spin_SpeedFrames = nullptr;
    QLabel* Lbl_SpeedTime = nullptr;
    // End of option panel and preview

    // Tile editor panel and image exchange
public:
    static constexpr const char* SaveImageFilter
        = "Bitmap (*.bmp)|*.bmp|Device Intependent Bitmap (*.dib)|*.dib|Portable Network Graphics "
          "(*.png)|*.png|JPEG/JPG (*.jpg)|*.jpg|Alle Dateien (*.*)|*.*|Indexed PNG, 16 colours (*.png)|*.png";
    static constexpr const char* LoadImageFilter
        = "Bitmap (*.bmp)|*.bmp|Device Intependent Bitmap (*.DIB)|*.DIB|Portable Network Graphics "
          "(*.png)|*.png|JPEG/JPG (*.jpg)|*.jpg|Alle Dateien (*.*)|*.*|Indexed PNG, 16 colours (*.png)|*.png";
    void Chk_EditChange();
    void Cmd_ReloadTileClick();
    void Cmd_SaveTileClick();
    // X, Y in pixels of Img_Tile, six to a tile pixel.
    void Img_TileMouseDown(int X, int Y);
    void Img_TileMouseMove(int X, int Y);
    void Img_TileMouseUp();
    // The file to use for what was chosen in a dialog with filter, filter number
    // filterIndex (from 1) selected: the extension follows the filter.
    static QString GetFilenameFromDialog(const QString& filter, const QString& fileName, int filterIndex);
    void Cmd_SaveImageClick();
    void Cmd_LoadImageClick();
    // The working copy of the tile being painted.
    const std::array<quint8, 64>& EditedTile() const { return TileEditBuffer; }

private:
    void ConnectTileEditing();
    // Ends edit mode, dropping unsaved painting.
    void LeaveTileEditMode();
    void ShowTileEditBitmap();
    QString DefaultImageFileName() const;
    // The image filters with "all files" in the user's language.
    QString ImageFilter(const char* filter) const;
    bool Painting = false;
    std::array<quint8, 64> TileEditBuffer {};
    QImage TileEditBitmap;
    // End of tile editor panel and image exchange

    // Indexed pictures, whole-animation sheets and animated previews
public:
    static constexpr const char* IndexedPngFilter = "Indexed PNG, 16 colours (*.png)|*.png";
    // Its number in SaveImageFilter and LoadImageFilter, counted from 1.
    static constexpr int IndexedPngFilterIndex = 6;
    // How many filters SaveImageFilter and LoadImageFilter list, in the same order.
    static constexpr int ImageFilterCount = 6;
    static constexpr const char* GifFilter = "Animated GIF (*.gif)|*.gif";
    static constexpr const char* FramesFilter
        = "Frames (*.png *.gif *.bmp *.jpg)|*.png;*.gif;*.bmp;*.jpg;*.jpeg|Alle Dateien (*.*)|*.*";
    // The enlargements "Export Animated GIF" offers.
    static constexpr std::array<int, 6> GifZooms { 1, 2, 3, 4, 6, 8 };
    void Cmd_ExportSheetClick();
    void Cmd_ImportSheetClick();
    void Cmd_ImportFramesClick();
    void ExportAnimatedGif(int zoom);

private:
    void ConnectSheets();
    bool SaveIndexedFrame(const QString& name);
    bool ImportSheetIntoAnimation();
    bool ImportFramesIntoAnimation();
    QString DefaultAnimationFileName(TRememberedPlaces::TDialog dialog, const QString& suffix) const;
    QPushButton* Cmd_AnimSheet = nullptr;
    QMenu* Mnu_AnimSheet = nullptr;
    // End of indexed pictures, whole-animation sheets and animated previews

    // Timing notes of Insert Routine
private:
    // In the option panel's caption row, beside "Anim Options".
    void CreateTimingNoteLabel();
    // After an installation: keeps its notes and lists them (nothing when there is none).
    void ShowTimingNotes(const TRoutineInstallation& installation);
    // The note on animation n of the loaded tileset in Lbl_TimingNote; -1 hides it.
    void ShowTimingNoteOf(int n);
    void ForgetTimingNotes();
    TTimingNoteBook timingNotes;
    QLabel* Lbl_TimingNote = nullptr;
    QPointer<QWidget> timingNotesForm;
    // End of timing notes of Insert Routine

    // Keyboard, remembered places, dropped ROMs and the status line
public:
    static constexpr const char* RecentRomsCaption = "Recent ROMs";
    static constexpr const char* NoRecentRomsCaption = "No recent ROMs";
    static constexpr const char* ClearRecentRomsCaption = "Clear the list";
    static constexpr const char* ApplyNeedsTilesMessage
        = "An animation needs at least one tile: set Tile Amount to 1 or more. Nothing was changed.";
    // The language file's keys of the texts the window keeps in German.
    static constexpr const char* AllFilesKey = "AllFiles";
    static constexpr const char* AllFilesText = "Alle Dateien (*.*)";

    // Where the recent ROMs, the dialogs' folders and the image format are
    // kept; without settings they last for this session only.
    void SetUserSettings(QSettings& settings);
    // Opens the ROM at path as Load Rom opens the file chosen in its dialog.
    void OpenRomFile(const QString& path);
    // The status line's whole text (the line may show it shortened).
    QString StatusText() const { return statusText; }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateShortcuts();
    void CreateStatusLine();
    void CreateRecentRomsMenu();
    void ShowRecentRoms(const QPoint& at);
    void LoadRomWith(IFileChooser& chooser);
    void ShowStatus(const QString& text);
    void UpdateWindowTitle();
    QString LanguageText(const char* key, const char* defaultText) const;
    // What the last writing step wrote, as "1,232 bytes at $72C140".
    QString WrittenPlaces() const;
    static QString StepStatus(const QString& done, const TEditStep& step, const char* romWord);
    QString InstalledStatus() const;
    QString InstalledPlaceStatus(const QString& animations) const;

    TRememberedPlaces places;
    QStatusBar* StatusBar = nullptr;
    QLabel* Lbl_Status = nullptr;
    QMenu* Mnu_RecentRoms = nullptr;
    QString statusText;
    // End of keyboard, remembered places, dropped ROMs and the status line

    // The game's palettes and the tileset view
public:
    static constexpr const char* TilesetViewCaption = "Tileset View";
    static constexpr const char* PairedTilesetCaption = "Paired Tileset";
    static constexpr const char* NoRomOpenStatus = "No ROM is open: %1 could not be loaded.";
    // The tileset view window (created when first shown).
    TTilesetViewForm* TilesetView() const;
    void ShowTilesetView(bool shown);
    // The tileset paired with the loaded one whose palettes and metatiles are used; -1 for none.
    qint32 PairedTileset() const;
    void ChoosePairedTileset(qint32 n);
    // New Animation from Selection's question of steps and speed; without one it takes 4 steps, every 16 frames.
    void SetNewAnimationQuestion(TNewAnimationQuestion ask);

private:
    void CreateViewMenu();
    // After Load Animations: the loaded tileset's metatiles and the game's palettes.
    void ReadGameView();
    void FillPairedTilesetMenu();
    // Selects the palette slot the metatiles use most for animation n and marks the used ones.
    void ChooseGamePalette(int n);
    void RefreshTilesetView();
    // Shows shown and its partner in the view; false (the view says why) when they cannot be read.
    bool ShowInTilesetView(
        const TTilesetAnimData& shown, qint32 partner, const TRoutineTiming& timing, const QString& note);
    // What runs the animations of the open ROM, with the loaded side's counter length as edited.
    TRoutineTiming InstalledTiming() const;
    void UpdateTilesetViewMarks();
    void TilesetViewMetatileChosen(int index);
    void NewAnimationFromSelection();
    bool SelectionFitsLoadedTileset(const TTileRun& run) const;
    TNewAnimationQuestion askNewAnimation;
    // After a Load Rom that left no ROM open: the window as it is without one.
    void ShowIfRomFailed();
    QAction* Act_TilesetView = nullptr;
    QMenu* Mnu_PairedTileset = nullptr;
    QPointer<TTilesetViewForm> tilesetView;
    QList<TMetatile> loadedMetatiles;
    QList<TTilesetPair> loadedPairs;
    qint32 chosenPartner = -1; // -1: the pairing the maps use most
    // End of the game's palettes and the tileset view

    // The Help menu
public:
    // Opens the guide window (Help > Sorrel Guide, F1).
    void ShowGuide();
    QWidget* Guide() const; // null until first shown

private:
    void CreateHelpMenu();
    QPointer<QWidget> guideForm;
    // End of the Help menu

    // The Map View
public:
    static constexpr const char* MapViewCaption = "Map View";
    // The map view window (created when first shown).
    TMapViewForm* MapView() const;
    void ShowMapView(bool shown);
    // Loads tileset and selects animation (-1: none) as a click on the map asks.
    void ShowMapAnimation(qint32 tileset, int animation);

private:
    void AddMapViewAction(QMenu* view);
    // Reads the maps again when the ROM or its routine changed since the view last read them.
    void RefreshMapView(bool always = false);
    QAction* Act_MapView = nullptr;
    QPointer<TMapViewForm> mapView;
    QString mapViewSource; // the ROM and routine the view's maps were read from
    // End of the Map View
};
