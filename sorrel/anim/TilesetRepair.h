// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimHeader.h"
#include "ScheduleTables.h"
#include "TimingNotes.h"
#include "TimingShape.h"

#include <QList>
#include <QString>

class IFreeOffsetAsker;
class TConfiguration;
class TRom;

// A numbered tileset whose animation field the installed routine reads as a
// header table, though it holds neither 0 nor one: typically a header a map
// editor added after Insert Routine, with the game's start-up routine in it.
struct TUnconvertedTileset {
    qint32 Tileset = -1;
    qint32 Header = 0; // offset of its tileset header
    quint32 Field = 0; // the word in its animation field
    bool StartupRoutine = false; // a THUMB routine's address: it can be converted
    bool operator==(const TUnconvertedTileset&) const = default;
};

// Every such tileset of a ROM with the table or the extended routine (none
// before Insert Routine). A table is an even GBA pointer whose first header
// counts its headers (AnimAmount 1 or more), lying in the file with all of
// them, and points at frames in the ROM.
QList<TUnconvertedTileset> UnconvertedTilesets(TRom& rom, const TConfiguration& config);

// "Tilesets 68 ($900000), 69 ($900018) hold ..." for the question and the CLI.
QString UnconvertedText(const QList<TUnconvertedTileset>& tilesets);

// Gives each unconverted tileset its own table, as Insert Routine would
// have: its start-up routine converted for the installed routine (the
// extended routine's tables from the schedule its code runs, with its
// counter length), all tables in one place the user chooses, each animation
// field pointed at its table. All or nothing.
class TTilesetRepair {
public:
    static constexpr const char* SpaceCaption = "Convert Tilesets";
    static constexpr const char* NotInstalledMessage
        = "The table-driven routine is not installed in this ROM; Insert Routine converts every tileset.";

    TTilesetRepair(TRom& rom, const TConfiguration& config, IFreeOffsetAsker& asker);

    // False, nothing written, when the user gave up choosing the place (after
    // the Insert Routine's aborted message) or the routine is not installed
    // (after NotInstalledMessage). A tileset whose field is no start-up
    // routine raises EDataError before anything is written.
    bool Convert(const QList<TUnconvertedTileset>& tilesets);

    // After Convert: the tables' headers per tileset, and the notes on those
    // the installed routine runs differently from the game.
    const QList<qint32>& Counts() const { return counts; }
    const QList<TTimingNote>& TimingNotes() const { return notes; }

private:
    QList<TAnimHeaderArray> ConvertedHeaders(
        const QList<TUnconvertedTileset>& tilesets, QList<TAnimTimingShape>& shapes);
    TScheduleTables TableTables(const QList<TUnconvertedTileset>& tilesets);
    TScheduleTables ExactTables(const QList<TUnconvertedTileset>& tilesets);
    qint32 AskPlace(const QList<TUnconvertedTileset>& tilesets, bool exact, qint32 size);
    void Write(const QList<TUnconvertedTileset>& tilesets, const TScheduleTables& tables, bool exact,
        qint32 block, qint32 headerCount);

    TRom& rom;
    const TConfiguration& config;
    IFreeOffsetAsker& asker;
    QList<qint32> counts;
    QList<TTimingNote> notes;
};
