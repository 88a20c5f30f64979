// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"
#include "CodeWalker.h"
#include "TimingShape.h"

#include <QList>

class TRom;
class TConfiguration;

// Reads the game's own animation routines of every tileset (THUMB code: a
// start-up routine that registers a per-frame routine, which calls one queue
// routine per animation on its phase of the timer) and builds the animation
// headers that make the table-driven routine behave the same way.
//
// The reading follows patterns of instruction kinds and operands, not exact
// code. Every reading loop ends quietly where the code ends or cannot be read.
// One reader per kind of routine: InitRoutineReader.cpp (start-up),
// PerFrameRoutineReader.cpp, QueueRoutineReader.cpp; they share one walker,
// so one object serves one conversion of an unchanging ROM.
class TRoutineConversion {
public:
    TRoutineConversion(TRom& rom, const TConfiguration& config);

    // Headers of tilesets 0..AnzTilesets, tileset after tileset, into
    // state.Headers (state.Last + 1 of them); tilesetCounts gets AnzTilesets + 1
    // entries, the number of headers of each tileset. A tileset header that
    // cannot be read stops the conversion with its error (ENotAPointer); more
    // headers than the file could hold stop it with EDataError.
    void ConvertTilesetRoutines(TTilesetAnimData& state, QList<qint32>& tilesetCounts);

    // Headers of the tileset in state.Tileset, appended and sorted by Slot.
    // More than 255 (the most AnimAmount can count) raise EDataError.
    qint32 ConvertTileset(TTilesetAnimData& state);

    // Headers produced from the start-up routine at ROM offset a.
    qint32 ReadInitRoutine(TTilesetAnimData& state, qint32 a);

    // Headers appended from the queue routine at target, called on the timer
    // phase slot of (timer AND mask).
    qint32 ReadQueueRoutine(quint32 target, quint8 mask, quint8 slot, TTilesetAnimData& state);

    // GBA pointer of the palette frame table reached from the start-up
    // routine at a, or 0.
    quint32 FindPaletteFrames(qint32 a);

    // What was read about each collected header's timing: entry i belongs to
    // state.Headers[i] (0..state.Last).
    const QList<TAnimTimingShape>& Shapes() const { return shapes; }
    // The counter of each tileset 0..AnzTilesets, as its start-up routine sets it.
    const QList<TTilesetCounter>& Counters() const { return counters; }

    // The counter length the start-up routine at ROM offset a sets.
    TTilesetCounter ReadCounter(qint32 a);

    // The header of the one palette animation (tileset 61 of Ruby, Sapphire
    // and Emerald), which the game does not run through a queue routine.
    static TAnimHeader PaletteAnimHeader(quint32 framesPtr);

private:
    struct TQueueReader;
    qint32 FindPerFrameRoutine(qint32 a);
    qint32 ReadPerFrameRoutine(TTilesetAnimData& state, qint32 p);
    void Collect(TTilesetAnimData& state, const TAnimHeader& h, TAnimTimingShape shape);
    void SortTileset(TTilesetAnimData& state, qint32 first, qint32 count);

    TRom& rom;
    const TConfiguration& config;
    TCodeWalker walker;
    QList<TAnimTimingShape> shapes;
    QList<TTilesetCounter> counters;
    // What the tileset and the per-frame routine being read say about the
    // headers the next queue routine makes.
    TAnimTimingShape current;
};

// Appends h to the headers being collected (state.Last, growing Capacity by 10).
void AppendConvertedHeader(TTilesetAnimData& state, const TAnimHeader& h);
