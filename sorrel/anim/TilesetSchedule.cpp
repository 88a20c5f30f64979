// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetSchedule.h"

#include "TilesetHeader.h"

#include "config/Configuration.h"
#include "rom/GbaAddress.h"
#include "rom/Rom.h"

#include <stdexcept>

namespace {
// The driver's literal words after its 0x58 bytes of code: primary counter,
// primary maximum, secondary counter, secondary maximum, primary and
// secondary callback.
constexpr qint32 DriverLiterals = 0x58;
// The game's queue routine lies this far before the driver in every version.
constexpr qint32 QueueRoutineBeforeDriver = 0xB8;
// The value a secondary's start-up routine finds in the primary counter on
// the second run: it tells a copy of that counter from a constant.
constexpr quint16 ProbeCounter = 3;

bool HalfwordInRam(quint32 address)
{
    // The address must be halfword-aligned with both of its bytes in RAM.
    return (address & 1) == 0 && TThumbEmulator::IsRam(address) && TThumbEmulator::IsRam(address + 1);
}
bool WordInRam(quint32 address)
{
    return (address & 3) == 0 && TThumbEmulator::IsRam(address) && TThumbEmulator::IsRam(address + 3);
}
} // namespace

TScheduleRecorder::TScheduleRecorder(TRom& rom, const TConfiguration& config)
    : rom(rom)
    , config(config)
{
    try {
        // The words are read in the order the namespace comment lists them. The primary side gets
        // counter +0, maximum +4 and callback +16; the secondary side gets +8, +12 and +20.
        const qint32 literals = config.animate_tiles + DriverLiterals;
        primary = { rom.ReadWord(literals), rom.ReadWord(literals + 4), rom.ReadWord(literals + 16) };
        secondary = { rom.ReadWord(literals + 8), rom.ReadWord(literals + 12), rom.ReadWord(literals + 20) };
    } catch (const std::exception&) {
        problem = QStringLiteral("The words after the routine at animate_tiles cannot be read.");
        return;
    }
    // All six addresses must be in RAM. Otherwise problem is set, the emulator is never created,
    // and Record returns this problem for every tileset.
    for (const TSide& s : { primary, secondary })
        if (!HalfwordInRam(s.Counter) || !HalfwordInRam(s.Max) || !WordInRam(s.Callback)) {
            problem = QStringLiteral("The routine at animate_tiles does not name its counters in RAM.");
            return;
        }
    const qint32 queue
        = config.AddAnimStack > 0 ? config.AddAnimStack : config.animate_tiles - QueueRoutineBeforeDriver;
    if (queue <= 0 || queue >= rom.FileLength) {
        problem = QStringLiteral("The queue routine AddAnimStack lies outside the ROM.");
        return;
    }
    QByteArray image(rom.FileLength, '\0');
    // The whole ROM image is copied into the emulator.
    rom.ReadBlock(0, image, rom.FileLength, false, true); // the whole image, its first bytes too
    emu = std::make_unique<TThumbEmulator>(image);
    if (!emu->IsOpen()) {
        problem = QStringLiteral("The emulator could not start.");
        return;
    }
    // The queue routine is intercepted at its ROM address. The copies the per-frame routine queues
    // come back in each call's Copies.
    emu->InterceptQueueRoutine(GbaAddress::RomPointerTo(queue));
}

TScheduleRecorder::~TScheduleRecorder() = default;

// The tileset's start-up routine (its header's callback field) as a GBA
// address with the THUMB bit, or 0 when it has none.
quint32 TScheduleRecorder::StartupRoutine(qint32 tileset, bool& isSecondary)
{
    const TTilesetHeader header = ReadTilesetHeader(rom, config.TilesetHeaderAt(tileset));
    isSecondary = header.Secondary != 0;
    const qint32 offset = AnimOffsetOf(header, rom.RomType);
    // An offset of 0 or one outside the file means no routine. Otherwise the ROM address gets the
    // THUMB bit.
    if (offset <= 0 || offset >= rom.FileLength)
        return 0;
    return GbaAddress::RomPointerTo(offset) | 1;
}

// As the game's start-up of one side: its counter, maximum and callback
// cleared, then the tileset's routine called through its address in R0.
bool TScheduleRecorder::Startup(
    qint32 tileset, const TSide& side, quint32 primaryCounter, TTilesetSchedule& out)
{
    bool isSecondary = false;
    const quint32 routine = StartupRoutine(tileset, isSecondary);
    emu->WriteHalfword(side.Counter, 0);
    emu->WriteHalfword(side.Max, 0);
    emu->WriteWord(side.Callback, 0);
    // For the secondary side, the primary counter is first set to the given value, so Record can
    // probe whether the start-up copies it.
    if (&side == &secondary)
        emu->WriteHalfword(primary.Counter, quint16(primaryCounter));
    if (routine == 0)
        return true;
    const TEmulatedCall call
        = emu->Call(routine, routine, 0, ScheduleBounds::InstructionsPerCall, ScheduleBounds::CopiesPerFrame);
    if (!call.Returned) {
        out.Problem = QStringLiteral("Its start-up routine was stopped: ") + call.Problem;
        return false;
    }
    return true;
}

void TScheduleRecorder::ChoosePrimary(qint32 tileset)
{
    if (!problem.isEmpty())
        return;
    TTilesetSchedule ignored;
    try {
        // Runs the chosen primary's start-up so the emulated RAM holds that primary's state while
        // secondaries are recorded. Any failure is ignored.
        Startup(tileset, primary, 0, ignored);
    } catch (const std::exception&) {
    }
}

TTilesetSchedule TScheduleRecorder::Record(qint32 tileset)
{
    TTilesetSchedule out;
    out.Tileset = tileset;
    if (!problem.isEmpty()) {
        out.Problem = problem;
        return out;
    }
    bool isSecondary = false;
    try {
        // A tileset without a routine is recorded with no frames and Length 0.
        if (StartupRoutine(tileset, isSecondary) == 0) {
            out.Recorded = true;
            return out;
        }
    } catch (const std::exception&) {
        out.Problem = QStringLiteral("Its tileset header cannot be read.");
        return out;
    }
    out.Secondary = isSecondary;
    const TSide& side = isSecondary ? secondary : primary;
    quint16 savedPrimary = 0, max = 0, start = 0;
    quint32 callback = 0;
    emu->ReadHalfword(primary.Counter, savedPrimary);
    if (isSecondary) {
        // Run once with another primary counter: a start that follows it is a copy.
        quint16 probed = 0;
        if (!Startup(tileset, side, ProbeCounter, out))
            return out;
        emu->ReadHalfword(side.Counter, probed);
        if (!Startup(tileset, side, 0, out))
            return out;
        emu->ReadHalfword(side.Counter, start);
        out.FollowsPrimaryCounter = probed == ProbeCounter && start == 0;
        if (!out.FollowsPrimaryCounter && probed != start) {
            out.Problem = QStringLiteral(
                "Its start-up routine sets its counter from something other than the primary counter.");
            return out;
        }
        // The primary counter is restored after the probes.
        emu->WriteHalfword(primary.Counter, savedPrimary);
    } else if (!Startup(tileset, side, 0, out)) {
        return out;
    } else {
        emu->ReadHalfword(side.Counter, start);
    }
    emu->ReadHalfword(side.Max, max);
    emu->ReadWord(side.Callback, callback);
    // A maximum of 0 counts as a one-frame cycle for the checks below. With no callback, Length
    // stays the raw maximum, possibly 0.
    out.Length = max == 0 ? 1 : max; // a maximum of 0 keeps the counter at 0
    out.Start = start;
    if (callback == 0) {
        out.Recorded = true;
        out.Length = max;
        return out;
    }
    // The start must be below the cycle length; for example, maximum 8 with start 8 is refused.
    if (start >= out.Length) {
        out.Problem = QStringLiteral("Its start-up routine starts its counter at %1, beyond its maximum %2.")
                          .arg(start)
                          .arg(max);
        return out;
    }
    // framesLeft is shared by every tileset this recorder records. RecordSchedules records
    // primaries before secondaries, so primaries draw on it first.
    if (out.Length > framesLeft) {
        out.Problem
            = QStringLiteral("Its cycle of %1 frames is past what one command runs (%2 frames for all "
                             "tilesets together).")
                  .arg(out.Length)
                  .arg(ScheduleBounds::FramesPerCommand);
        return out;
    }
    framesLeft -= out.Length;
    // During the cycle only reads of the counter are allowed; other reads show up in call.Reads.
    emu->AllowReads(side.Counter, side.Counter + 2);
    out.Frames.reserve(out.Length);
    quint64 instructions = 0, copies = 0;
    for (quint32 t = 0; t < out.Length; ++t) {
        // The counter goes through 0..Length-1, and the callback is called with each value as its
        // argument too.
        emu->WriteHalfword(side.Counter, quint16(t));
        TEmulatedCall call
            = emu->Call(callback, t, 0, ScheduleBounds::InstructionsPerCall, ScheduleBounds::CopiesPerFrame);
        instructions += call.Instructions;
        QString why = call.Problem;
        if (why.isEmpty() && instructions > ScheduleBounds::InstructionsPerTileset)
            why = QStringLiteral("Over its cycle it runs more than %1 instructions.")
                      .arg(ScheduleBounds::InstructionsPerTileset);
        // For a call that returned, writes or other RAM reads override any reason found earlier.
        if (call.Returned && call.Writes != 0)
            why = QStringLiteral("It writes memory itself (palette buffers or its own state), not only "
                                 "through the queue routine.");
        else if (call.Returned && call.Reads != 0)
            why = QStringLiteral("Its copies depend on RAM besides its counter.");
        copies += call.Copies.size();
        if (why.isEmpty() && copies > ScheduleBounds::CopiesPerTileset)
            why = QStringLiteral("Over its cycle it queues more than %1 copies.")
                      .arg(ScheduleBounds::CopiesPerTileset);
        if (!why.isEmpty()) {
            out.Problem = QStringLiteral("Its per-frame routine, given %1: %2").arg(t).arg(why);
            // On failure no partial frames are kept, and reads are closed again.
            out.Frames.clear();
            emu->AllowReads(0, 0);
            return out;
        }
        out.Frames << std::move(call.Copies);
    }
    emu->AllowReads(0, 0);
    // The counter is put back to its start value so later runs begin from the start-up state.
    emu->WriteHalfword(side.Counter, start);
    out.Recorded = true;
    return out;
}

QList<TTilesetSchedule> RecordSchedules(TRom& rom, const TConfiguration& config)
{
    TScheduleRecorder recorder(rom, config);
    const qint32 count = config.TilesetCount();
    // A negative count gives an empty list.
    QList<TTilesetSchedule> schedules(count > 0 ? count : 0);
    QList<bool> secondary(schedules.size(), false);
    for (qint32 t = 0; t < count; ++t) {
        try {
            // An unreadable header stays false, so that tileset is recorded as a primary.
            secondary[t] = ReadTilesetHeader(rom, config.TilesetHeaderAt(t)).Secondary != 0;
        } catch (const std::exception&) {
        }
    }
    qint32 chosen = -1;
    for (qint32 t = 0; t < count; ++t)
        if (!secondary[t]) {
            schedules[t] = recorder.Record(t);
            // The first primary with a nonzero Length is the one whose start-up state the
            // secondaries see.
            if (chosen < 0 && schedules[t].Length != 0)
                chosen = t;
        }
    if (chosen >= 0)
        recorder.ChoosePrimary(chosen);
    for (qint32 t = 0; t < count; ++t)
        if (secondary[t])
            schedules[t] = recorder.Record(t);
    return schedules;
}
