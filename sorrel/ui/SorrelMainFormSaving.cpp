// Adding, removing and saving animations, and installing the table-driven routine.
#include "SorrelMainForm.h"

#include "CommandGuard.h"
#include "anim/AnimModel.h"
#include "anim/AnimSaving.h"
#include "anim/RoutineInstall.h"
#include "rom/Messages.h"

#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <stdexcept>

void TSorrelMainForm::ConnectSaving()
{
    connect(Cmd_Add, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_AddClick); });
    connect(Cmd_Remove, &QPushButton::clicked, this, [this] { Guarded(&TSorrelMainForm::Cmd_RemoveClick); });
    connect(Cmd_SaveAnimations, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_SaveAnimationsClick); });
    connect(Cmd_InsertRoutine, &QPushButton::clicked, this,
        [this] { Guarded(&TSorrelMainForm::Cmd_InsertRoutineClick); });
}

IFreeOffsetAsker& TSorrelMainForm::FreeOffsetAsker() const
{
    if (!freeOffsetAsker)
        throw std::logic_error("The main window has no free space dialog.");
    return *freeOffsetAsker;
}

void TSorrelMainForm::SelectAnimation(int n)
{
    {
        const QSignalBlocker block(Spin_AnimationNumber);
        Spin_AnimationNumber->setValue(n);
    }
    Spin_AnimationNumberChange(Spin_AnimationNumber);
}

void TSorrelMainForm::Cmd_AddClick()
{
    if (!AddAnimation(state)) {
        ShowError(QStringLiteral("A tileset can have at most %1 animations.").arg(MaxAnimations));
        return;
    }
    SetAmountOfAnimations(state.Count);
    SelectAnimation(state.Count - 1);
}

void TSorrelMainForm::Cmd_RemoveClick()
{
    const int n = Spin_AnimationNumber->value();
    if (!RemoveAnimation(state, n))
        return;
    SetAmountOfAnimations(state.Count);
    if (state.Count > 0) // else the window is in its state for no animations
        SelectAnimation(n < state.Count ? n : state.Count - 1);
    // Even without animations left, the removal itself waits to be saved.
    Cmd_SaveAnimations->setEnabled(true);
}

void TSorrelMainForm::Cmd_SaveAnimationsClick()
{
    TAnimSaving(rom, configuration, FreeOffsetAsker()).SaveAnimations(state);
}

void TSorrelMainForm::Cmd_InsertRoutineClick()
{
    const TInsertRoutineResult result
        = TRoutineInstallation(rom, configuration, FreeOffsetAsker()).InsertRoutineCommand(state);
    // After a refusal or a cancel the game still runs its own routines: there is nothing to load yet.
    if (result != TInsertRoutineResult::Installed)
        return;
    Cmd_LoadAnimations->setEnabled(true);
    Cmd_InsertRoutine->setEnabled(false);
}
