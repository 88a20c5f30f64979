// SPDX-License-Identifier: GPL-2.0-or-later
#include "TimingMeasure.h"

#include "RoutineRule.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace {
// Routine copy destinations are built as this base plus StartTile times 32 bytes a tile, so they
// can be compared with the recorded game copies' Destination; (place - base) / 32 turns a place
// back into a tile number for the notes.
constexpr quint32 MeasuredVram = 0x06000000;
constexpr quint32 MeasuredTileBytes = 32;
} // namespace

// Builds one frame of the routine's queue. RoutineRuns is asked for the single counter value t,
// over only as many headers as both lists have. Palette headers are skipped, so only tile copies
// are compared. Each run becomes one copy from the header's frame pointer to its tile place,
// TileAmount tiles long.
std::vector<TEmulatedCopy> RoutineCopies(
    const TAnimHeaderArray& headers, const QList<QList<quint32>>& frames, quint32 t, bool extended)
{
    std::vector<TEmulatedCopy> copies;
    for (const TRoutineRun& run :
        RoutineRuns(headers, std::min(headers.size(), frames.size()), t, t, extended)) {
        const TAnimHeader& h = headers[run.Header];
        if (h.Has(AnimFlag::isPalette))
            continue;
        const QList<quint32>& list = frames[run.Header];
        // A run index past the header's frame list gives source 0 instead of reading out of range.
        copies.push_back({ run.Index < quint32(list.size()) ? list[qsizetype(run.Index)] : 0,
            MeasuredVram + quint32(h.StartTile) * MeasuredTileBytes, quint32(h.TileAmount) * MeasuredTileBytes });
    }
    return copies;
}

namespace {
// How often a place gets another picture than it shows.
struct TPictureChanges {
    // Counts the first copy as a change even with no picture before it. Sources A, A, B, A give 3
    // changes.
    qint64 Changes = 0;
    quint32 Last = 0;
    bool Any = false;
    void Copy(quint32 source)
    {
        if (!Any || source != Last)
            ++Changes;
        Any = true;
        Last = source;
    }
};

// Singular only for exactly 1, so 0 reads "0 new pictures".
QString Pictures(qint64 changes)
{
    return changes == 1 ? QStringLiteral("1 new picture") : QStringLiteral("%1 new pictures").arg(changes);
}

// "tile 608", "tiles 608 and 612", "tiles 608 to 668 (16 places)".
QString TilesText(const QList<quint32>& tiles)
{
    // The caller passes only non-empty lists. They are in ascending tile order, because they come
    // from an ordered map. The place count is the list size, not the span: tiles 608, 612 and 668
    // read "tiles 608 to 668 (3 places)".
    if (tiles.size() == 1)
        return QStringLiteral("tile %1").arg(tiles.front());
    if (tiles.size() == 2)
        return QStringLiteral("tiles %1 and %2").arg(tiles.front()).arg(tiles.back());
    return QStringLiteral("tiles %1 to %2 (%3 places)").arg(tiles.front()).arg(tiles.back()).arg(tiles.size());
}

// What the game does at the place and what the routine will do, as measured.
QString MeasuredEffect(const TPictureChanges& game, const TPictureChanges& routine, qint64 period)
{
    // A game count of 0 means the game never copied to this place within the period, yet the place
    // differed, so only the routine copies there.
    if (game.Changes == 0)
        return QStringLiteral("In the game it keeps its picture; the routine changes it (%1 in %2 frames).")
            .arg(Pictures(routine.Changes))
            .arg(period);
    const QString both = QStringLiteral("In the game it gets %1 in %2 frames, from the routine %3")
                             .arg(Pictures(game.Changes))
                             .arg(period)
                             .arg(Pictures(routine.Changes));
    // Equal counts can still differ frame by frame, hence the wording.
    if (game.Changes == routine.Changes)
        return both + QStringLiteral(": as often, but not on the same frames or not the same pictures.");
    return both + (routine.Changes > game.Changes ? QStringLiteral(": faster.") : QStringLiteral(": slower."));
}
} // namespace

// Steps both sides frame by frame. It tallies per place the frames where they disagree and how
// often each side changes picture. It then writes one note per differing header place, one for
// places past the named ones, and one for places no header covers.
QList<TTimingNote> MeasuredNotes(const TTilesetSchedule& schedule, const TAnimHeaderArray& headers,
    const QList<QList<quint32>>& frames, TRoutineModel routine, const QString& cause, TMeasureBudget* budget)
{
    QList<TTimingNote> notes;
    // An unrecorded or empty schedule yields no notes, so CombineTimingNotes keeps nothing
    // measured for it.
    if (!schedule.Recorded || schedule.Frames.isEmpty())
        return notes;
    const qint64 gameLength = schedule.Frames.size();
    // A routine length of 0 is taken as 1, so that neither the lcm nor the modulus below divides
    // by zero.
    const qint64 length = std::max<qint64>(routine.Length, 1);
    // For example, a game cycle of 24 frames and a routine length of 256 give lcm 768. Any lcm
    // past MaxMeasuredFrames is cut to that bound.
    const qint64 period = std::min<qint64>(std::lcm(gameLength, length), MaxMeasuredFrames);
    // The check comes before anything is deducted. A tileset too long for what is left costs
    // nothing, so a later, shorter tileset may still be measured. The frames reported assume the
    // budget started at MeasuredFramesPerCommand.
    if (budget && period > budget->FramesLeft) {
        TTimingNote note;
        note.Tileset = schedule.Tileset;
        note.Reason = (cause.isEmpty() ? QString() : cause + QLatin1Char(' '))
            + QStringLiteral("Its copies were not measured against the game's own code: the command had "
                             "measured %1 frames of other tilesets.")
                  .arg(MeasuredFramesPerCommand - budget->FramesLeft);
        note.Effect = QStringLiteral("It can run differently from the game.");
        return { note };
    }
    if (budget)
        budget->FramesLeft -= period;
    // Per place (destination): the header that copies there, the frames it
    // differs in, and how often each side gives it a new picture.
    std::map<quint32, qint64> differing;
    std::set<quint32> otherPlaces; // differing places past the first MaxNotedPlaces
    std::map<quint32, TPictureChanges> gameChanges, routineChanges;
    std::map<quint32, qint32> headerAt;
    // Maps each header's destination to its index. emplace keeps the first header when two share a
    // StartTile.
    for (qsizetype i = 0; i < headers.size(); ++i)
        headerAt.emplace(MeasuredVram + quint32(headers[i].StartTile) * MeasuredTileBytes, qint32(i));
    // Frames run from 1 to period. The game side starts one past its start-up value, the routine
    // one past 0. With Start 5 and gameLength 8, frame 1 pairs Frames[6] with routine counter 1.
    for (qint64 n = 1; n <= period; ++n) {
        const auto& game = schedule.Frames[qsizetype((schedule.Start + n) % gameLength)];
        const auto mine = RoutineCopies(headers, frames, quint32(n % length), routine.Extended);
        // Holds one game and one routine copy per destination. If a side copies a place twice in
        // one frame, only its last copy is compared, though every copy is counted in the change
        // tallies.
        std::map<quint32, std::pair<const TEmulatedCopy*, const TEmulatedCopy*>> byPlace;
        // Pictures are counted only where a note can name them, so hostile code
        // with a new place each frame keeps the maps as small as the notes.
        const auto counted = [&](quint32 place) {
            return headerAt.contains(place) || differing.contains(place)
                || differing.size() < size_t(MaxNotedPlaces);
        };
        for (const auto& c : game) {
            byPlace[c.Destination].first = &c;
            if (counted(c.Destination))
                gameChanges[c.Destination].Copy(c.Source);
        }
        for (const auto& c : mine) {
            byPlace[c.Destination].second = &c;
            if (counted(c.Destination))
                routineChanges[c.Destination].Copy(c.Source);
        }
        for (const auto& [place, pair] : byPlace) {
            // A place copied by only one side counts as differing.
            const bool same = pair.first && pair.second && *pair.first == *pair.second;
            if (same)
                continue;
            // The first MaxNotedPlaces differing places get frame counts. Later ones are only
            // collected, up to MaxNotedPlaces more, which is why the note can say "at least".
            if (differing.size() < size_t(MaxNotedPlaces) || differing.contains(place))
                ++differing[place];
            else if (otherPlaces.size() < size_t(MaxNotedPlaces))
                otherPlaces.insert(place); // counted up to MaxNotedPlaces, "at least" from there
        }
    }
    // This note names no animation, so CombineTimingNotes always passes it on as it is.
    if (!otherPlaces.empty()) {
        TTimingNote note;
        note.Tileset = schedule.Tileset;
        note.Reason = (cause.isEmpty() ? QString() : cause + QLatin1Char(' '))
            + QStringLiteral(
                "Run against the game's own code for %1 frames (one common cycle), its copies to "
                "%2 places besides the %3 named differ too.")
                  .arg(period)
                  .arg(otherPlaces.size() >= size_t(MaxNotedPlaces)
                          ? QStringLiteral("at least %1").arg(otherPlaces.size())
                          : QString::number(otherPlaces.size()))
                  .arg(MaxNotedPlaces);
        note.Effect = QStringLiteral("It runs differently from the game.");
        note.MeasuredFrames = period;
        notes << note;
    }
    // The places no header copies to are one note: the game animates what the routine leaves still.
    QList<quint32> unheaded;
    qint64 unheadedFrames = 0, fewest = -1, most = 0;
    // Places with no header are gathered rather than noted one by one. fewest starts at -1 to mean
    // "none seen yet".
    for (const auto& [place, frameCount] : differing) {
        const auto h = headerAt.find(place);
        if (h == headerAt.end()) {
            unheaded << (place - MeasuredVram) / MeasuredTileBytes;
            unheadedFrames = std::max(unheadedFrames, frameCount);
            const qint64 changes = gameChanges[place].Changes;
            fewest = fewest < 0 ? changes : std::min(fewest, changes);
            most = std::max(most, changes);
            continue;
        }
        TTimingNote note;
        note.Tileset = schedule.Tileset;
        // A single header index here is what CombineTimingNotes matches against an explanation's
        // animations.
        note.Animations << h->second;
        note.Reason = (cause.isEmpty() ? QString() : cause + QLatin1Char(' '))
            + QStringLiteral(
                "Run against the game's own code for %1 frames (one common cycle), its copies to tile %2 "
                "differ in %3 of them.")
                  .arg(period)
                  .arg((place - MeasuredVram) / MeasuredTileBytes)
                  .arg(frameCount);
        note.Effect = MeasuredEffect(gameChanges[place], routineChanges[place], period);
        note.DifferingFrames = frameCount;
        note.MeasuredFrames = period;
        notes << note;
    }
    if (!unheaded.isEmpty()) {
        TTimingNote note;
        note.Tileset = schedule.Tileset;
        note.Reason = (cause.isEmpty() ? QString() : cause + QLatin1Char(' '))
            + QStringLiteral("Run against the game's own code for %1 frames (one common cycle), the game copies "
                             "to %2 that no header of the routine copies to.")
                  .arg(period)
                  .arg(TilesText(unheaded));
        // With game counts from 2 to 4 over the places, the count part reads "2 to 4 new
        // pictures". When every place has the same count, it gives that one count.
        note.Effect = QStringLiteral("In the game %1 %2 in %3 frames; the routine leaves %4 as %5 %6.")
                          .arg(unheaded.size() == 1 ? QStringLiteral("it gets") : QStringLiteral("each gets"))
                          .arg(fewest == most ? Pictures(most) : QStringLiteral("%1 to %2").arg(fewest).arg(Pictures(most)))
                          .arg(period)
                          .arg(unheaded.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                          .arg(unheaded.size() == 1 ? QStringLiteral("it") : QStringLiteral("they"))
                          .arg(unheaded.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
        note.DifferingFrames = unheadedFrames;
        note.MeasuredFrames = period;
        notes << note;
    }
    return notes;
}

namespace {
// "Run against the game's own code for 256 frames (one common cycle), its
// copies differ in 32 of them." for the measured animations of one explanation.
QString MeasuredSentence(const QList<const TTimingNote*>& found)
{
    // The caller passes only non-empty lists. The period is taken from the first note, and all
    // notes of one tileset share it.
    const qint64 period = found.front()->MeasuredFrames;
    const bool same = std::all_of(found.begin(), found.end(),
        [&](const TTimingNote* n) { return n->DifferingFrames == found.front()->DifferingFrames; });
    QString which;
    if (found.size() == 1)
        which = QStringLiteral("its copies differ in %1 of them").arg(found.front()->DifferingFrames);
    else if (same)
        which = QStringLiteral("the copies of each differ in %1 of them").arg(found.front()->DifferingFrames);
    else {
        QStringList counts;
        for (const TTimingNote* n : found)
            counts << QStringLiteral("%1 (anim %2)").arg(n->DifferingFrames).arg(n->Animations.front());
        // Counts are listed per animation only when they are not all equal.
        which = QStringLiteral("the copies differ in %1 of them").arg(counts.join(QStringLiteral(", ")));
    }
    return QStringLiteral("Run against the game's own code for %1 frames (one common cycle), %2.")
        .arg(period)
        .arg(which);
}
} // namespace

// Explanations of measured tilesets are replaced by the measured counts of their animations.
// Measured notes not absorbed that way are appended after all explanations.
QList<TTimingNote> CombineTimingNotes(const QList<TTimingNote>& explained, const QList<TTimingNote>& measured,
    const QList<qint32>& measuredTilesets)
{
    QList<TTimingNote> combined;
    QSet<QPair<qint32, qint32>> named;
    // Taken by value, so its Animations and Reason can be rewritten before it is added.
    for (TTimingNote note : explained) {
        if (!measuredTilesets.contains(note.Tileset)) {
            combined << note;
            continue;
        }
        QList<const TTimingNote*> found;
        QList<qint32> differing;
        for (qint32 a : note.Animations)
            for (const TTimingNote& m : measured)
                if (m.Tileset == note.Tileset && m.Animations == QList<qint32> { a }) {
                    found << &m;
                    differing << a;
                    // Recorded so that the loop below does not add the same measured note a second
                    // time.
                    named.insert({ note.Tileset, a });
                }
        if (found.isEmpty())
            continue; // the measurement found the game's copies in every frame
        // The explanation keeps only the animations the measurement confirmed, in the
        // explanation's order.
        note.Animations = differing;
        note.Reason += QLatin1Char(' ') + MeasuredSentence(found);
        combined << note;
    }
    for (const TTimingNote& m : measured)
        if (m.Animations.size() != 1 || !named.contains({ m.Tileset, m.Animations.front() }))
            combined << m;
    return combined;
}
