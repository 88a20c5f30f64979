// SPDX-License-Identifier: GPL-2.0-or-later
#include "HeaderEditing.h"

#include <map>

bool IsMaskStepCount(int steps)
{
    return steps == 2 || steps == 4 || steps == 8 || steps == 16 || steps == 32;
}

bool StepCountDiffers(const TAnimHeader& h, int steps)
{
    const bool mask = IsMaskStepCount(steps);
    // A header whose isModular flag disagrees with the count's kind differs whatever Steps holds:
    // 4 steps on a modular header must be stored as the mask 3, not 4.
    if (h.Has(AnimFlag::isModular) == mask)
        return true;
    // With the kinds agreeing, mask counts compare as steps - 1 (8 steps stored as 7) and modular
    // counts as they are (6 stored as 6).
    return h.Steps != (mask ? steps - 1 : steps);
}

void SetStepCount(TAnimHeader& h, TAnimData& d, int steps)
{
    d.StepsChanged = true;
    const qsizetype oldCount = d.Frames.size();
    // Shrinking drops the later frames and pointers. Growing gives new pointers 0, and the loop
    // from oldCount fills the new frame slots, which resize leaves null, with zeroed frames of
    // FrameSize bytes.
    d.FramePtrs.resize(steps, 0);
    d.Frames.resize(steps);
    for (qsizetype j = oldCount; j < steps; ++j)
        d.Frames[j] = std::make_shared<QByteArray>(d.FrameSize, '\0');
    // Only Steps is written here, e.g. 16 as 15 and 6 as 6; the isModular flag is left as it is.
    h.Steps = quint16(IsMaskStepCount(steps) ? steps - 1 : steps);
}

void SetTileAmount(TAnimHeader& h, TAnimData& d, int tileAmount)
{
    d.SizeChanged = true;
    d.FrameSize = tileAmount * 32;
    // Steps that showed one frame keep showing one frame.
    std::map<const QByteArray*, TFrame> resized;
    // The map is keyed by each frame's old pointer, so steps that shared one frame get one shared
    // copy (A, A, B becomes A', A', B'). A null frame starts from an empty array and ends as
    // FrameSize zeros.
    for (TFrame& frame : d.Frames) {
        TFrame& copy = resized[frame.get()];
        if (!copy) {
            copy = std::make_shared<QByteArray>(frame ? *frame : QByteArray());
            copy->resize(d.FrameSize, '\0');
        }
        frame = copy;
    }
    h.TileAmount = quint16(tileAmount);
}

namespace {
// Width w arranges tileAmount tiles when it divides them and both sides fit 8 bits.
bool Arranges(int w, int tileAmount)
{
    // Both sides fit 8 bits because TAnimSize holds width and height as quint8.
    return w >= 1 && w <= 255 && tileAmount % w == 0 && tileAmount / w <= 255;
}
} // namespace

TAnimSize NarrowerShape(const TAnimData& d, int tileAmount)
{
    // Counting down from Width - 1 finds the widest narrower shape: width 4 and 12 tiles give 3 by
    // 4.
    for (int w = d.Width - 1; w >= 1; --w)
        if (Arranges(w, tileAmount))
            return { quint8(w), quint8(tileAmount / w) };
    return { d.Width, d.Height };
}

TAnimSize WiderShape(const TAnimData& d, int tileAmount)
{
    // Counting up finds the narrowest wider shape, stopping at the tile count or 255, whichever is
    // lower.
    for (int w = d.Width + 1; w <= std::min(tileAmount, 255); ++w)
        if (Arranges(w, tileAmount))
            return { quint8(w), quint8(tileAmount / w) };
    return { d.Width, d.Height };
}

int ModuloDivisorOf(const TAnimHeader& h)
{
    // Speed comes from the ROM: bounded before it shifts.
    return h.Has(AnimFlag::hasModuloPhase) ? h.SpeedMask : (h.Speed >= 8 ? 255 : 1 << h.Speed);
}

void ApplyExactTiming(
    TAnimHeader& h, int speed, const std::optional<TExactTimingEntry>& entry, TTilesetAnimData& state)
{
    // A shown row decides the phase; without one the header keeps its own flag.
    const bool modulo = entry ? entry->ModuloPhase : h.Has(AnimFlag::hasModuloPhase);
    if (!modulo) {
        h.Speed = quint8(speed);
        // The mask is 2^speed - 1, e.g. speed 3 gives 7.
        h.SpeedMask = quint8((1 << h.Speed) - 1);
    } else if (entry && (!h.Has(AnimFlag::hasModuloPhase) || entry->ModuloDivisor != h.SpeedMask)) {
        h.SpeedMask = quint8(entry->ModuloDivisor);
    }
    h.Set(AnimFlag::hasModuloPhase, modulo);
    if (!entry)
        return;
    // Only secondary tileset headers take the row's choice; a primary header keeps its flag as it
    // is.
    if (state.Tileset.Header.Secondary != 0)
        h.Set(AnimFlag::usesPrimaryTimer, entry->UsesPrimaryTimer);
    if (entry->CounterLength != state.CounterLength) {
        state.CounterLength = quint16(entry->CounterLength);
        state.CounterLengthChanged = true;
    }
}

bool CounterLengthAccepted(int entered, int loaded)
{
    // Entering 0 is refused unless the loaded length was 0 too: entered 0 with loaded 256 gives
    // false.
    return entered != 0 || entered == loaded;
}
