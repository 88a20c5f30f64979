// SPDX-License-Identifier: GPL-2.0-or-later
// The option panel's row for the extended routine: a header's modulo phase
// and primary timer bits, and the counter length of the loaded tileset's side.
#include "CommandGuard.h"
#include "SorrelMainForm.h"
#include "SpinLimits.h"

#include "anim/AnimModel.h"
#include "anim/HeaderEditing.h"
#include "anim/InstalledRoutine.h"
#include "rom/Messages.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

void TSorrelMainForm::ConnectExactTimingRow()
{
    connect(Chk_ModuloPhase, &QCheckBox::toggled, this,
        [this] { Guarded(&TSorrelMainForm::UpdateModuloControls); });
    connect(Spin_ModuloDivisor, &QSpinBox::valueChanged, this,
        [this] { Guarded(&TSorrelMainForm::UpdateModuloControls); });
}

// The loaded tileset's side of the installed extended routine.
void TSorrelMainForm::ReadCounterLength()
{
    const auto exact = FindExactRoutine(rom, configuration);
    state.HasExactRoutine = exact.has_value();
    state.CounterLength = exact ? TilesetCounterLength(*exact, state.Tileset.Header) : 0;
    state.CounterLengthChanged = false;
}

// Only a loaded tileset of a ROM with the extended routine has these fields.
bool TSorrelMainForm::ExactTimingShown() const
{
    return state.HasExactRoutine && state.Tileset.Number >= 0;
}

void TSorrelMainForm::ShowExactTimingRow()
{
    const bool shown = ExactTimingShown();
    ExactTimingArea->setVisible(shown);
    // The window, of fixed size, follows its client area now rather than at the next event loop turn.
    layout()->activate();
    if (!shown)
        return;
    const bool secondary = state.Tileset.Header.Secondary != 0;
    Lbl_CounterLength->setText(
        secondary ? QStringLiteral("Secondary counter:") : QStringLiteral("Primary counter:"));
    Spin_CounterLength->setValue(state.CounterLength);
    const bool any = state.Count > 0;
    Chk_ModuloPhase->setEnabled(any);
    // The primary tileset's headers always read the primary timer.
    Chk_UsesPrimaryTimer->setEnabled(any && secondary);
    Spin_CounterLength->setEnabled(any);
    EnableModuloControls();
}

// The speed goes first, then this row, then the step count and slot, whose limits it sets.
void TSorrelMainForm::FillExactTimingRow(const TAnimHeader& h)
{
    if (!ExactTimingShown())
        return;
    {
        const QSignalBlocker blockCheck(Chk_ModuloPhase);
        const QSignalBlocker blockSpin(Spin_ModuloDivisor);
        Chk_ModuloPhase->setChecked(h.Has(AnimFlag::hasModuloPhase));
        ShowLoadedValue(Spin_ModuloDivisor, ModuloDivisorOf(h));
    }
    Chk_UsesPrimaryTimer->setChecked(h.Has(AnimFlag::usesPrimaryTimer));
    Spin_CounterLength->setValue(state.CounterLength);
    UpdateModuloControls();
}

bool TSorrelMainForm::EnableModuloControls()
{
    const bool modulo = ExactTimingShown() && Chk_ModuloPhase->isChecked();
    const bool any = state.Count > 0;
    Spin_ModuloDivisor->setEnabled(any && modulo);
    SBar_Speed->setEnabled(any && !modulo);
    return modulo;
}

// With a modulo phase the divisor takes the speed's place: the speed bar
// rests, the phase runs below the divisor and the step counter is timer / d.
void TSorrelMainForm::UpdateModuloControls()
{
    const bool modulo = EnableModuloControls();
    if (!modulo) {
        SBar_SpeedChange();
        return;
    }
    const int d = std::max(Spin_ModuloDivisor->value(), 1);
    Lbl_Speed->setText(QString::number(256.0 / d, 'g', 3) + QLatin1Char('x'));
    Timer_Anim->setInterval(32 * d);
    SetEntryLimits(Spin_AnimStep, 1, 0xFFFF);
    SetEntryLimits(Spin_AnimSlot, 0, d - 1);
    UpdateSpeedInFrames();
}

bool TSorrelMainForm::CheckCounterLength() const
{
    if (!ExactTimingShown() || CounterLengthAccepted(Spin_CounterLength->value(), state.CounterLength))
        return true;
    ShowError(QLatin1String(CounterLengthMessage));
    return false;
}

void TSorrelMainForm::ApplyExactTimingRow(TAnimHeader& h)
{
    std::optional<TExactTimingEntry> entry;
    if (ExactTimingShown())
        entry = TExactTimingEntry { Chk_ModuloPhase->isChecked(), Spin_ModuloDivisor->value(),
            Chk_UsesPrimaryTimer->isChecked(), Spin_CounterLength->value() };
    ApplyExactTiming(h, SBar_Speed->value(), entry, state);
}
