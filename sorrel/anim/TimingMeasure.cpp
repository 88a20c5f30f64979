#include "TimingMeasure.h"

#include "RoutineRule.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace {
constexpr quint32 VramBase = 0x06000000;
constexpr quint32 TileBytes = 32;
} // namespace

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
        copies.push_back({ run.Index < quint32(list.size()) ? list[qsizetype(run.Index)] : 0,
            VramBase + quint32(h.StartTile) * TileBytes, quint32(h.TileAmount) * TileBytes });
    }
    return copies;
}

QList<TTimingNote> MeasuredNotes(const TTilesetSchedule& schedule, const TAnimHeaderArray& headers,
    const QList<QList<quint32>>& frames, TRoutineModel routine, const QString& cause, TMeasureBudget* budget)
{
    QList<TTimingNote> notes;
    if (!schedule.Recorded || schedule.Frames.isEmpty())
        return notes;
    const qint64 gameLength = schedule.Frames.size();
    const qint64 length = std::max<qint64>(routine.Length, 1);
    const qint64 period = std::min<qint64>(std::lcm(gameLength, length), MaxMeasuredFrames);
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
    // Per place (destination): the header that copies there, and the frames it differs in.
    std::map<quint32, qint64> differing;
    std::set<quint32> otherPlaces; // differing places past the first MaxNotedPlaces
    std::map<quint32, qint32> headerAt;
    for (qsizetype i = 0; i < headers.size(); ++i)
        headerAt.emplace(VramBase + quint32(headers[i].StartTile) * TileBytes, qint32(i));
    for (qint64 n = 1; n <= period; ++n) {
        const auto& game = schedule.Frames[qsizetype((schedule.Start + n) % gameLength)];
        const auto mine = RoutineCopies(headers, frames, quint32(n % length), routine.Extended);
        std::map<quint32, std::pair<const TEmulatedCopy*, const TEmulatedCopy*>> byPlace;
        for (const auto& c : game)
            byPlace[c.Destination].first = &c;
        for (const auto& c : mine)
            byPlace[c.Destination].second = &c;
        for (const auto& [place, pair] : byPlace) {
            const bool same = pair.first && pair.second && *pair.first == *pair.second;
            if (same)
                continue;
            if (differing.size() < size_t(MaxNotedPlaces) || differing.contains(place))
                ++differing[place];
            else if (otherPlaces.size() < size_t(MaxNotedPlaces))
                otherPlaces.insert(place); // counted up to MaxNotedPlaces, "at least" from there
        }
    }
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
    for (const auto& [place, frameCount] : differing) {
        const auto h = headerAt.find(place);
        const qint32 animation = h == headerAt.end() ? -1 : h->second;
        TTimingNote note;
        note.Tileset = schedule.Tileset;
        if (animation >= 0)
            note.Animations << animation;
        note.Reason = (cause.isEmpty() ? QString() : cause + QLatin1Char(' '))
            + QStringLiteral(
                "Run against the game's own code for %1 frames (one common cycle), its copies to tile %2 "
                "differ in %3 of them.")
                  .arg(period)
                  .arg((place - VramBase) / TileBytes)
                  .arg(frameCount);
        note.Effect = animation >= 0 ? QStringLiteral("It runs differently from the game.")
                                     : QStringLiteral("The game animates a place no header copies to.");
        note.DifferingFrames = frameCount;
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
        which = QStringLiteral("the copies differ in %1 of them").arg(counts.join(QStringLiteral(", ")));
    }
    return QStringLiteral("Run against the game's own code for %1 frames (one common cycle), %2.")
        .arg(period)
        .arg(which);
}
} // namespace

QList<TTimingNote> CombineTimingNotes(const QList<TTimingNote>& explained, const QList<TTimingNote>& measured,
    const QList<qint32>& measuredTilesets)
{
    QList<TTimingNote> combined;
    QSet<QPair<qint32, qint32>> named;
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
                    named.insert({ note.Tileset, a });
                }
        if (found.isEmpty())
            continue; // the measurement found the game's copies in every frame
        note.Animations = differing;
        note.Reason += QLatin1Char(' ') + MeasuredSentence(found);
        combined << note;
    }
    for (const TTimingNote& m : measured)
        if (m.Animations.size() != 1 || !named.contains({ m.Tileset, m.Animations.front() }))
            combined << m;
    return combined;
}
