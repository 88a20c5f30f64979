// The option panel's row for the extended routine: a header's modulo phase
// and primary timer bits, and the counter length of the loaded tileset's side.
#include "CommandGuard.h"
#include "SorrelMainForm.h"
#include "SpinLimits.h"

#include "anim/AnimModel.h"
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
        // For a mask header the divisor 2^Speed runs the same frames, should the box be checked
        // (Speed comes from the ROM: bounded before it shifts).
        ShowLoadedValue(Spin_ModuloDivisor,
            h.Has(AnimFlag::hasModuloPhase) ? h.SpeedMask : (h.Speed >= 8 ? 255 : 1 << h.Speed));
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

// A length of 0 loaded from the ROM may stay; the user cannot set one.
bool TSorrelMainForm::CheckCounterLength() const
{
    if (!ExactTimingShown() || Spin_CounterLength->value() != 0
        || Spin_CounterLength->value() == state.CounterLength)
        return true;
    ShowError(QLatin1String(CounterLengthMessage));
    return false;
}

// A modulo header keeps its Speed and SpeedMask as loaded unless the divisor changes.
void TSorrelMainForm::ApplyExactTimingRow(TAnimHeader& h)
{
    const bool modulo = ExactTimingShown() ? Chk_ModuloPhase->isChecked() : h.Has(AnimFlag::hasModuloPhase);
    if (!modulo) {
        h.Speed = quint8(SBar_Speed->value());
        h.SpeedMask = quint8((1 << h.Speed) - 1);
    } else if (ExactTimingShown()
        && (!h.Has(AnimFlag::hasModuloPhase) || Spin_ModuloDivisor->value() != h.SpeedMask)) {
        h.SpeedMask = quint8(Spin_ModuloDivisor->value());
    }
    h.Set(AnimFlag::hasModuloPhase, modulo);
    if (!ExactTimingShown())
        return;
    if (state.Tileset.Header.Secondary != 0)
        h.Set(AnimFlag::usesPrimaryTimer, Chk_UsesPrimaryTimer->isChecked());
    if (Spin_CounterLength->value() != state.CounterLength) {
        state.CounterLength = quint16(Spin_CounterLength->value());
        state.CounterLengthChanged = true;
    }
}
