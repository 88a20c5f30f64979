// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimHeader.h"
#include "TimingNotes.h"
#include "TimingShape.h"

#include <QList>
#include <QString>

class IFreeOffsetAsker;
struct TMeasureBudget;
struct TScheduleTables;
struct TScheduledTileset;
struct TTilesetSchedule;
class TConfiguration;
class TRom;
struct TTilesetAnimData;

// Which routine Insert Routine writes: the table routine (the default) or the
// extended routine that keeps the games' own timing (docs/EXACT-TIMING.md).
enum class TGameTiming { Table, Exact };

// The extended routine's counter lengths (frames until a counter wraps).
struct TCounterLengths {
    quint16 Primary = 256;
    quint16 Secondary = 256;
    bool operator==(const TCounterLengths&) const = default;
};

// How Insert Routine ended.
enum class TInsertRoutineResult {
    Installed, // the routine, the header tables and every AnimPtr are written
    NotOwnRoutine, // animate_tiles does not hold the game's own routine; nothing written
    Aborted, // the user gave up choosing free space; nothing written
};

// The six bytes at animateTiles + 16 as hexadecimal text (OwnRoutineSignature
// or InstalledRoutineSignature of TableRoutine), with the ROM's read checks.
QString ReadRoutineSignature(TRom& rom, qint32 animateTiles);

// Turns a game with per-tileset animation routines into one driven by header
// tables: converts the game's routines, asks where the new routine goes and
// writes it with the tables. Done once per ROM.
class TRoutineInstallation {
public:
    static constexpr const char* SpaceCaption = "Change Routine";
    static constexpr const char* AlreadyInsertedMessage = "Routine is allready inserted.";
    static constexpr const char* AbortedMessage = "Inserting Routine aborted.";

    TRoutineInstallation(TRom& rom, const TConfiguration& config, IFreeOffsetAsker& asker);

    // The Insert Routine command: checks the signature at animate_tiles + 16
    // (else shows AlreadyInsertedMessage), converts tilesets 0..AnzTilesets
    // into state.Headers and installs them. The conversion borrows the state's
    // loaded-tileset slot, so its Number is -1 afterwards and the next Load
    // Animations reads the tileset again. Raises the ROM image's errors.
    // Only Installed makes Load Animations the next step: after the other
    // results the game still has its own routines.
    TInsertRoutineResult InsertRoutineCommand(
        TTilesetAnimData& state, TGameTiming timing = TGameTiming::Table);

    // After InsertRoutineCommand has converted: what it read about each
    // converted header's timing (in table order, tileset after tileset), and
    // the notes on the animations the routine runs differently from the game.
    const QList<TAnimTimingShape>& TimingShapes() const { return shapes; }
    const QList<TTimingNote>& TimingNotes() const { return notes; }

    // Writes part 1 at animate_tiles, part 2 at the offset the user chooses,
    // the first count headers after it and the AnimPtr of tilesets
    // 0..tilesetCounts.size() - 1, each pointing at its first header (0 when
    // it has none), and disables the game's start-up calls. Everything that
    // can be checked is checked before the first write, so a refused position
    // or an unusable configuration value leaves the ROM as it was. Returns
    // false (after AbortedMessage) when the user gave up choosing the place.
    // With TGameTiming::Exact the extended routine is written instead, with
    // the given counter lengths.
    bool InsertRoutine(const TAnimHeaderArray& headers, qint32 count, const QList<qint32>& tilesetCounts,
        TGameTiming timing = TGameTiming::Table, TCounterLengths lengths = {});

    // A ROM with the table routine gets the extended routine instead: part 1
    // is rewritten and a new part 2 with the given counter lengths goes where
    // the user chooses; the header tables stay where they are. A ROM with the
    // first version of the extended routine is converted the same way and
    // keeps its two side lengths. Shows
    // NotTableRoutineMessage (nothing written) on a ROM without the table
    // routine, AbortedMessage when the user gives up choosing the place.
    static constexpr const char* NotTableRoutineMessage
        = "Exact timing replaces the table routine, and this ROM does not have it.";
    bool SwitchToExact(TCounterLengths lengths = {});

private:
    struct TPlan;
    // The exact tables from each tileset's recorded schedule, installed with
    // the extended routine; state.Headers become the headers as installed.
    bool InsertExact(TTilesetAnimData& state, qint32 count, const QList<qint32>& tilesetCounts);
    QList<qint32> CheckLengthFields(const TScheduleTables& tables) const;
    QList<TTimingNote> ExactNotes(const TTilesetSchedule& schedule, const TScheduledTileset& ts,
        const QList<QList<quint32>>& lists, TMeasureBudget& budget);
    QList<quint32> ReadFrameTable(const TAnimHeader& h) const;
    QList<TTimingNote> MeasuredTableNotes(const QList<TTimingNote>& explained, const TAnimHeaderArray& headers,
        const QList<qint32>& tilesetCounts) const;
    static void CheckCounts(
        const TAnimHeaderArray& headers, qint32 count, const QList<qint32>& tilesetCounts);
    QByteArray ExactPart2(const TPlan& plan, TCounterLengths lengths) const;
    void ReadRoutineEntries(TPlan& plan) const;
    qint32 AskPlace(qint32 neededSpace, const QList<qint32>& tilesetCounts) const;
    TPlan Plan(qint32 part2, qint32 count, const QList<qint32>& tilesetCounts, TGameTiming timing) const;
    quint32 RoutineEntry(qint32 offset, const QString& name) const;
    void CheckWritable(qint32 pos, qint32 size) const;
    void Write(
        const TPlan& plan, const TAnimHeaderArray& headers, qint32 count, const QList<qint32>& tilesetCounts);
    void WriteExact(const TPlan& plan, const TAnimHeaderArray& headers, qint32 count,
        const QList<qint32>& tilesetCounts, TCounterLengths lengths);
    void WriteHeaderBlock(qint32 at, const TAnimHeaderArray& headers, qint32 count);
    void WriteAnimPtrs(const TPlan& plan, const QList<qint32>& tilesetCounts);

    TRom& rom;
    const TConfiguration& config;
    IFreeOffsetAsker& asker;
    QList<TAnimTimingShape> shapes;
    QList<TTimingNote> notes;
};
