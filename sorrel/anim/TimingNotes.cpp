// SPDX-License-Identifier: GPL-2.0-or-later
#include "TimingNotes.h"

#include <QStringList>
#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr quint32 RoutineTimer = 256; // the table-driven routine's timer wraps here
// Converts frames to seconds for CounterLength: 256 frames / 59.7275 ≈ 4.29, which rounds to
// "about every 4 seconds".
constexpr double FramesPerSecond = 59.7275;

struct TReason {
    QString Reason;
    QString Effect;
};

QString Frames(quint32 n)
{
    return n == 1 ? QStringLiteral("every frame") : QStringLiteral("every %1 frames").arg(n);
}

QString Steps(qint32 n)
{
    return n == 1 ? QStringLiteral("1 step") : QStringLiteral("%1 steps").arg(n);
}

// The game takes the phase as a remainder; the routine can only mask.
TReason RemainderPhase(const TAnimHeader& h, quint32 divisor)
{
    TReason r;
    r.Reason = QStringLiteral(
        "The game runs it when timer % %1 = %2; the routine can only test (timer AND %3) = %2.")
                   .arg(divisor)
                   .arg(h.Slot)
                   .arg(h.SpeedMask);
    // The interval is 2 to the power Speed, with the exponent capped at 16 so the shift stays in
    // range.
    const quint32 interval = 1u << std::min<quint8>(h.Speed, 16);
    // If Slot has bits outside SpeedMask, (timer AND mask) can never equal Slot. For example, Slot
    // 3 with SpeedMask 1 leaves bit 2 set.
    if ((h.Slot & ~h.SpeedMask) != 0)
        r.Effect = QStringLiteral("It never changes picture.");
    else if (interval == divisor)
        r.Effect = QStringLiteral("It changes picture on other frames than in the game.");
    else
        r.Effect = QStringLiteral("It changes picture %1 instead of %2: %3 than in the game.")
                       .arg(Frames(interval), Frames(divisor),
                           interval > divisor ? QStringLiteral("slower") : QStringLiteral("faster"));
    return r;
}

TReason Rotation(qint32 places)
{
    return { QStringLiteral(
                 "The game shows each of its %1 places one step behind the one before (a rotation); "
                 "the routine shows the same step on all of them.")
                 .arg(places),
        QStringLiteral("The %1 places change together instead of one after another.").arg(places) };
}

TReason FrameOffset(const TAnimTimingShape& s)
{
    const qint32 k = std::abs(s.FrameOffset);
    // A positive offset reads "ahead" in the reason and "later" in the effect. Its size is the
    // number of steps.
    const QString direction = s.FrameOffset > 0 ? QStringLiteral("ahead") : QStringLiteral("behind");
    if (s.Copy > 0)
        return { QStringLiteral(
                     "The game shows this copy %1 %2 of the first one; the routine shows every copy at "
                     "the same step.")
                     .arg(Steps(k), direction),
            QStringLiteral("This copy shows the same picture as the first one instead of one %1 %2.")
                .arg(Steps(k), direction) };
    return { QStringLiteral("The game shows its pictures %1 %2 of the timer; the routine has no step offset.")
                 .arg(Steps(k), direction),
        QStringLiteral("It shows each picture %1 than in the game.")
            .arg(s.FrameOffset > 0 ? QStringLiteral("later") : QStringLiteral("earlier")) };
}

// The routine's timer wraps at 256: exact only where the animation's cycle
// fits both that and the game's counter length.
bool WrapsDifferently(const TAnimHeader& h, quint32 max, quint32& cycle)
{
    const quint32 divisor = quint32(h.SpeedMask) + 1;
    // No note is made when the game's maximum is unknown (0) or is already 256, when SpeedMask + 1
    // is not a power of two, or when there are no steps. cycle is set only past this test.
    if (max == 0 || max == RoutineTimer || !std::has_single_bit(divisor) || h.StepCount() <= 0)
        return false;
    cycle = divisor * quint32(h.StepCount());
    // SpeedMask 7 with 3 steps gives a cycle of 24. A maximum of 240 divides by it, but 256 % 24 =
    // 16, so the two wrap differently.
    return !(max % cycle == 0 && RoutineTimer % cycle == 0);
}

TReason CounterLength(quint32 max, quint32 cycle)
{
    TReason r;
    r.Reason = QStringLiteral("The game counts this tileset's timer to %1; the routine counts to %2.")
                   .arg(max)
                   .arg(RoutineTimer);
    // If the cycle does not divide 256, the routine's own wrap cuts the sequence. Otherwise only
    // the game's maximum does: cycle 16 with maximum 200 gives "breaks off its sequence every 200
    // frames".
    if (RoutineTimer % cycle != 0)
        r.Effect = QStringLiteral("It jumps to another picture %1 (about every %2 seconds).")
                       .arg(Frames(RoutineTimer))
                       .arg(std::lround(RoutineTimer / FramesPerSecond));
    else
        r.Effect = QStringLiteral("It runs on smoothly where the game breaks off its sequence %1.")
                       .arg(Frames(max));
    return r;
}

// The places one rotating queue routine serves in a tileset: one per phase
// it is called on (a place may get several copies or a special part).
using TRotationPlaces = std::map<std::pair<qint32, quint32>, std::set<quint8>>;

// Keyed by tileset and queue routine. Shapes on the same rotation slot count as one place.
TRotationPlaces RotationPlaces(const QList<TAnimTimingShape>& shapes)
{
    TRotationPlaces places;
    for (const TAnimTimingShape& s : shapes)
        if (s.Rotation)
            places[{ s.Tileset, s.QueueRoutine }].insert(s.RotationSlot);
    return places;
}

QList<TReason> Reasons(const TAnimHeader& h, const TAnimTimingShape& s, const TRotationPlaces& rotationPlaces)
{
    QList<TReason> reasons;
    if (s.PhaseDivisor != 0)
        reasons << RemainderPhase(h, s.PhaseDivisor);
    if (s.Rotation) {
        // The key is always present, because TimingNotes builds these places from the same shapes.
        const qint32 places = qint32(rotationPlaces.at({ s.Tileset, s.QueueRoutine }).size());
        if (places > 1)
            reasons << Rotation(places);
        else if (s.RotationSlot % std::max(h.StepCount(), 1) != 0) {
            TAnimTimingShape lag = s;
            lag.Copy = 0;
            lag.FrameOffset = -qint32(s.RotationSlot);
            reasons << FrameOffset(lag);
        }
    }
    // An offset that is a multiple of the step count lands on the same picture, so it gives no
    // note.
    if (s.FrameOffset != 0 && s.FrameOffset % std::max(h.StepCount(), 1) != 0)
        reasons << FrameOffset(s);
    quint32 cycle = 0;
    // The counter length is checked only when there is no remainder phase and the tileset's
    // counter is not copied from another.
    if (s.PhaseDivisor == 0 && s.Counter.CopiedFrom == 0 && WrapsDifferently(h, s.Counter.Max, cycle))
        reasons << CounterLength(s.Counter.Max, cycle);
    return reasons;
}

} // namespace

QList<TTimingNote> TimingNotes(const TAnimHeaderArray& headers, const QList<TAnimTimingShape>& shapes)
{
    QList<TTimingNote> notes;
    // Headers and shapes pair by index, up to the shorter list.
    const qsizetype n = std::min(headers.size(), shapes.size());
    const TRotationPlaces rotationPlaces = RotationPlaces(shapes);
    for (qsizetype i = 0; i < n; ++i) {
        const TAnimTimingShape& s = shapes[i];
        for (const TReason& r : Reasons(headers[i], s, rotationPlaces)) {
            // One note for the animations of a tileset that differ alike.
            auto same = std::find_if(notes.begin(), notes.end(), [&](const TTimingNote& note) {
                return note.Tileset == s.Tileset && note.Reason == r.Reason && note.Effect == r.Effect;
            });
            // Reasons with identical text in one tileset share a note, and each animation is
            // listed in it once.
            if (same == notes.end())
                notes << TTimingNote { s.Tileset, { s.Animation }, r.Reason, r.Effect };
            else if (!same->Animations.contains(s.Animation))
                same->Animations << s.Animation;
        }
    }
    return notes;
}

QString TimingNoteText(const QList<TTimingNote>& notes, qint32 tileset, qint32 animation)
{
    QStringList parts;
    for (const TTimingNote& note : notes)
        if (note.Tileset == tileset && note.Animations.contains(animation))
            parts << note.Effect + QLatin1Char(' ') + note.Reason;
    return parts.join(QLatin1Char(' '));
}

void TTimingNoteBook::Set(const QList<TTimingNote>& newNotes, const TAnimHeaderArray& headers,
    const QList<TAnimTimingShape>& shapes)
{
    Clear();
    // converted keeps each animation's header as it was when the notes were made, so TextFor can
    // tell when it has since been edited.
    notes = newNotes;
    const qsizetype n = std::min(headers.size(), shapes.size());
    for (qsizetype i = 0; i < n; ++i)
        converted.insert({ shapes[i].Tileset, shapes[i].Animation }, headers[i]);
}

void TTimingNoteBook::Clear()
{
    notes.clear();
    converted.clear();
}

// What decides when and where the animation runs; the frame table may move
// and the count changes with every Add and Remove.
static bool SameTiming(const TAnimHeader& a, const TAnimHeader& b)
{
    // Any change to one of these fields hides the animation's notes.
    return a.Speed == b.Speed && a.SpecialStep == b.SpecialStep && a.SpeedMask == b.SpeedMask
        && a.Slot == b.Slot && a.StartTile == b.StartTile && a.Steps == b.Steps
        && a.TileAmount == b.TileAmount && a.Flags == b.Flags;
}

QString TTimingNoteBook::TextFor(qint32 tileset, qint32 animation, const TAnimHeader& current) const
{
    const auto made = converted.constFind({ tileset, animation });
    // An animation not in the noted set, or one whose timing differs from what was noted, gets no
    // text, since the notes may no longer hold for it.
    if (made == converted.constEnd() || !SameTiming(*made, current))
        return {};
    return TimingNoteText(notes, tileset, animation);
}
