// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "emu/ThumbEmulator.h"

#include <QList>
#include <QString>
#include <memory>

class TConfiguration;
class TRom;

// The bounds a tileset's code runs within while its schedule is learnt.
namespace ScheduleBounds {
constexpr quint64 InstructionsPerCall = 10000;
constexpr quint32 CopiesPerFrame = 32;
constexpr quint32 MaxCounterLength = 65535;
// For a tileset's whole cycle: the games' own use well under 1/100 of it.
constexpr quint64 InstructionsPerTileset = 20'000'000;
// Budgets of one command (Insert Routine, the timing notes, the tileset
// view), whatever a ROM's code does: counter values run for all its tilesets
// together (the games' whole sets run a few thousand) and copies kept per tileset (12 bytes
// each: 0.75 MiB). A tileset past either is not recorded, with the reason.
constexpr quint64 FramesPerCommand = 131072;
constexpr quint64 CopiesPerTileset = 65536;
} // namespace ScheduleBounds

// What a tileset's own animation code does, learnt by running it: the
// counter its start-up routine sets and, for every counter value t the
// per-frame routine can be given, the copies it queues.
struct TTilesetSchedule {
    qint32 Tileset = -1;
    bool Secondary = false;
    bool Recorded = false; // Frames holds the whole cycle
    QString Problem; // why not, when the code has a start-up routine
    quint32 Length = 0; // the counter maximum the start-up routine set (the counter wraps there)
    quint32 Start = 0; // the counter value it set
    bool FollowsPrimaryCounter = false; // it copied the primary counter (a secondary tileset)
    QList<std::vector<TEmulatedCopy>> Frames; // Frames[t]: the copies for counter value t
};

// Runs the game's tileset start-up and per-frame routines on an emulated
// GBA with the ROM read-only. The RAM places of the counters, maxima and
// callbacks are the literal words of the game's per-frame driver
// (animate_tiles + 0x58 ... + 0x6C), the queue routine is the settings'
// AddAnimStack.
class TScheduleRecorder {
public:
    TScheduleRecorder(TRom& rom, const TConfiguration& config);
    ~TScheduleRecorder();

    // Empty when the recorder can run; else why not (then every Record fails with it).
    const QString& Problem() const { return problem; }

    // Runs the primary tileset's start-up routine, so that secondaries that
    // copy its counter or maximum see what they see in the game.
    void ChoosePrimary(qint32 tileset);
    TTilesetSchedule Record(qint32 tileset);

    struct TSide {
        quint32 Counter = 0, Max = 0, Callback = 0;
    };

    // What is left of ScheduleBounds::FramesPerCommand for this recorder.
    quint64 FramesLeft() const { return framesLeft; }

private:
    bool Startup(qint32 tileset, const TSide& side, quint32 primaryCounter, TTilesetSchedule& out);
    quint32 StartupRoutine(qint32 tileset, bool& secondary);

    TRom& rom;
    const TConfiguration& config;
    QString problem;
    std::unique_ptr<TThumbEmulator> emu;
    TSide primary, secondary;
    quint64 framesLeft = ScheduleBounds::FramesPerCommand;
};

// Every tileset 0..AnzTilesets, secondaries under the first primary tileset
// whose start-up routine sets a counter.
QList<TTilesetSchedule> RecordSchedules(TRom& rom, const TConfiguration& config);
