// SPDX-License-Identifier: GPL-2.0-or-later
// Adding, removing and saving animations, and installing the table-driven routine.
#include "SorrelMainForm.h"

#include "CommandGuard.h"
#include "WriteSummary.h"
#include "anim/AnimModel.h"
#include "anim/AnimSaving.h"
#include "anim/ConvertedAnimations.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetRepair.h"
#include "rom/Messages.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <stdexcept>

void TSorrelMainForm::ConnectSaving()
{
    // Each button's handler runs through Guarded.
    connect(Cmd_Add, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_AddClick); });
    connect(Cmd_Remove, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_RemoveClick); });
    connect(Cmd_SaveAnimations, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_SaveAnimationsClick); });
    connect(Cmd_InsertRoutine, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_InsertRoutineClick); });
}

IFreeOffsetAsker& TSorrelMainForm::FreeOffsetAsker() const
{
    // This throws when no free space dialog has been set.
    if (!freeOffsetAsker)
        throw std::logic_error("The main window has no free space dialog.");
    return *freeOffsetAsker;
}

void TSorrelMainForm::SelectAnimation(int n)
{
    {
        // The value is set with the spin box's signals blocked and the handler is then called
        // directly, so it runs exactly once, even when the value did not change.
        const QSignalBlocker block(Spin_AnimationNumber);
        Spin_AnimationNumber->setValue(n);
    }
    Spin_AnimationNumberChange(Spin_AnimationNumber);
}

void TSorrelMainForm::Cmd_AddClick()
{
    const bool added = RunEditStep(QStringLiteral("Add"), [this] {
        // AddAnimation fails only as the message says, at the MaxAnimations limit.
        if (!AddAnimation(state)) {
            ShowError(QStringLiteral("A tileset can have at most %1 animations.").arg(MaxAnimations));
            return false;
        }
        SetAmountOfAnimations(state.Count);
        SelectAnimation(state.Count - 1);
        return true;
    });
    if (added)
        ShowStatus(QStringLiteral("Animation %1 added to tileset %2; not saved to the ROM yet")
                       .arg(state.Count - 1)
                       .arg(state.Tileset.Number));
}

void TSorrelMainForm::Cmd_RemoveClick()
{
    // n is read before the step. After the removal the same index shows the next animation, or the
    // new last one: removing 4 of 5 selects 3.
    const int n = Spin_AnimationNumber->value();
    const bool removed = RunEditStep(QStringLiteral("Remove"), [this, n] {
        if (!RemoveAnimation(state, n))
            return false;
        SetAmountOfAnimations(state.Count);
        if (state.Count > 0) // else the window is in its state for no animations
            SelectAnimation(n < state.Count ? n : state.Count - 1);
        // Even without animations left, the removal itself waits to be saved.
        Cmd_SaveAnimations->setEnabled(true);
        return true;
    });
    if (removed)
        ShowStatus(QStringLiteral("Animation %1 removed from tileset %2; not saved to the ROM yet")
                       .arg(n)
                       .arg(state.Tileset.Number));
}

void TSorrelMainForm::Cmd_SaveAnimationsClick()
{
    // The result of SaveAnimations is not used by the button.
    SaveAnimations();
}

bool TSorrelMainForm::RefuseReadOnlyEdit() const
{
    // When the animations are read-only, this informs the user and returns true. The message
    // depends on whether Insert Routine is still enabled.
    if (!animationsReadOnly)
        return false;
    ShowInfo(Cmd_InsertRoutine->isEnabled()
            ? QString::fromLatin1(ReadOnlyBeforeInsertMessage)
            : QStringLiteral("These animations were read from the game's own code before Insert Routine. Load "
                             "Animations again to edit the installed tables."));
    return true;
}

bool TSorrelMainForm::SaveAnimations()
{
    if (RefuseReadOnlyEdit())
        return false;
    // Refused stays if the lambda never sets result, so no status is shown and false is returned.
    TSaveResult result = TSaveResult::Refused;
    // The number is taken before the command, so the status names the tileset that was saved.
    const int tileset = state.Tileset.Number;
    const bool saved = RunWritingCommand(QStringLiteral("Save Animations"), [this, &result] {
        // Saved maps to Done, Aborted to Cancelled, and NothingToSave or Refused to NothingDone.
        result = TAnimSaving(rom, configuration, FreeOffsetAsker()).SaveAnimations(state);
        switch (result) {
        case TSaveResult::Saved:
            return TCommandEnd::Done;
        case TSaveResult::Aborted:
            return TCommandEnd::Cancelled;
        case TSaveResult::NothingToSave:
        case TSaveResult::Refused:
            break;
        }
        return TCommandEnd::NothingDone;
    });
    if (saved)
        ShowStatus(QStringLiteral("Saved tileset %1: %2, %3")
                       .arg(tileset)
                       .arg(CountOf(state.Count, "animation", "animations"), WrittenPlaces()));
    else if (result == TSaveResult::NothingToSave)
        ShowStatus(QStringLiteral("Nothing to save: tileset %1 has no changes").arg(tileset));
    else if (result == TSaveResult::Aborted)
        ShowStatus(QStringLiteral("Save Animations cancelled: nothing was written"));
    // A tileset with nothing to save counts as success, the same as one that was saved.
    return result == TSaveResult::Saved || result == TSaveResult::NothingToSave;
}

void TSorrelMainForm::Cmd_InsertRoutineClick()
{
    // Table timing is used when no question is set. An empty answer cancels before anything is
    // written.
    TGameTiming timing = TGameTiming::Table;
    if (askGameTiming) {
        const auto chosen = askGameTiming();
        if (!chosen)
            return;
        timing = *chosen;
    }
    // The installation object outlives the command, so ShowTimingNotes can read it afterwards.
    TRoutineInstallation installation(rom, configuration, FreeOffsetAsker());
    const bool installed = RunWritingCommand(QStringLiteral("Insert Routine"), [&] {
        switch (installation.InsertRoutineCommand(state, timing)) {
        case TInsertRoutineResult::Installed:
            return TCommandEnd::Done;
        case TInsertRoutineResult::Aborted:
            return TCommandEnd::Cancelled;
        case TInsertRoutineResult::NotOwnRoutine:
            break;
        }
        return TCommandEnd::NothingDone;
    });
    // After a refusal or a cancel the game still runs its own routines: there is nothing to load yet.
    if (!installed)
        return;
    UpdateRoutineButtons();
    ShowStatus(InstalledStatus());
    ShowTimingNotes(installation);
}

void TSorrelMainForm::OfferTilesetRepair()
{
    // When every tileset is already converted, nothing is shown.
    const QList<TUnconvertedTileset> found = UnconvertedTilesets(rom, configuration);
    if (found.isEmpty())
        return;
    // Conversion is offered only when every tileset found has StartupRoutine; otherwise the user
    // is only told.
    const bool convertible = std::all_of(
        found.cbegin(), found.cend(), [](const TUnconvertedTileset& t) { return t.StartupRoutine; });
    if (!convertible) {
        ShowInfo(UnconvertedText(found));
        return;
    }
    if (!AskYesNo(UnconvertedText(found)
                + (found.size() == 1 ? QStringLiteral(" Convert it now, as Insert Routine converts?")
                                     : QStringLiteral(" Convert them now, as Insert Routine converts?")),
            true))
        return;
    TTilesetRepair repair(rom, configuration, FreeOffsetAsker());
    const bool converted = RunWritingCommand(QString::fromLatin1(TTilesetRepair::SpaceCaption),
        [&] { return repair.Convert(found) ? TCommandEnd::Done : TCommandEnd::Cancelled; });
    if (converted)
        ShowStatus(QStringLiteral("Converted %1").arg(CountOf(found.size(), "tileset", "tilesets")));
}

void TSorrelMainForm::Act_SwitchToExactClick()
{
    const bool switched = RunWritingCommand(QStringLiteral("Switch to Exact Game Timing"), [this] {
        if (!TRoutineInstallation(rom, configuration, FreeOffsetAsker()).SwitchToExact())
            return TCommandEnd::Cancelled;
        // Within the step, so that undo and redo bring the panel's row back with the bytes.
        if (state.Tileset.Number >= 0)
            ReadCounterLength();
        return TCommandEnd::Done;
    });
    // The routine buttons are updated whether or not the switch happened.
    UpdateRoutineButtons();
    if (switched)
        SetAmountOfAnimations(state.Count);
}
