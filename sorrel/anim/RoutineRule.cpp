// SPDX-License-Identifier: GPL-2.0-or-later
#include "RoutineRule.h"

#include <algorithm>
#include <optional>

namespace {
// The header i runs with step counter s at phase p: the palette adjustment,
// the special part, then the index by isModular or the step mask.
std::optional<TRoutineRun> RunHeader(const TAnimHeaderArray& headers, qsizetype count, qsizetype i, quint32 s, quint32 p)
{
    const TAnimHeader& first = headers[i];
    if (first.Has(AnimFlag::isPalette))
        s = (s - p) & 0xFFFF;
    qsizetype used = i;
    if (first.Has(AnimFlag::hasSpezPart) && s > first.SpecialStep) {
        if (i + 1 >= count || !headers[i + 1].Has(AnimFlag::isSpezPart))
            return std::nullopt;
        used = i + 1;
    }
    const TAnimHeader& h = headers[used];
    if (h.Has(AnimFlag::isModular)) {
        if (h.Steps == 0)
            return std::nullopt;
        s %= h.Steps;
    } else {
        s &= h.Steps;
    }
    return TRoutineRun { used, s };
}
} // namespace

std::vector<TRoutineRun> RoutineRuns(
    const TAnimHeaderArray& headers, qsizetype count, quint32 sideTimer, quint32 primaryTimer, bool extended)
{
    std::vector<TRoutineRun> runs;
    count = std::min(count, headers.size());
    for (qsizetype i = 0; i < count; ++i) {
        const TAnimHeader& h = headers[i];
        if (h.Has(AnimFlag::isSpezPart))
            continue;
        const quint32 t = extended && h.Has(AnimFlag::usesPrimaryTimer) ? primaryTimer : sideTimer;
        const bool modulo = extended && h.Has(AnimFlag::hasModuloPhase);
        if (modulo && h.SpeedMask == 0)
            continue; // a divisor of 0 never runs
        const quint32 p = modulo ? t % h.SpeedMask : t & h.SpeedMask;
        const quint32 s = modulo ? t / h.SpeedMask : t >> std::min<int>(h.Speed, 31);
        // The table routine's headers stand in Slot order; the extended
        // routine's phase tests differ in divisor, so it looks at every header.
        if (!extended && h.Slot > p)
            break;
        if (h.Slot != p)
            continue;
        if (const auto run = RunHeader(headers, count, i, s, p))
            runs.push_back(*run);
    }
    return runs;
}
