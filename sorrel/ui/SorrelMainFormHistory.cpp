// SPDX-License-Identifier: GPL-2.0-or-later
// One history of undo and redo for every edit and every command that writes
// the ROM, all-or-nothing commands, the question before unsaved edits are
// thrown away, and the automatic backup before the ROM's first change.
#include "FramePalette.h"
#include "Questions.h"
#include "SorrelMainForm.h"

#include "CommandGuard.h"
#include "WriteSummary.h"
#include "anim/EditHistory.h"
#include "rom/Rom.h"
#include "rom/RomBackup.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <optional>

void TSorrelMainForm::CreateMenus()
{
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* edit = MainMenu->addMenu(QStringLiteral("&Edit"));
    Act_Undo = edit->addAction(QLatin1String(UndoCaption));
    Act_Undo->setObjectName(QStringLiteral("Act_Undo"));
    Act_Undo->setShortcut(QKeySequence::Undo);
    Act_Redo = edit->addAction(QLatin1String(RedoCaption));
    Act_Redo->setObjectName(QStringLiteral("Act_Redo"));
    // Two redo keys, Ctrl+Y and Ctrl+Shift+Z, so that both common conventions work.
    Act_Redo->setShortcuts(
        { QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) });
    // Guarded runs the step through the form's command guard rather than calling it directly.
    connect(Act_Undo, &QAction::triggered, this, [this] { Guarded(&TSorrelMainForm::Undo); });
    connect(Act_Redo, &QAction::triggered, this, [this] { Guarded(&TSorrelMainForm::Redo); });

    QMenu* options = MainMenu->addMenu(QStringLiteral("&Options"));
    Act_Backup = options->addAction(QStringLiteral("Back up the ROM before its first change"));
    Act_Backup->setObjectName(QStringLiteral("Act_Backup"));
    Act_Backup->setCheckable(true);
    // Stays disabled until SetRomBackup hands the document a backup object, because there is
    // nothing to switch before then.
    Act_Backup->setEnabled(false);
    connect(Act_Backup, &QAction::toggled, this, [this](bool on) {
        // The checkmark is only forwarded while the document has a backup; without one, toggling
        // changes only the menu item.
        if (TRomBackup* backup = document.RomBackup())
            backup->SetEnabled(on);
    });
    Act_SwitchToExact = options->addAction(QStringLiteral("Switch to Exact Game Timing..."));
    Act_SwitchToExact->setObjectName(QStringLiteral("Act_SwitchToExact"));
    Act_SwitchToExact->setEnabled(false);
    connect(Act_SwitchToExact, &QAction::triggered, this,
        [this] { Guarded(&TSorrelMainForm::Act_SwitchToExactClick); });
    CreateViewMenu();
    CreateHelpMenu();
    // Sets the undo and redo captions and enabled states from the start. UpdateEditState does
    // nothing while Act_Undo is null, so it must be called after the actions exist.
    UpdateEditState();
}

void TSorrelMainForm::SetRomBackup(TRomBackup& backup)
{
    document.SetRomBackup(&backup);
    // Blocked so that showing the backup's current setting does not fire toggled, which would
    // write that setting straight back through SetEnabled.
    const QSignalBlocker block(Act_Backup);
    Act_Backup->setChecked(backup.Enabled());
    Act_Backup->setEnabled(true);
}

TTileEditSnapshot TSorrelMainForm::TileSnapshot() const
{
    // The selected tile number, the edit checkbox state, the working buffer and its bitmap are
    // taken together so that undo can put the tile editor back as it was.
    return { SelectedTileNr, Chk_Edit->isChecked(), TileEditBuffer, TileEditBitmap };
}

bool TSorrelMainForm::RunEditStep(const QString& name, const std::function<bool()>& edit)
{
    // A read-only ROM refuses the edit before any snapshot is taken, so nothing is recorded.
    if (RefuseReadOnlyEdit())
        return false;
    // A paint stroke that is still open becomes its own history step first. Otherwise its pixels
    // would end up inside this edit's before snapshot and could not be undone apart from it.
    RecordStroke();
    const std::shared_ptr<const TEditorSnapshot> before = TakeSnapshot(state, TileSnapshot());
    bool changed = false;
    // If the edit throws, the state is rolled back to the before snapshot and the exception is
    // passed on to the guard.
    try {
        changed = edit();
    } catch (...) {
        // An edit that fails half-way changes nothing.
        RestoreSnapshot(*before, false);
        throw;
    }
    // An edit that reports no change leaves no history step. The empty last field means no ROM
    // bytes were written.
    if (changed)
        document.History().Record({ name, before, TakeSnapshot(state, TileSnapshot()), {} });
    return changed;
}

bool TSorrelMainForm::RunWritingCommand(const QString& name, const std::function<TCommandEnd()>& command)
{
    RecordStroke();
    const std::shared_ptr<const TEditorSnapshot> before = TakeSnapshot(state, TileSnapshot());
    std::optional<TRomChange> change;
    try {
        TCommandEnd end = TCommandEnd::NothingDone;
        // end is captured by reference and assigned inside the lambda, so the command's own result
        // is still readable after RunWriting returns the ROM change.
        change = document.RunWriting([&] { return end = command(); });
        // A command that did nothing returns here with no rollback, because the state has not
        // moved.
        if (end == TCommandEnd::NothingDone)
            return false;
    } catch (const EBackupDeclined&) {
        // The user chose not to change the ROM without a backup: nothing more to say.
        RestoreSnapshot(*before, false);
        return false;
    } catch (...) {
        RestoreSnapshot(*before, false);
        throw;
    }
    // RunWriting gave back no ROM change, so the editor state is rolled back to match the
    // untouched ROM and no step is recorded.
    if (!change) {
        RestoreSnapshot(*before, false);
        return false;
    }
    // The ROM change is moved into the step, so undo can put those bytes back and redo can write
    // them again.
    document.History().Record({ name, before, TakeSnapshot(state, TileSnapshot()), std::move(*change) });
    return true;
}

// "Undone: Save Animations (1,232 bytes at $72C140 put back)"; an edit in memory names only the step.
QString TSorrelMainForm::StepStatus(const QString& done, const TEditStep& step, const char* romWord)
{
    // WrittenPlacesText is empty for a step with no ROM change, so an in-memory edit shows only
    // its name, for example "Undone: Paint".
    const QString places = WrittenPlacesText(step.Change);
    if (places.isEmpty())
        return done + step.Name;
    return done + step.Name + QStringLiteral(" (") + places + QLatin1Char(' ') + QLatin1String(romWord)
        + QLatin1Char(')');
}

QString TSorrelMainForm::WrittenPlaces() const
{
    // Describes the ROM places of the step that Undo would take back, or is empty when there is
    // nothing to undo.
    return document.History().CanUndo() ? WrittenPlacesText(document.History().UndoStep().Change) : QString();
}

void TSorrelMainForm::RecordStroke()
{
    // strokeBefore holds the snapshot taken when a paint stroke began. It is null when no stroke
    // is open.
    if (!strokeBefore)
        return;
    const std::shared_ptr<const TEditorSnapshot> before = std::move(strokeBefore);
    // The stroke is cleared before Record runs, so a second call cannot record the same stroke
    // twice.
    strokeBefore.reset();
    document.History().Record({ QStringLiteral("Paint"), before, TakeSnapshot(state, TileSnapshot()), {} });
}

void TSorrelMainForm::Undo()
{
    // Ends any stroke in progress, and RecordStroke then makes it the newest step. An open stroke
    // is therefore what Undo takes back first.
    Painting = false;
    RecordStroke();
    const std::optional<TEditStep> step = document.Undo();
    if (!step)
        return;
    // Undo restores the step's before snapshot; Redo restores its after snapshot.
    RestoreSnapshot(*step->Before, true);
    ShowStatus(StepStatus(QStringLiteral("Undone: "), *step, "put back"));
}

void TSorrelMainForm::Redo()
{
    Painting = false;
    RecordStroke();
    const std::optional<TEditStep> step = document.Redo();
    if (!step)
        return;
    RestoreSnapshot(*step->After, true);
    ShowStatus(StepStatus(QStringLiteral("Redone: "), *step, "written again"));
}

// The controls are set as Load Animations, the selection and the step
// scroll bar set them, then the selection, step and tile of the snapshot.
void TSorrelMainForm::RestoreSnapshot(const TEditorSnapshot& snapshot, bool fromHistory)
{
    Painting = false;
    CopyAnimData(snapshot.State, state);
    const int selected = state.Selected;
    const int step = state.Step;
    const bool loaded = state.Tileset.Number >= 0;
    // Only history steps can cross a change of tileset. The number spin is set under a signal
    // blocker so that it shows the tileset without starting a load.
    if (fromHistory) {
        UpdateRoutineButtons();
        if (loaded) {
            const QSignalBlocker block(Spin_TilesetNumber);
            Spin_TilesetNumber->setValue(state.Tileset.Number);
        }
    }
    // With no tileset loaded, the animation count shown is 0 whatever the snapshot holds.
    SetAmountOfAnimations(loaded ? state.Count : 0);
    if (state.Count > 0 && loaded) {
        // The selection and step are clamped, for example a selection of 4 with 3 animations
        // becomes 2.
        SelectAnimation(std::min(selected, state.Count - 1));
        SBar_AnimStep->setValue(std::min(step, SBar_AnimStep->maximum()));
    }
    Cmd_Add->setEnabled(loaded);
    // Save stays enabled when the count changed even if it is now 0, so that removing the last
    // animation can still be written.
    Cmd_SaveAnimations->setEnabled(loaded && (state.Count > 0 || state.CountChanged));
    Frame_Palette->UpdateColors();

    SelectedTileNr = snapshot.Tile.SelectedTileNr;
    if (SelectedAnim())
        UpdateActTilePos();
    RedrawSelectedTile();
    // Checking the box reloads the tile, so the snapshot's buffer and bitmap are put back only
    // after this line, or the reload would overwrite them.
    if (snapshot.Tile.Editing && Chk_Edit->isEnabled())
        Chk_Edit->setChecked(true); // runs Chk_EditChange, which reloads the tile
    // The working copy as it was, painted strokes and all.
    TileEditBuffer = snapshot.Tile.Buffer;
    // The bitmap is deep-copied so that painting afterwards cannot alter the image held in the
    // history.
    TileEditBitmap = snapshot.Tile.Bitmap.copy();
    if (Chk_Edit->isChecked())
        ShowTileEditBitmap();
    UpdateEditState();
}

void TSorrelMainForm::UpdateEditState()
{
    // This can be called before CreateMenus has made the actions, and then it does nothing.
    if (!Act_Undo)
        return;
    UpdateWindowTitle();
    setWindowModified(HasUnsavedEdits(state));
    // An open paint stroke counts as undoable. Redo is kept off while a stroke is open, because
    // both Undo and Redo first record that stroke as a new step.
    const bool undo = document.History().CanUndo() || strokeBefore;
    const bool redo = document.History().CanRedo() && !strokeBefore;
    Act_Undo->setEnabled(undo);
    Act_Redo->setEnabled(redo);
    // The Undo caption names the open stroke first, then the newest history step.
    const QString undoName = strokeBefore ? QStringLiteral("Paint")
        : undo                            ? document.History().UndoStep().Name
                                          : QString();
    Act_Undo->setText(
        undo ? QLatin1String(UndoCaption) + QLatin1Char(' ') + undoName : QLatin1String(UndoCaption));
    Act_Redo->setText(redo
            ? QLatin1String(RedoCaption) + QLatin1Char(' ') + document.History().RedoStep().Name
            : QLatin1String(RedoCaption));
}

bool TSorrelMainForm::ConfirmDiscardingEdits()
{
    // Without an open ROM or unsaved edits there is nothing to lose, so no question is asked.
    if (!rom.Opened || !HasUnsavedEdits(state))
        return true;
    switch (AskAboutUnsavedEdits(this, QString::fromLatin1(UnsavedEditsQuestion).arg(state.Tileset.Number))) {
    case TUnsavedAnswer::Save: {
        bool saved = false;
        // saved stays false if saving fails or throws inside the guard. The caller then keeps the
        // edits and does not go on.
        RunGuarded(this, [this, &saved] { saved = SaveAnimations(); });
        UpdateEditState();
        return saved;
    }
    case TUnsavedAnswer::Discard:
        return true;
    case TUnsavedAnswer::Cancel:
        // Cancel falls through to false, just as a failed save does.
        break;
    }
    return false;
}

void TSorrelMainForm::closeEvent(QCloseEvent* event)
{
    // Closing the window goes through the same question, and the close is ignored unless the edits
    // were saved or discarded.
    if (ConfirmDiscardingEdits())
        event->accept();
    else
        event->ignore();
}
