// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameCodeSchedule.h"

#include "RecordedSchedule.h"

#include "anim/TilesetSchedule.h"
#include "config/Configuration.h"
#include "rom/Rom.h"

#include <numeric>

namespace {
// The recorded cycle in frame order: frame n (from 1) sees counter (Start + n) mod Length.
QList<QList<TRecordedCopy>> FramesFromRestart(const TTilesetSchedule& schedule)
{
    QList<QList<TRecordedCopy>> frames;
    const qsizetype length = schedule.Frames.size();
    frames.reserve(length);
    for (qsizetype k = 0; k < length; ++k) {
        QList<TRecordedCopy> copies;
        // For example, with Start 2 and four recorded frames, frames 1 to 4 take recorded entries
        // 3, 0, 1 and 2.
        for (const TEmulatedCopy& c : schedule.Frames.at((schedule.Start + k + 1) % length))
            copies.append({ c.Source, c.Destination, c.Size });
        frames.append(copies);
    }
    return frames;
}

class TSidesSchedule : public ITileCopySource {
public:
    // Sides play in the order they are added. GameCodeSchedule adds the primary before the
    // secondary.
    void Add(std::unique_ptr<TRecordedSchedule> side, TTileCopy::TSide which)
    {
        sides.push_back({ std::move(side), which });
    }
    bool Empty() const { return sides.empty(); }

    // Both counters move before either routine runs, and the primary's copies come first.
    QList<TTileCopy> CopiesAt(qint64 frame) const override
    {
        QList<TTileCopy> copies;
        for (const auto& [schedule, which] : sides)
            for (TTileCopy copy : schedule->CopiesAt(frame)) {
                // Each copy is tagged with the side it came from, so consumers can tell the two
                // tilesets' copies apart.
                copy.Side = which;
                copies.append(copy);
            }
        return copies;
    }

    qint64 CycleLength() const override
    {
        // The combined cycle is the least common multiple of the sides' cycles. For example,
        // cycles of 4 and 6 repeat together every 12 frames, and a cycle of 0 counts as 1.
        qint64 length = 1;
        for (const auto& side : sides)
            length = std::lcm(length, std::max<qint64>(side.first->CycleLength(), 1));
        return length;
    }

private:
    std::vector<std::pair<std::unique_ptr<TRecordedSchedule>, TTileCopy::TSide>> sides;
};
} // namespace

std::shared_ptr<const ITileCopySource> GameCodeSchedule(
    const TConfiguration& config, qint32 primary, qint32 secondary)
{
    TRom& rom = config.Rom();
    TScheduleRecorder recorder(rom, config);
    // If the recorder cannot be set up, there is no schedule at all, and the caller gets null.
    if (!recorder.Problem().isEmpty())
        return nullptr;
    auto schedule = std::make_shared<TSidesSchedule>();
    const auto record = [&](qint32 tileset, TTileCopy::TSide which) {
        // A tileset number of -1 means no side.
        if (tileset < 0)
            return;
        const TTilesetSchedule side = recorder.Record(tileset);
        // A side that could not be recorded, or recorded no frames, is left out and stays still.
        if (!side.Recorded || side.Frames.isEmpty())
            return;
        auto recorded = std::make_unique<TRecordedSchedule>(rom.View(), FramesFromRestart(side));
        // Half a recording would play as if it were the game's.
        if (recorded->Whole())
            schedule->Add(std::move(recorded), which);
    };
    // The primary is chosen before either side is recorded.
    if (primary >= 0)
        recorder.ChoosePrimary(primary);
    record(primary, TTileCopy::TSide::Primary);
    record(secondary, TTileCopy::TSide::Secondary);
    // With neither side usable, null is returned, as when the code cannot be run.
    if (schedule->Empty())
        return nullptr;
    return schedule;
}
