// SPDX-License-Identifier: GPL-2.0-or-later
#include "SorrelMainForm.h"

#include "CommandGuard.h"
#include "FramePalette.h"
#include "anim/AnimModel.h"
#include "anim/EditHistory.h"
#include "anim/InstalledRoutine.h"
#include "anim/RoutineInstall.h"
#include "config/Configuration.h"
#include "rom/FileChooser.h"
#include "rom/Rom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

TSorrelMainForm::TSorrelMainForm(TRom& rom, TConfiguration& configuration, TTilesetAnimData& state,
    IFileChooser& romChooser, QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , rom(rom)
    , configuration(configuration)
    , state(state)
    , romChooser(romChooser)
{
    setObjectName(QStringLiteral("SorrelMainForm"));
    // The title shows the modified mark while edits wait to be saved.
    setWindowTitle(QLatin1String(Caption) + QLatin1String("[*]"));
    // The menu bar sits above the client area, which keeps the design's size and positions.
    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("SorrelMainForm_Client"));
    Client->setFixedSize(ClientWidth, ClientHeight);
    CreateMenus();
    CreateStatusLine();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(Client);
    // Below the client area, which keeps its size: the window grows by the status line.
    layout->addWidget(StatusBar);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->activate();
    CreateControls();
    ConnectEvents();
    ConnectOptionPanel();
    ConnectTileEditing();
    ConnectSheets();
    ConnectSaving();
    FormCreate();
    CreateShortcuts();
    CreateRecentRomsMenu();
    setAcceptDrops(true);
}

TSorrelMainForm::~TSorrelMainForm() = default;

void TSorrelMainForm::ConnectEvents()
{
    connect(
        Cmd_LoadRom, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_LoadRomClick); });
    connect(Cmd_LoadAnimations, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_LoadAnimationsClick); });
    connect(Label10, &QLabel::linkActivated, this, [this] { Guarded(&TSorrelMainForm::Label10Click); });
    connect(Spin_AnimationNumber, &QSpinBox::valueChanged, this,
        [this] { RunGuarded(this, [this] { Spin_AnimationNumberChange(Spin_AnimationNumber); }); });
}

void TSorrelMainForm::Guarded(void (TSorrelMainForm::*handler)())
{
    RunGuarded(this, [this, handler] { (this->*handler)(); });
    UpdateEditState();
}

void TSorrelMainForm::FormCreate()
{
    rom.SupportedRomCodes = QLatin1String(TRom::DefaultSupportedRomCodes);
    CreateFramePalette();
    const int displaySize = SBar_Size->value();
    Img_Tile_Small->resize(8 * displaySize, 8 * displaySize);
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(Qt::black);
    tilePicture.Picture = tile;
    smallTilePicture.Picture = tile;
    Img_Tile->setPixmap(QPixmap::fromImage(tile));
    Img_Tile_Small->setPixmap(QPixmap::fromImage(tile));
}

// Every drawing uses the palette selected here, so it exists before anything is drawn.
void TSorrelMainForm::CreateFramePalette()
{
    QWidget* inside = Grp_TileEditing->findChild<QWidget*>(
        QStringLiteral("Grp_TileEditing_Client"), Qt::FindDirectChildrenOnly);
    Frame_Palette = new TFrame_Palette(inside);
    Frame_Palette->setObjectName(QStringLiteral("Frame_Palette"));
    Frame_Palette->move(4, 0);
    // First of the group in the tab order: between the option panel and the tile buttons.
    QWidget* before = Cmd_ReloadTile->previousInFocusChain();
    while (before != this && before->focusPolicy() == Qt::NoFocus)
        before = before->previousInFocusChain();
    QWidget::setTabOrder(before, Frame_Palette->Cbo_Palette);
    QWidget::setTabOrder(Frame_Palette->Cbo_Palette, Cmd_ReloadTile);
    Frame_Palette->setEnabled(false);
    Frame_Palette->Palette = &state.Palette;
    connect(Frame_Palette, &TFrame_Palette::OnColorChange, this, &TSorrelMainForm::Frame_PaletteColorChange);
    connect(Frame_Palette, &TFrame_Palette::OnPaletteChange, this, [this](quint8 oldNr, quint8 newNr) {
        RunGuarded(this, [&] { Frame_PalettePaletteChange(oldNr, newNr); });
    });
    Frame_Palette->show();
}

void TSorrelMainForm::Cmd_LoadRomClick()
{
    LoadRomWith(romChooser);
}

// chooser answers the open question: the dialog, or a file named by a drop or the recent ROMs.
void TSorrelMainForm::LoadRomWith(IFileChooser& chooser)
{
    if (!ConfirmDiscardingEdits())
        return;
    // A cancelled dialog leaves the open ROM open, with its history and edits.
    const QString before = rom.FileName;
    bool opened = false;
    const auto leftBehind = qScopeGuard([&] {
        if (!opened && (!rom.Opened || rom.FileName != before))
            ForgetClosedRom();
        if (!opened)
            ShowIfRomFailed();
        // Also when the ROM is opened at start-up, outside a guarded command.
        UpdateWindowTitle();
    });
    opened = document.OpenRom(chooser, places.StartFolder(TRememberedPlaces::TDialog::Rom, QString()));
    if (!opened)
        return;
    ForgetClosedRom();
    places.AddRecentRom(rom.FileName);
    places.SetFolder(TRememberedPlaces::TDialog::Rom, QFileInfo(rom.FileName).absolutePath(), QString());
    ShowStatus(
        QStringLiteral("Opened %1 (%2)").arg(QFileInfo(rom.FileName).fileName(), rom.Header.mid(12, 4)));

    const auto failed = qScopeGuard([&] { ShowIfRomFailed(); });
    document.ReadOpenedRom([&] {
        configuration.LoadConfiguration();
        ForgetLoadedTileset();

        Spin_TilesetNumber->setValue(0);
        Cmd_Add->setEnabled(false);
        Cmd_Remove->setEnabled(false);
        SetAmountOfAnimations(0);
        UpdateRoutineButtons();
    });
    RefreshTilesetView();
    ShowStatus(statusText
        + (!Cmd_InsertRoutine->isEnabled()
                ? QStringLiteral(": the routine is installed, Load Animations is next")
                : QStringLiteral(": Insert Routine is next (Load Animations shows the game's animations "
                                 "read-only)")));
    OfferTilesetRepair();
}

// The error box follows; behind it the window says what is true: no ROM is
// open, and nothing that needs one can be started.
void TSorrelMainForm::ShowIfRomFailed()
{
    if (document.RomState() != TSorrelDocument::TRomState::Failed)
        return;
    try {
        ForgetClosedRom();
        Cmd_InsertRoutine->setEnabled(false);
        Cmd_LoadAnimations->setEnabled(false);
        Cmd_Add->setEnabled(false);
        Act_SwitchToExact->setEnabled(false);
        SetAmountOfAnimations(0);
        ShowStatus(QString::fromLatin1(NoRomOpenStatus).arg(QFileInfo(document.FailedFile()).fileName()));
    } catch (...) {
        // The error that stopped Load Rom is the one to show.
    }
}

// Insert Routine is usable until the routine is installed; Load Animations for every open ROM.
void TSorrelMainForm::UpdateRoutineButtons()
{
    const TInstalledRoutine routine = RecognizeRoutine(rom, configuration.animate_tiles);
    const bool installed = routine == TInstalledRoutine::Table || routine == TInstalledRoutine::Exact;
    Cmd_InsertRoutine->setEnabled(!installed);
    // Before Insert Routine, Load Animations shows what the conversion finds, read-only.
    Cmd_LoadAnimations->setEnabled(true);
    const auto exact = routine == TInstalledRoutine::Exact ? FindExactRoutine(rom, configuration) : std::nullopt;
    Act_SwitchToExact->setEnabled(routine == TInstalledRoutine::Table || (exact && exact->FirstVersion));
}

// The edits belong to the ROM that was open before (the document forgets its history).
void TSorrelMainForm::ForgetClosedRom()
{
    animationsReadOnly = false;
    strokeBefore.reset();
    ForgetLoadedTileset();
    ForgetTimingNotes();
}

// The next Load Animations reads the tileset again.
void TSorrelMainForm::ForgetLoadedTileset()
{
    state.Tileset.Number = -1;
    state.HasExactRoutine = false;
    state.CounterLengthChanged = false;
    loadedMetatiles.clear();
    loadedPairs.clear();
    chosenPartner = -1;
    if (Frame_Palette)
        Frame_Palette->MarkUsedPalettes({});
    FillPairedTilesetMenu();
}

void TSorrelMainForm::SetAmountOfAnimations(int count)
{
    // The tile being painted may be gone; the handlers below set the controls edit mode disabled.
    LeaveTileEditMode();
    const bool any = count >= 1;
    {
        // The selection below is run explicitly, once, as the last step of setting the number.
        const QSignalBlocker block(Spin_AnimationNumber);
        Spin_AnimationNumber->setMaximum(count >= 2 ? count - 1 : 0);
    }
    Spin_AnimationNumber->setEnabled(count >= 2);
    SBar_AnimStep->setEnabled(any);
    {
        const QSignalBlocker block(Spin_AnimationNumber);
        Spin_AnimationNumber->setValue(0);
    }
    if (any)
        Spin_AnimationNumberChange(Spin_AnimationNumber);

    for (QWidget* w : std::initializer_list<QWidget*> { Cmd_PlayAnim, Frame_Palette, SBar_Size, Cmd_SaveImage,
             Cmd_LoadImage, Cmd_AnimSheet, Cmd_SaveAnimations, Chk_Edit, Cmd_Remove })
        w->setEnabled(any);
    for (QWidget* w : std::initializer_list<QWidget*> {
             AnimImage, Grp_AnimPreview, Shp_SelectedTile, Img_Tile, Img_Tile_Small })
        w->setVisible(any);
    Lbl_NoAnimations->setVisible(!any);
    if (!any)
        ShowTimingNoteOf(-1);
    SetAnimOptionsEnabled(any);
    RefreshTilesetView();
}

void TSorrelMainForm::SetAnimOptionsEnabled(bool enabled)
{
    // Chk_Palette only shows the palette flag; it is never enabled.
    for (QWidget* w : std::initializer_list<QWidget*> { SBar_Speed, Spin_AnimStep, Spin_AnimSlot,
             Spin_StartTile, Spin_TileAmount, Chk_Rotation, Chk_hasSpezPart, Chk_isSpezPart, Cmd_Apply })
        w->setEnabled(enabled);
    ShowExactTimingRow();
    UpdateSpeedInFrames();
}

void TSorrelMainForm::Label10Click()
{
    QDesktopServices::openUrl(QUrl(QLatin1String(MakersHomePage)));
}
