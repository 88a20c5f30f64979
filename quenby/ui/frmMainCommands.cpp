// SPDX-License-Identifier: GPL-2.0-or-later
#include "frmMain.h"

#include "CommandGuard.h"
#include "FormHelpers.h"
#include "MessageBoxes.h"
#include "PictureBox.h"
#include "ReadmeWindow.h"
#include "ShapeOutline.h"
#include "doors/DoorTable.h"
#include "doors/DoorTableSites.h"
#include "doors/DoorText.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"
#include "edits/DoorSave.h"
#include "edits/RomBackup.h"
#include "frmAbout.h"
#include "frmRepoint.h"
#include "gfx/BuiltInPalettes.h"
#include "gfx/DoorAnimationFile.h"
#include "gfx/DoorDrawing.h"
#include "gfx/DoorSheet.h"
#include "gfx/PaletteChoice.h"
#include "support/BinaryFiles.h"
#include "support/CommonDialog.h"
#include "support/FileErrors.h"
#include "support/RecentPlaces.h"
#include "support/Settings.h"
#include "tileeditor/GBATileEditor.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {
// Open ROM's filter: a description, then after "|" the patterns the dialog lists.
const QString RomFilter = QStringLiteral("Gameboy Advance ROMs (*.gba,*agb,*.bin)|*.gba;*.agb;*.bin");
const QString BinaryFilter = QStringLiteral("Binary Files (*.bin)|*.bin");
// Export and Import offer the raw block first, and a door sheet for drawing tools.
const QString DoorFileFilter = BinaryFilter + QStringLiteral("|Indexed PNG, 16 colours (*.png)|*.png");
// Indexes count from 1 in the order of DoorFileFilter: 1 is the raw binary block and 2 is the PNG
// sheet.
constexpr int BinaryFilterIndex = 1;
constexpr int SheetFilterIndex = 2;

// Turns a file's format back into its filter, so the next Export or Import dialog opens on the
// format just used. Any format but Sheet counts as binary.
int FilterIndexOf(DoorFileFormat format)
{
    return format == DoorFileFormat::Sheet ? SheetFilterIndex : BinaryFilterIndex;
}
// Each tile of the preview strip is 32 pixels wide in picDoor. Cursor positions snap to multiples
// of it: x 70 gives 70 / 32 = 2, so the cursor lands at x 64 on tile 2.
constexpr int PreviewTileWidth = 32;

void SetButtonColor(QPushButton* button, const QColor& color)
{
    // The chosen button's mark must show on dark colours (colour 0 is often black) as on light ones.
    const QString mark = color.lightness() < 128 ? QStringLiteral("#FFFFFF") : QStringLiteral("#000000");
    // Unchecked buttons get a thin grey border. A checked one gets a 2 px border in the mark
    // colour: white when the fill's lightness is under 128, black otherwise.
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }"
                                         "QPushButton:checked { border: 2px solid %2; }")
                              .arg(color.name(), mark));
}

// "0x91000": offsets in messages as the window's "0x" boxes show them.
QString OffsetText(qint64 offset)
{
    // QString::number with base 16 gives lower-case digits. toUpper turns 0x91abc into 0x91ABC.
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

// "12 bytes at 0x90018", or "44 bytes in 3 places from 0x90018": what a step changed.
QString ChangeSummary(const RomStep& step)
{
    // The size counts each change's After bytes. Changes of 4 and 8 bytes give "12 bytes".
    qint64 bytes = 0;
    for (const RomChange& change : step.Changes)
        bytes += change.After.size();
    // A step with no changes says so, rather than naming an offset it does not have.
    if (step.Changes.isEmpty())
        return QStringLiteral("no bytes changed");
    // One byte is singular. Any other count, zero included, reads "%1 bytes".
    const QString amount = bytes == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(bytes);
    // The offset named is that of the first change in the list.
    const QString first = OffsetText(step.Changes.front().Offset);
    // One change reads "N bytes at X". Several read "N bytes in K places from X", where K is the
    // number of changes.
    if (step.Changes.size() == 1)
        return QStringLiteral("%1 at %2").arg(amount, first);
    return QStringLiteral("%1 in %2 places from %3").arg(amount, QString::number(step.Changes.size()), first);
}

// Shows a value in its box even when it is longer than the box normally allows,
// so that saving the door writes back what was read.
void ShowText(QLineEdit* box, const QString& text, int maxLength)
{
    // QLineEdit cuts text longer than maxLength, so the limit is raised to the text's length when
    // that is larger. With offsetDigits 6, a 7-character pointer gets maxLength 7 and shows whole.
    // A shorter text keeps the normal limit.
    box->setMaxLength(qMax(maxLength, int(text.size())));
    box->setText(text);
}
} // namespace

// ---- Open ROM ------------------------------------------------------------

QString frmMain::StartFolder(DialogPlace place) const
{
    return DialogStartFolder(place, filePath);
}

void frmMain::mnuOpenClick()
{
    clsCommonDialog dialog;
    const QString path = dialog.ShowOpen(
        this, QStringLiteral("Open ROM..."), StartFolder(DialogPlace::OpenRom), RomFilter, OpenDialogFlags);
    // An empty path means the dialog was cancelled: nothing opens and nothing is remembered.
    if (path.isEmpty())
        return;
    // The folder is remembered before the open, so it is kept even when the ROM is refused or
    // fails to open.
    RememberDialogFolder(DialogPlace::OpenRom, path);
    OpenRomFile(path);
}

void frmMain::mnuRecentRomClick(const QString& path)
{
    // A path gone from disk is taken off the list and the menu is rebuilt at once. This runs from
    // inside that menu item's own action, which is why UpdateRecentMenu deletes old actions only
    // later.
    if (!QFileInfo::exists(path)) {
        ForgetRecentRom(path);
        UpdateRecentMenu();
        ShowMessageBox(this, MessageBoxIcon::Exclamation,
            QStringLiteral("\"%1\" no longer exists. It was taken off the Recent ROMs list.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    OpenRomFile(path);
}

void frmMain::mnuClearRecentClick()
{
    ClearRecentRoms();
    UpdateRecentMenu();
}

void frmMain::UpdateRecentMenu()
{
    // The list changes while one of its items is running (it opens a ROM or
    // forgets one): the old items go once that has ended, not under it.
    for (QAction* old : mnuRecentRoms->actions()) {
        // Each old action is taken off the menu now but deleted later. Its name is cleared so a
        // lookup by object name finds only the new items, which reuse the same names.
        mnuRecentRoms->removeAction(old);
        old->setObjectName(QString());
        old->deleteLater();
    }
    const QStringList paths = RecentRoms();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        // "&1 rom.gba": a number key picks it while the menu is open.
        QString name = QFileInfo(path).fileName();
        // A literal '&' would be taken as a mnemonic marker. "R&D.gba" becomes "R&&D.gba" so it
        // shows as written.
        name.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The items are numbered from 1 in list order: the first reads "&1 name".
        QAction* action = mnuRecentRoms->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name));
        action->setObjectName(QStringLiteral("mnuRecentRom(%1)").arg(i + 1));
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        // The outer lambda holds its own copy of path, so each item keeps its ROM after the loop's
        // variable is gone.
        connect(action, &QAction::triggered, this,
            [this, path] { RunCommand(this, [this, &path] { mnuRecentRomClick(path); }); });
    }
    mnuRecentRoms->addSeparator();
    // Clearing the menu above removed the previous Clear item as well, so it is made anew each
    // time and mnuClearRecent points at the new one.
    mnuClearRecent = mnuRecentRoms->addAction(QStringLiteral("&Clear Recent ROMs"));
    mnuClearRecent->setObjectName(QStringLiteral("mnuClearRecent"));
    connect(mnuClearRecent, &QAction::triggered, this,
        [this] { RunCommand(this, [this] { mnuClearRecentClick(); }); });
    // With no recent paths the whole submenu is disabled, even though it still holds the Clear
    // item.
    mnuRecentRoms->menuAction()->setEnabled(!paths.isEmpty());
    mnuRecentRoms->setToolTipsVisible(true);
}

void frmMain::OpenRomFile(const QString& path)
{
    // The open runs under RunCommand. On any exception the window first drops to the no-ROM state.
    // The error is then thrown on to RunCommand.
    RunCommand(this, [this, &path] {
        try {
            OpenSupportedRom(path);
        } catch (...) {
            // Half an open must not look like an open ROM, nor like the one open before.
            EnterNoRomState(
                QStringLiteral("No ROM is open: %1 could not be opened").arg(QFileInfo(path).fileName()));
            throw;
        }
    });
}

void frmMain::OpenSupportedRom(const QString& path)
{
    // filePath is set before anything is read. RefuseUnsupportedRom and the catch in OpenRomFile
    // rely on it to name the file, and EnterNoRomState clears it again.
    RomFile rom(path);
    filePath = path;
    gameCode = ReadGameCode(rom);
    const std::optional<DoorTableLocation> location = LocateDoorTable(rom);
    // Whatever was undoable belongs to the ROM opened before.
    session.Open(location ? path : QString());
    if (!location) {
        RefuseUnsupportedRom();
        return;
    }
    game = location->Game;
    // A location that is not Confirmed keeps its Problem. A non-empty tableProblem makes the table
    // read-only for Save, Import and Edit Door Amount, and stops ReloadAfterHistoryStep from
    // re-reading the table's offset.
    tableProblem = location->Confirmed ? QString() : location->Problem;
    lblName->setText(game.Name);
    lblVersion->setText(QStringLiteral("Revision %1, %2").arg(game.Revision).arg(game.Language()));
    lblVersion->setToolTip(game.VersionText());
    doorTable = location->DoorTable;
    // The maps are walked once per open. SelectedDoorColors uses them for every door drawn in the
    // game's palette.
    maps = MapTables::Walk(rom, game);
    // LoadDoors leaves no row selected, and ClearDoorView wipes the previous ROM's door.
    // EnableRomControls later selects row 0 when the table has doors.
    LoadDoors(rom);
    ClearDoorView();
    // The digit count comes from the ROM's size and caps both pointer boxes.
    offsetDigits = ::OffsetDigits(rom.Size());
    txtGraphics->setMaxLength(offsetDigits);
    txtPalette->setMaxLength(offsetDigits);
    // This has to come after game is set: PaletteInEffect reads the choice kept for this game's
    // family.
    CheckPaletteItem(PaletteInEffect());
    EnableRomControls();
    UpdateUndoActions();
    RememberRecentRom(path);
    // However it was opened (dialog, Recent ROMs, a drop), Open ROM starts beside it next time.
    RememberDialogFolder(DialogPlace::OpenRom, path);
    UpdateRecentMenu();
    UpdateWindowTitle();
    // For a read-only table, ReportReadOnlyDoorTable replaces this status with one that says so.
    ShowStatus(
        QStringLiteral("%1 opened: %2, %3 doors at %4")
            .arg(QFileInfo(path).fileName(), game.Name, QString::number(doorAmount), OffsetText(doorTable)));
    if (!tableProblem.isEmpty())
        ReportReadOnlyDoorTable();
}

void frmMain::ReportReadOnlyDoorTable()
{
    // An empty or unchanged list would hide that the table may not be written.
    ShowMessageBox(this, MessageBoxIcon::Exclamation,
        QStringLiteral("This ROM's door table is read-only: %1\n\nSave, Import and Edit Door Amount are "
                       "refused, so nothing is written where the game's code may lie.")
            .arg(tableProblem));
    ShowStatus(
        QStringLiteral("%1 opened: %2, door table read-only").arg(QFileInfo(filePath).fileName(), game.Name));
}

bool frmMain::RefuseReadOnlyTable()
{
    if (tableProblem.isEmpty())
        return false;
    // Callers return at once when this is true, so the message is all the user sees of the refused
    // write.
    ShowMessageBox(this, MessageBoxIcon::Exclamation, tableProblem + QStringLiteral(" Nothing was written."));
    return true;
}

void frmMain::ClearDoorView()
{
    // Nothing of the ROM opened before stays on show (a table may have no door to select).
    currentDoor = DoorRecord();
    // Zeroed numbers with paletteIndexRead false mean PendingSave writes no palette numbers.
    // frameHasGraphics false keeps any frame out of a Save.
    paletteIndex = QByteArray(PaletteIndexSize, '\0');
    paletteIndexRead = false;
    frameHasGraphics = false;
    for (QLineEdit* box : { txtTileNumber, txtDoorType, txtGraphics, txtPalette })
        box->clear();
    // Index -1 leaves the combo with no entry shown.
    cmbPal->setCurrentIndex(-1);
    picDoor->Clear();
    // Besides clearing the pictures, this stops door playback and empties doorViewGraphics.
    ClearDoorViewPictures();
    TileEdit->ClearTileData();
}

void frmMain::ClearDoorViewPictures()
{
    // The timer is stopped first and the button's text goes back to "Play"; the door view is then
    // emptied.
    StopDoorPlayback();
    doorViewGraphics.clear();
    picDoorView->Clear();
    picDoorFrames->Clear();
    lblDoorShape->clear();
    lblDoorShape->setToolTip(QString());
    lblDoorPalette->clear();
    lblDoorPalette->setToolTip(QString());
}

void frmMain::RefuseUnsupportedRom()
{
    ShowMessageBox(this, MessageBoxIcon::Exclamation, QString::fromLatin1(UnsupportedRomMessage));
    // The name is taken now, because EnterNoRomState clears filePath.
    const QString refused = QFileInfo(filePath).fileName();
    EnterNoRomState(QStringLiteral("No ROM is open: %1 is not a supported game").arg(refused));
}

void frmMain::EnterNoRomState(const QString& status)
{
    // An empty path also drops the undo history, so Undo and Redo offer nothing of the closed
    // file.
    session.Open(QString());
    maps = MapTables();
    for (QAction* action : { mnuSave, mnuExport, mnuImport, mnuEditDoorAmount })
        action->setEnabled(false);
    picDoor->Clear();
    {
        // The blocker keeps the list's signals quiet while it empties, so no selection handler
        // runs against a half-closed ROM.
        const QSignalBlocker quiet(lstDoors);
        lstDoors->clear();
    }
    doorAmount = 0;
    lblName->setText(QStringLiteral("???"));
    lblVersion->clear();
    lblVersion->setToolTip(QString());
    tableProblem.clear();
    for (QWidget* control : std::initializer_list<QWidget*> { cmdSave, cmdNext, lstDoors, cmdPrevious })
        control->setEnabled(false);
    TileEdit->hide();
    shpCursor->hide();
    lblHeader->setText(lblName->text());
    gameCode.clear();
    // gameCode and filePath are cleared before ClearDoorView and PaletteInEffect. HasOpenRom is
    // then false, and the palette falls back to the plain "Palette" setting.
    filePath.clear();
    // The boxes must not offer the refused file's values (nor zeros) for editing.
    ClearDoorView();
    {
        const QSignalBlocker quiet(txtFrame);
        txtFrame->clear();
    }
    for (QWidget* control : std::initializer_list<QWidget*> {
             txtTileNumber, txtDoorType, txtGraphics, txtPalette, cmbPal, picDoor, txtFrame })
        control->setEnabled(false);
    for (QPushButton* button : optColors)
        button->setEnabled(false);
    for (QWidget* control : std::initializer_list<QWidget*> { picDoorView, picDoorFrames, cmdPlay })
        control->setEnabled(false);
    CheckPaletteItem(PaletteInEffect());
    UpdateUndoActions();
    UpdateWindowTitle();
    ShowStatus(status);
}

void frmMain::EnableRomControls()
{
    // Each step stands alone: one that fails (such as selecting the first door
    // of an empty table) is skipped without a message.
    auto step = [](const std::function<void()>& action) {
        try {
            action();
        } catch (...) {
        }
    };
    step([this] {
        // Every child widget and every action is enabled, Undo and Redo included. The later steps,
        // and UpdateUndoActions in OpenSupportedRom, narrow this down again.
        for (QWidget* control : centralWidget()->findChildren<QWidget*>())
            control->setEnabled(true);
        for (QAction* action : findChildren<QAction*>())
            action->setEnabled(true);
    });
    step([this] {
        // Pen colour 0 and the first colour button are chosen together, so the button shows the
        // pen's colour.
        TileEdit->SetFilename(filePath);
        TileEdit->SetPenColor(0);
        optColors[0]->setChecked(true);
        TileEdit->show();
    });
    step([this] {
        if (lstDoors->count() == 0)
            return;
        // The selection signal is blocked and SelectDoor called directly, so the first door is
        // read once.
        const QSignalBlocker quiet(lstDoors);
        lstDoors->setCurrentRow(0);
        SelectDoor();
    });
    step([this] { shpCursor->show(); });
    step([this] {
        // The two design boxes stay disabled after the blanket enable above.
        txtDesign->setEnabled(false);
        txtDesign2->setEnabled(false);
    });
    step([this] { lblHeader->setText(gameCode); });
}

void frmMain::LoadDoors(const RomFile& iFile)
{
    const QSignalBlocker quiet(lstDoors);
    lstDoors->clear();
    doorAmount = 0;
    // A negative table offset gives an empty list, and CountDoors is not called.
    const int count = doorTable < 0 ? 0 : CountDoors(iFile, doorTable);
    // Names count doors from 1. doorAmount counts the items added, so it ends equal to count.
    for (int door = 1; door <= count; ++door) {
        lstDoors->addItem(DoorListName(door));
        ++doorAmount;
    }
    lstDoors->setCurrentRow(-1);
}

// ---- Door selection and preview ------------------------------------------

int frmMain::SelectedDoor() const
{
    return lstDoors->currentRow();
}

void frmMain::lstDoorsClick()
{
    RunCommand(this, [this] { SelectDoor(); });
}

void frmMain::SelectDoor()
{
    // No selection, or no open ROM, leaves the boxes and pictures as they are.
    const int index = SelectedDoor();
    if (index < 0 || !HasOpenRom())
        return;
    RomFile rom(filePath);
    currentDoor = ReadDoor(rom, doorTable, index);
    txtTileNumber->setText(HexText(currentDoor.TileNumber));
    txtDoorType->setText(HexText(currentDoor.DoorType));
    // The pointers go through ShowText, so a pointer longer than offsetDigits still shows whole
    // and Save writes back what was read.
    ShowText(txtGraphics, PointerText(currentDoor.GraphicsPointer), offsetDigits);
    ShowText(txtPalette, PointerText(currentDoor.PaletteDataPointer), offsetDigits);

    // The palette numbers come first: in the game's palette they colour the drawing.
    paletteIndexRead = currentDoor.HasPaletteData();
    if (paletteIndexRead) {
        paletteOffset = PointerToOffset(currentDoor.PaletteDataPointer);
        paletteIndex = rom.Read(paletteOffset, PaletteIndexSize);
    } else {
        // Nothing to show or save for this door.
        paletteIndex = QByteArray(PaletteIndexSize, '\0');
    }
    // The graphics read are only the door's own block (DoorViewBytes). A door without graphics
    // gets empty pictures instead.
    if (currentDoor.HasGraphics())
        DrawDoor(
            rom.Read(PointerToOffset(currentDoor.GraphicsPointer), DoorViewBytes()), SelectedDoorColors(rom));
    else
        ShowNoPreview();
    // This comes after DrawDoor. The cursor goes to tile 0 and the combo shows that tile's number.
    if (paletteIndexRead)
        MovePreviewCursor(Qt::LeftButton, QPoint(0, 0));
    else
        cmbPal->setCurrentIndex(-1);
    // In editor mode, frame 0 of the newly selected door is loaded into the canvas.
    if (EditorMode())
        SetFrameText(0);
}

qint64 frmMain::DoorViewBytes() const
{
    // The door's own block, which in every shape holds the strip's eight
    // tiles, and nothing of the next door's graphics.
    return DoorShape().AnimationBytes();
}

DoorArrangement frmMain::DoorShape() const
{
    // The shape follows the door type as last read or saved in currentDoor. An unsaved edit in the
    // type box changes it only once Save stores it.
    return DoorArrangementFor(game, currentDoor.DoorType);
}

int frmMain::PaletteInEffect() const
{
    const QString setting = ReadSetting(QString::fromLatin1(PaletteKey));
    // With no ROM open there is no family, so the global "Palette" setting decides alone.
    if (!HasOpenRom())
        return PaletteIdFromSetting(setting);
    // An empty default is passed, so a family with no choice yet yields an empty string for
    // PaletteIdForGame to weigh.
    const QString familyChoice = ReadIni(QString::fromLatin1(SettingsSection),
        QString::fromLatin1(FamilyPaletteKey(PaletteFamilyOf(game))), QString(), SettingsFilePath());
    return PaletteIdForGame(game, setting, familyChoice);
}

bool frmMain::GamePaletteInEffect() const
{
    // Read without writing a default: the game's palette is the choice until one is made.
    return GamePaletteChosen(ReadIni(QString::fromLatin1(SettingsSection),
        QString::fromLatin1(GamePaletteKey), QString(), SettingsFilePath()));
}

void frmMain::CheckPaletteItem(int id)
{
    mnuGamePalette->setChecked(GamePaletteInEffect());
    // Only ids 1 to BuiltInPaletteCount map to an item (id 1 is mnuPal[0]). Any other id checks no
    // built-in item.
    if (id >= 1 && id <= BuiltInPaletteCount)
        mnuPal[id - 1]->setChecked(true);
}

DoorColors frmMain::SelectedDoorColors(const RomFile& rom) const
{
    const int tilesPerFrame = DoorShape().TilesPerFrame();
    // Built-in colours need only the frame size set. The game's palette also needs the maps, the
    // tile number and the palette numbers.
    if (!GamePaletteInEffect()) {
        DoorColors colors = BuiltInDoorColors(PaletteInEffect());
        colors.TilesPerFrame = tilesPerFrame;
        return colors;
    }
    // A door without palette numbers passes an empty array rather than the zeroed buffer, so zeros
    // are not taken as real numbers.
    return GameDoorColors(rom, game, maps, currentDoor.TileNumber,
        paletteIndexRead ? paletteIndex : QByteArray(), tilesPerFrame, PaletteInEffect());
}

void frmMain::ShowCanvasColors(int frame)
{
    // The frame's tile picks one palette row. Its 16 colours fill both the tile editor and the 16
    // colour buttons, index for index.
    const int row = doorViewColors.RowOfBlockTile(frame);
    const std::array<ScreenColor, 16> shown = doorViewColors.ShownRow(row);
    for (int i = 0; i < 16; ++i) {
        TileEdit->SetColors(i, shown[i]);
        SetButtonColor(optColors[i], ToQColor(shown[i]));
        // Only game colours have a slot to name in the tooltip.
        optColors[i]->setToolTip(doorViewColors.FromGame
                ? QStringLiteral("Colour %1 of palette slot %2").arg(i).arg(row)
                : QStringLiteral("Colour %1").arg(i));
    }
}

void frmMain::ShowDoorPalette()
{
    const DoorColors& colors = doorViewColors;
    const QString usedSlots = colors.UsedSlotsText();
    if (colors.FromGame) {
        // Slots too many for the band's line are counted there; the tooltip names them.
        QString line = QStringLiteral("Game palette, %1").arg(usedSlots);
        // When "Game palette, " plus every slot is wider than the label, only the number of slots
        // is shown. The tooltip still lists them all.
        if (lblDoorPalette->fontMetrics().horizontalAdvance(line) > lblDoorPalette->width())
            line = QStringLiteral("Game palette, %1 slots").arg(colors.UsedRows().size());
        // The tileset numbers are shown in upper-case hexadecimal.
        lblDoorPalette->setText(QStringLiteral("%1\ntilesets %2, %3")
                                    .arg(line, QString::number(colors.PrimaryTileset, 16).toUpper(),
                                        QString::number(colors.SecondaryTileset, 16).toUpper()));
        lblDoorPalette->setToolTip(
            QStringLiteral("This door's tiles use %1.\n%2").arg(usedSlots, colors.Description));
        return;
    }
    if (colors.FallbackReason.isEmpty())
        lblDoorPalette->setText(BuiltInPaletteName(colors.BuiltInId));
    else // the whole reason is in the tooltip
        lblDoorPalette->setText(
            QStringLiteral("%1\n(%2)")
                .arg(BuiltInPaletteName(colors.BuiltInId),
                    colors.FallbackReason.size() <= 24 ? colors.FallbackReason
                                                       : QStringLiteral("game palette not found")));
    lblDoorPalette->setToolTip(colors.Description);
}

void frmMain::DrawDoor(const QByteArray& graphics, const DoorColors& colors)
{
    // The graphics, shape and colours are stored first. ShowCanvasColors, DoorViewPicture and
    // ShowDoorViewFrame all read them from these fields.
    doorViewGraphics = graphics;
    doorArrangement = DoorShape();
    doorViewColors = colors;
    if (EditorMode())
        ShowCanvasColors(FrameNumber());
    picDoor->Clear();
    // The tiles are drawn at their own size into the scratch picture picTemp. That picture is
    // enlarged into picDoor and then cleared.
    DrawDoorTiles(picTemp->Image(), graphics, colors);
    picDoor->DrawImage(QPoint(0, 0), EnlargeDoorStrip(picTemp->Image()));
    picTemp->Clear();
    ShowDoorPalette();
    lblDoorShape->setText(
        QStringLiteral("%1 × %2 blocks").arg(doorArrangement.BlocksWide).arg(doorArrangement.BlocksHigh));
    lblDoorShape->setToolTip(QStringLiteral("%1, from door type %2")
                                 .arg(doorArrangement.Description(), HexText(currentDoor.DoorType)));
    const QColor background = picDoorFrames->Background();
    picDoorFrames->Clear();
    const int cell = picDoorView->width();
    // The frames share picDoorFrames' width, and whatever is left over is split into gaps. With a
    // 300 px strip, 96 px cells and three frames, the gap is (300 - 288) / 2 = 6, so the frames
    // start at x 0, 102 and 204.
    const int gap = (picDoorFrames->width() - DoorAnimationFrames * cell) / (DoorAnimationFrames - 1);
    for (int frame = 0; frame < DoorAnimationFrames; ++frame)
        picDoorFrames->DrawImage(QPoint(frame * (cell + gap), 0), DoorViewPicture(frame, background));
    // A redraw during playback keeps the frame on show; otherwise the view shows frame 0.
    ShowDoorViewFrame(tmrDoor->isActive() ? doorViewFrame : 0);
}

QImage frmMain::DoorViewPicture(int frame, const QColor& background) const
{
    // FastTransformation does no smoothing, so each door pixel becomes a sharp DoorViewScale-sized
    // square.
    const QImage door
        = DrawDoorFrame(doorViewGraphics, doorArrangement, frame, doorViewColors)
              .scaled(doorArrangement.Width() * DoorViewScale, doorArrangement.Height() * DoorViewScale,
                  Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // In a cell that holds the largest door: centred, standing on the cell's floor as on the map.
    QImage cell(picDoorView->size(), QImage::Format_RGB32);
    cell.fill(background);
    // For a 96 × 96 cell and a 64 × 64 door, the door is drawn at x 16, y 32: centred across and
    // touching the bottom.
    QPainter(&cell).drawImage((cell.width() - door.width()) / 2, cell.height() - door.height(), door);
    return cell;
}

void frmMain::ShowDoorViewFrame(int frame)
{
    // The frame is recorded even when there is nothing to draw, so DoorPlaybackTick compares
    // against it.
    doorViewFrame = frame;
    picDoorView->Clear();
    if (doorViewGraphics.isEmpty())
        return;
    picDoorView->DrawImage(QPoint(0, 0), DoorViewPicture(frame, picDoorView->Background()));
}

void frmMain::cmdPlayClick()
{
    // The button toggles. Stopping returns the view to frame 0.
    if (tmrDoor->isActive()) {
        StopDoorPlayback();
        ShowDoorViewFrame(0);
        return;
    }
    if (doorViewGraphics.isEmpty())
        return;
    cmdPlay->setText(QStringLiteral("Stop"));
    // The clock starts with the timer. Each tick works out the frame from the time elapsed rather
    // than from the number of ticks, so a late tick does not slow the animation.
    doorPlayClock.start();
    ShowDoorViewFrame(0);
    tmrDoor->start();
}

void frmMain::StopDoorPlayback()
{
    tmrDoor->stop();
    cmdPlay->setText(QStringLiteral("Play"));
}

void frmMain::DoorPlaybackTick()
{
    const int frame = DoorPlaybackFrame(doorPlayClock.elapsed());
    // The view is redrawn only when the elapsed time has reached another frame.
    if (frame != doorViewFrame)
        ShowDoorViewFrame(frame);
}

void frmMain::ShowNoPreview()
{
    // A door without animation must not keep showing the door selected before.
    picDoor->Clear();
    ClearDoorViewPictures();
}

void frmMain::picDoorMouseDown(Qt::MouseButton button, QPoint at)
{
    RunCommand(this, [this, button, at] { MovePreviewCursor(button, at); });
}

void frmMain::MovePreviewCursor(Qt::MouseButton button, QPoint at)
{
    // The cursor snaps to the tile under the point. A right click then shows the palettes menu at
    // that point through the replaceable handler.
    shpCursor->move(
        (at.x() / PreviewTileWidth) * PreviewTileWidth, (at.y() / PreviewTileWidth) * PreviewTileWidth);
    if (button == Qt::RightButton)
        popupMenu(mnuPalettes, picDoor->mapToGlobal(at));
    const int tile = shpCursor->x() / PreviewTileWidth;
    // A point beyond the strip's tiles leaves the combo as it was.
    if (tile < 0 || tile >= PreviewTileCount)
        return;
    // quint8 stops a byte of 0x80 or more from turning negative.
    const int number = quint8(paletteIndex[tile]);
    // A number the list does not have, or a door without palette numbers, shows as no entry.
    cmbPal->setCurrentIndex(paletteIndexRead && number < cmbPal->count() ? number : -1);
}

bool frmMain::PreviewKey(const QKeyEvent* key)
{
    // The centre lets the menu key open the menu at the cursor, as a right click there would.
    const int tile = shpCursor->x() / PreviewTileWidth;
    const QPoint centre = shpCursor->geometry().center();
    const bool menuKey
        = key->key() == Qt::Key_Menu || (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        picDoorMouseDown(Qt::RightButton, centre);
        return true;
    }
    // Left and Right with Ctrl, Shift or Alt are not taken, so such keys reach other handlers.
    if (key->modifiers() != Qt::NoModifier && key->modifiers() != Qt::KeypadModifier)
        return false;
    const int step = key->key() == Qt::Key_Left ? -1 : key->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0)
        return false;
    // At either end of the strip the key is still taken, but the cursor does not move.
    if (tile + step >= 0 && tile + step < PreviewTileCount)
        picDoorMouseDown(Qt::LeftButton, QPoint((tile + step) * PreviewTileWidth, centre.y()));
    return true;
}

void frmMain::cmbPalClick(int index)
{
    const int tile = shpCursor->x() / PreviewTileWidth;
    // The combo's -1 (no entry) and out-of-range tiles change nothing.
    if (tile < 0 || tile >= PreviewTileCount || index < 0 || index >= 16)
        return;
    // The number changes only in memory. Save writes it through PendingSave.
    paletteIndex[tile] = char(index);
    // In the game's palette the number colours the tile: the drawing shows it before Save.
    if (doorViewColors.FromGame && !doorViewGraphics.isEmpty()) {
        DoorColors colors = doorViewColors;
        colors.PaletteNumbers = paletteIndex;
        DrawDoor(doorViewGraphics, colors); // the canvas takes the new colours too
        if (EditorMode() && frameHasGraphics)
            TileEdit->Refresh();
    }
}

void frmMain::optColorsClick(int index)
{
    // The pen takes the clicked button's index, 0 to 15.
    RunCommand(this, [this, index] { TileEdit->SetPenColor(quint8(index)); });
}

// ---- Navigator -----------------------------------------------------------

int frmMain::FrameNumber() const
{
    // QString::toInt gives 0 for text that is not a number, so an empty box reads as frame 0.
    return txtFrame->text().toInt();
}

void frmMain::SetFrameText(int frame)
{
    const QString text = QString::number(frame);
    // Setting the same text emits no change, so in that case the frame is loaded directly.
    if (txtFrame->text() == text)
        LoadFrame(frame);
    else
        txtFrame->setText(text); // the change loads the frame
}

void frmMain::txtFrameChange()
{
    RunCommand(this, [this] { LoadFrame(FrameNumber()); });
}

void frmMain::LoadFrame(int frame)
{
    // The flag records whether the canvas holds a frame. PendingSave saves a frame only when it is
    // set.
    frameHasGraphics = currentDoor.HasGraphics();
    if (!frameHasGraphics) {
        TileEdit->ClearTileData();
        return;
    }
    ShowCanvasColors(frame);
    const qint64 offset = FrameOffset(currentDoor.GraphicsPointer, frame);
    // An offset the control cannot hold reads as nothing and is never saved.
    TileEdit->SetROMAddress(
        offset >= 0 && offset <= std::numeric_limits<qint32>::max() ? qint32(offset) : -1);
    TileEdit->LoadTileData();
}

void frmMain::cmdPreviousClick()
{
    RunCommand(this, [this] {
        // The text check stops a step below 0. With "-1" or letters in the box, FrameNumber may be
        // 0 or less, and nothing happens.
        if (txtFrame->text() != QLatin1String("0") && FrameNumber() > 0)
            SetFrameText(FrameNumber() - 1);
    });
}

void frmMain::cmdNextClick()
{
    RunCommand(this, [this] {
        // The last frame is DoorShape's LastTile for the door type as read.
        if (FrameNumber() < DoorShape().LastTile())
            SetFrameText(FrameNumber() + 1);
    });
}

void frmMain::ShowFrameStatus()
{
    // There is nothing to report without a frame on the canvas or a selected door.
    if (!frameHasGraphics || SelectedDoor() < 0)
        return;
    ShowStatus(QStringLiteral("Frame %1 of door %2 painted: Save writes it to %3")
                   .arg(FrameNumber())
                   .arg(DoorNumberText(SelectedDoor() + 1), OffsetText(TileEdit->ROMAddress())));
}

// ---- Save ----------------------------------------------------------------

QWidget* frmMain::FindInvalidEntryBox(DoorRecord& parsed) const
{
    // All four boxes are parsed. The first bad one in box order is returned, and parsed is filled
    // only when every box is valid.
    const auto tileNumber = ParseHex16(txtTileNumber->text());
    const auto doorType = ParseHex16(txtDoorType->text());
    const auto graphics = ParsePointerText(txtGraphics->text());
    const auto paletteData = ParsePointerText(txtPalette->text());
    if (!tileNumber)
        return txtTileNumber;
    if (!doorType)
        return txtDoorType;
    if (!graphics)
        return txtGraphics;
    if (!paletteData)
        return txtPalette;
    parsed = { *tileNumber, *doorType, *graphics, *paletteData };
    return nullptr;
}

void frmMain::mnuSaveClick()
{
    const int index = SelectedDoor();
    // Without a selected door or an open ROM, Save returns silently. A read-only table gets a
    // message from RefuseReadOnlyTable.
    if (index < 0 || !HasOpenRom() || RefuseReadOnlyTable())
        return;
    DoorRecord parsed;
    if (QWidget* wrong = FindInvalidEntryBox(parsed)) {
        // The message names the box by the text of the label beside it.
        const QString name = wrong == txtTileNumber ? lblTileNumber->text()
            : wrong == txtDoorType                  ? lblDoorType->text()
            : wrong == txtGraphics                  ? lblGraphics->text()
                                                    : lblPalette->text();
        ShowMessageBox(this, MessageBoxIcon::Exclamation,
            QStringLiteral(
                "The \"%1\" box must hold a hexadecimal number (digits 0-9 and A-F). Nothing was saved.")
                .arg(name));
        wrong->setFocus();
        return;
    }

    // The painted frame, the entry and the palette numbers are one step: all
    // of them reach the file, or none.
    const DoorSaveResult saved = SaveDoor(session, PendingSave(index, parsed));
    if (!saved.Problem.isEmpty()) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation, saved.Problem);
        return;
    }
    // An empty Written list leaves currentDoor and the status line untouched.
    if (saved.Written.isEmpty())
        return;
    // currentDoor takes the saved entry, so RedrawPreview reads from the new graphics pointer and
    // door type.
    currentDoor = parsed;
    // A painted frame among the first eight shows in the preview strip at once.
    RedrawPreview();
    ShowStatus(QStringLiteral("Door %1 saved: %2")
                   .arg(DoorNumberText(index + 1), saved.Written.join(QStringLiteral(", "))));
}

DoorSave frmMain::PendingSave(int index, const DoorRecord& entry) const
{
    DoorSave save;
    save.DoorTable = doorTable;
    save.Index = index;
    save.Entry = entry;
    // The palette numbers go into the save only when the door had them when it was read.
    if (paletteIndexRead) {
        save.PaletteOffset = paletteOffset;
        save.PaletteNumbers = paletteIndex;
    }
    // The canvas frame is saved only in editor mode and only when a frame with graphics is loaded.
    if (EditorMode() && frameHasGraphics) {
        save.FrameOffset = TileEdit->ROMAddress();
        save.FrameNumber = FrameNumber();
        save.Frame = TileEdit->TileData();
    }
    // PendingSave runs before currentDoor takes the parsed entry. The block's offset and size
    // therefore come from the entry as last read or saved.
    save.BlockOffset = PointerToOffset(currentDoor.GraphicsPointer);
    save.BlockBytes = DoorShape().AnimationBytes();
    return save;
}

void frmMain::RedrawPreview()
{
    if (!currentDoor.HasGraphics()) {
        ShowNoPreview();
        return;
    }
    const RomFile rom(filePath);
    DrawDoor(
        rom.Read(PointerToOffset(currentDoor.GraphicsPointer), DoorViewBytes()), SelectedDoorColors(rom));
}

// ---- Options -------------------------------------------------------------

void frmMain::mnuEditorModeClick()
{
    // The menu item has already changed its check mark.
    const bool on = mnuEditorMode->isChecked();
    // The setting is written as "1" or "0". The layout changes at once, and with a ROM open the
    // door and frame 0 are loaded again.
    WriteSetting(QString::fromLatin1(EditorModeKey), on ? QStringLiteral("1") : QStringLiteral("0"));
    ApplyEditorModeLayout(on);
    if (HasOpenRom())
        ReloadSelectedDoorAndFrame();
}

void frmMain::ReloadSelectedDoorAndFrame()
{
    // Without a selected door there is nothing to reload.
    if (SelectedDoor() < 0)
        return;
    SelectDoor();
    SetFrameText(0);
}

void frmMain::mnuGridlinesClick()
{
    const bool on = mnuGridlines->isChecked();
    TileEdit->SetShowGrid(on);
    WriteSetting(QString::fromLatin1(GridlinesKey), on ? QStringLiteral("1") : QStringLiteral("0"));
    // The canvas reloads frame 0 after a grid change, as long as a door is selected.
    if (HasOpenRom() && SelectedDoor() >= 0)
        SetFrameText(0);
}

void frmMain::mnuPaletteClick(int item)
{
    // A built-in choice is stored three ways: as the global setting, for the open game's family,
    // and by turning the game's palette off.
    WriteSetting(QString::fromLatin1(PaletteKey), QString::number(item));
    // The open game's family keeps it too, so the other family's choice stays its own.
    if (HasOpenRom())
        WriteSetting(QString::fromLatin1(FamilyPaletteKey(PaletteFamilyOf(game))), QString::number(item));
    WriteSetting(QString::fromLatin1(GamePaletteKey), QStringLiteral("0"));
    CheckPaletteItem(item);
    if (HasOpenRom())
        SelectDoor();
}

void frmMain::mnuGamePaletteClick()
{
    // The menu item has already changed its check mark. The built-in choice
    // stays as it was: doors no map holds are drawn with it.
    WriteSetting(QString::fromLatin1(GamePaletteKey),
        mnuGamePalette->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    CheckPaletteItem(PaletteInEffect());
    if (HasOpenRom())
        SelectDoor();
}

// ---- Doors ---------------------------------------------------------------

void frmMain::mnuExportClick()
{
    const int index = SelectedDoor();
    // Only a selected door with graphics can be exported.
    if (!HasOpenRom() || index < 0 || !currentDoor.HasGraphics())
        return;
    clsCommonDialog dialog;
    QString initDir = StartFolder(DialogPlace::Export);
    dialog.SelectFilter(DialogFilter(DialogPlace::Export, SheetFilterIndex));
    const QString path = dialog.ShowSave(this, QStringLiteral("Save As"),
        QStringLiteral("Door %1").arg(index + 1), initDir, DoorFileFilter, ExportDialogFlags);
    if (path.isEmpty())
        return;
    // The name decides the format, whatever filter was left selected.
    const std::optional<DoorFileFormat> format = DoorFileFormatOf(path);
    if (!format) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation,
            UnknownDoorFileText(QDir::toNativeSeparators(path)) + QStringLiteral(" Nothing was exported."));
        return;
    }
    // The export replaces the chosen file whole: never the ROM itself.
    if (QFileInfo(path).canonicalFilePath() == QFileInfo(filePath).canonicalFilePath()) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation,
            QStringLiteral("\"%1\" is the ROM file itself: nothing was exported.")
                .arg(QDir::toNativeSeparators(path)));
        return;
    }
    RememberDoorFileDialog(DialogPlace::Export, path, FilterIndexOf(*format));
    const DoorArrangement shape = DoorShape();
    QByteArray block;
    {
        // The ROM is opened only inside this block, so it is closed before the export file is
        // written.
        RomFile rom(filePath);
        block = ReadDoorAnimation(rom, currentDoor.GraphicsPointer, shape.AnimationBytes());
    }
    const bool sheet = *format == DoorFileFormat::Sheet;
    if (sheet)
        WriteDoorSheetFile(path, block, shape, doorViewColors); // the colours on show
    else
        ReplaceFileContents(path, block);
    // A sheet's status gives its size in pixels; a binary export gives its size in bytes.
    ShowStatus(QStringLiteral("Door %1 exported to %2 (%3)")
                   .arg(DoorNumberText(index + 1), QDir::toNativeSeparators(path),
                       sheet ? QStringLiteral("indexed PNG sheet, %1 × %2 pixels")
                                   .arg(DoorSheetWidth(shape))
                                   .arg(DoorSheetHeight(shape))
                             : QStringLiteral("%1 bytes").arg(block.size())));
}

void frmMain::RememberDoorFileDialog(DialogPlace place, const QString& path, int filterIndex)
{
    // Both places are set to the same filter index, so Export and Import open next on the same
    // format.
    RememberDialogFolder(place, path);
    // Import offers the format just exported, and the other way round.
    RememberDialogFilter(DialogPlace::Export, filterIndex);
    RememberDialogFilter(DialogPlace::Import, filterIndex);
}

namespace {
// What Import tells in the status line, also when the file gave only part of the block.
QString ImportStatus(int index, const QString& fileName, const DoorSheetBlock& file,
    const DoorArrangement& shape, quint32 graphics)
{
    const QString start
        = QStringLiteral("Door %1 imported from %2: ").arg(DoorNumberText(index + 1), fileName);
    const QString at = OffsetText(PointerToOffset(graphics));
    const QString door = QStringLiteral("%1 × %2").arg(shape.BlocksWide).arg(shape.BlocksHigh);
    // A file of the older 768 bytes (FitDoorFile's note): short, so the status line shows it whole.
    if (file.Note.isEmpty())
        return start + QStringLiteral("%1 bytes at %2").arg(file.Animation.size()).arg(at);
    // A legacy file that gave fewer bytes than LegacyDoorFileSize reads "N of its 768-style size"
    // together with the door's shape.
    if (file.Animation.size() < LegacyDoorFileSize)
        return start
            + QStringLiteral("%1 of its %2 bytes at %3, all a %4 door holds")
                  .arg(file.Animation.size())
                  .arg(LegacyDoorFileSize)
                  .arg(at, door);
    // Otherwise the legacy size is reported as the first part of the door's full animation block.
    return start
        + QStringLiteral("its %1 bytes at %2, the first of the %3 door's %4")
              .arg(LegacyDoorFileSize)
              .arg(at, door)
              .arg(shape.AnimationBytes());
}
} // namespace

void frmMain::mnuImportClick()
{
    // Import needs an open ROM, a selected door with graphics and a writable table.
    if (!HasOpenRom() || SelectedDoor() < 0 || !currentDoor.HasGraphics() || RefuseReadOnlyTable())
        return;
    clsCommonDialog dialog;
    dialog.SelectFilter(DialogFilter(DialogPlace::Import, SheetFilterIndex));
    const QString path = dialog.ShowOpen(
        this, QStringLiteral("Open"), StartFolder(DialogPlace::Import), DoorFileFilter, OpenDialogFlags);
    if (path.isEmpty())
        return;
    const std::optional<DoorFileFormat> format = DoorFileFormatOf(path);
    if (!format) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation,
            UnknownDoorFileText(QDir::toNativeSeparators(path)) + QStringLiteral(" Nothing was imported."));
        return;
    }
    RememberDoorFileDialog(DialogPlace::Import, path, FilterIndexOf(*format));
    const DoorArrangement shape = DoorShape();
    // The shape is fixed before the file is read. The file is fitted to this door type's block.
    const DoorSheetBlock file = ReadDoorAnimationFile(path, *format, shape);
    if (!file.Error.isEmpty()) {
        ShowMessageBox(this, MessageBoxIcon::Exclamation, file.Error);
        return;
    }
    const QByteArray& block = file.Animation;
    const int index = SelectedDoor();
    const quint32 graphics = currentDoor.GraphicsPointer;
    // The write goes through the session, so it becomes one step named "Import door N" that Undo
    // can take back.
    session.Run(QStringLiteral("Import door %1").arg(DoorNumberText(index + 1)),
        [&](RomFile& rom) { WriteDoorAnimation(rom, graphics, shape.AnimationBytes(), block); });
    // The door is read back from the file, so the preview and the boxes show what was imported.
    SelectDoor();
    ShowStatus(ImportStatus(index, QFileInfo(path).fileName(), file, shape, graphics));
}

void frmMain::mnuEditDoorAmountClick()
{
    if (!HasOpenRom() || RefuseReadOnlyTable())
        return;
    // Comparing the table offset with the one before the dialog tells a move from a resize in
    // place.
    const qint64 oldTable = doorTable;
    frmRepoint dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ShowStatus(doorTable != oldTable
            ? QStringLiteral("Door table moved to %1: %2 doors").arg(OffsetText(doorTable)).arg(doorAmount)
            : QStringLiteral("Door table at %1 resized: %2 doors")
                  .arg(OffsetText(doorTable))
                  .arg(doorAmount));
}

void frmMain::DoorTableMoved(qint64 newOffset)
{
    // The list is refilled from the new offset, and no door is selected afterwards.
    doorTable = newOffset;
    LoadDoors(RomFile(filePath));
}

// ---- Undo, redo and backups ----------------------------------------------

void frmMain::SetUpSession()
{
    RomSession::Prompts prompts;
    // When the automatic backup cannot be written, the user is asked whether the change may go
    // ahead without it.
    prompts.ContinueWithoutBackup = [this](const QString& why) {
        return AskYesNo(this,
            QStringLiteral("The automatic backup of the ROM could not be written:\n%1\n\nChange the ROM "
                           "without a backup?")
                .arg(why));
    };
    prompts.BackupMade = [this](const QString& backup) {
        ShowMessageBox(this, MessageBoxIcon::Information,
            QStringLiteral("Before this first change to the ROM, a copy of it was saved as\n%1\n\nThe newest "
                           "%2 backups of each ROM are kept in the \"backups\" folder beside it. "
                           "\"Automatic Backup\" in the Options menu turns them off.")
                .arg(QDir::toNativeSeparators(backup))
                .arg(BackupsKept));
    };
    // Any change to the history renames and enables Undo and Redo again.
    prompts.HistoryChanged = [this] { UpdateUndoActions(); };
    session.SetPrompts(std::move(prompts));
}

void frmMain::UpdateUndoActions()
{
    // Without an open ROM both items are plain "Undo" and "Redo", and both are disabled.
    const RomStep* undo = HasOpenRom() ? session.History().NextUndo() : nullptr;
    const RomStep* redo = HasOpenRom() ? session.History().NextRedo() : nullptr;
    mnuUndo->setText(undo ? QStringLiteral("Undo ") + undo->Name : QStringLiteral("Undo"));
    mnuRedo->setText(redo ? QStringLiteral("Redo ") + redo->Name : QStringLiteral("Redo"));
    // The key is put into the tooltip after the text change, so it follows the new name.
    ShowKeyInTip(mnuUndo);
    ShowKeyInTip(mnuRedo);
    mnuUndo->setEnabled(undo != nullptr);
    mnuRedo->setEnabled(redo != nullptr);
}

void frmMain::mnuUndoClick()
{
    if (!HasOpenRom())
        return;
    session.Undo();
    ReloadAfterHistoryStep();
    // The step just undone is now the next redo, so its name and changes come from there.
    if (const RomStep* step = session.History().NextRedo())
        ShowStatus(QStringLiteral("Undone: %1 (%2 put back)").arg(step->Name, ChangeSummary(*step)));
}

void frmMain::mnuRedoClick()
{
    if (!HasOpenRom())
        return;
    session.Redo();
    ReloadAfterHistoryStep();
    // The step just redone is now the next undo.
    if (const RomStep* step = session.History().NextUndo())
        ShowStatus(QStringLiteral("Redone: %1 (%2 written again)").arg(step->Name, ChangeSummary(*step)));
}

void frmMain::ReloadAfterHistoryStep()
{
    if (!HasOpenRom())
        return;
    // The row and frame are read before LoadDoors empties the list.
    const int row = SelectedDoor();
    const int frame = FrameNumber();
    {
        // The step may have moved the table: read it from the game's pointer again.
        const RomFile rom(filePath);
        // A read-only table stays at the offset found when the ROM opened.
        if (tableProblem.isEmpty())
            doorTable = ReadDoorTableOffset(rom, game);
        LoadDoors(rom);
    }
    // When the row is now beyond the list, the door view is cleared and the list keeps no
    // selection.
    if (row < 0 || row >= lstDoors->count()) {
        ClearDoorView();
        return;
    }
    {
        const QSignalBlocker quiet(lstDoors);
        lstDoors->setCurrentRow(row);
    }
    SelectDoor();
    // SelectDoor has already loaded frame 0 in editor mode. Only a later frame that this door type
    // still has is restored.
    if (EditorMode() && frame > 0 && frame <= DoorShape().LastTile())
        SetFrameText(frame);
}

void frmMain::mnuAutoBackupClick()
{
    const bool on = mnuAutoBackup->isChecked();
    WriteSetting(QString::fromLatin1(AutoBackupKey), on ? QStringLiteral("1") : QStringLiteral("0"));
    // The setting is written as "1" or "0", and the open session follows it at once.
    session.SetAutoBackup(on);
}

// ---- Help ----------------------------------------------------------------

void frmMain::mnuReadmeClick()
{
    ShowUserGuide(this);
}

void frmMain::mnuAboutClick()
{
    frmAbout about(this);
    about.exec();
}
