// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapPlayback.h"

#include <QStringList>
#include <memory>

class TConfiguration;

// A copy the animations make somewhere in their cycle: which side's
// animation (its index in the side's table; -1 for the game's own code)
// writes which BG tiles or palette slots.
struct TTileWriter {
    TTileCopy::TSide Side = TTileCopy::TSide::Primary;
    int Animation = -1;
    int First = 0;
    int Amount = 0;
    bool Palette = false;
    bool operator==(const TTileWriter&) const = default;
};

// A map as the Map View and the command line show it.
struct TMapScene {
    std::unique_ptr<TMapPlayback> Playback;
    QList<TTileWriter> Writers; // every distinct copy of one cycle, in the order first made
    qint64 Cycle = 0; // frames after which the picture repeats; 0 when nothing plays
    QString Timing; // what plays the animations, for the window's line
    qint32 PrimaryNumber = -1; // tileset numbers, -1 outside the table
    qint32 SecondaryNumber = -1;

    // The writers of BG tile t (none for a tile no animation changes).
    QList<TTileWriter> WritersOfTile(int tile) const;
};

// How many frames a scan for the writers or a GIF covers at most.
constexpr qint64 MaxMapCycle = 4096;

// The map drawn with its two tilesets as loaded (tiles, the game's palettes,
// metatiles), playing their animations as the installed routine runs them
// or, before Insert Routine, as the game's own code does; the animations as
// the ROM holds them. Raises the ROM errors of loading a tileset.
std::unique_ptr<TMapScene> BuildMapScene(
    const TConfiguration& config, const TMapList& list, const TMapEntry& map, TMapFrameOptions options);
