#pragma once

#include "AnimHeader.h"
#include "TimingNotes.h"
#include "TimingShape.h"

#include <QList>
#include <QString>

class IFreeOffsetAsker;
class TConfiguration;
class TRom;
struct TTilesetAnimData;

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
    TInsertRoutineResult InsertRoutineCommand(TTilesetAnimData& state);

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
    bool InsertRoutine(const TAnimHeaderArray& headers, qint32 count, const QList<qint32>& tilesetCounts);

private:
    struct TPlan;
    qint32 AskPlace(qint32 count, const QList<qint32>& tilesetCounts) const;
    TPlan Plan(qint32 part2, qint32 count, const QList<qint32>& tilesetCounts) const;
    quint32 RoutineEntry(qint32 offset, const QString& name) const;
    void CheckWritable(qint32 pos, qint32 size) const;
    void Write(
        const TPlan& plan, const TAnimHeaderArray& headers, qint32 count, const QList<qint32>& tilesetCounts);

    TRom& rom;
    const TConfiguration& config;
    IFreeOffsetAsker& asker;
    QList<TAnimTimingShape> shapes;
    QList<TTimingNote> notes;
};
