// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimHeader.h"
#include "TilesetHeader.h"

#include "gfx/Gfx.h"
#include "gfx/Palette.h"

#include <QByteArray>
#include <QList>
#include <memory>

// The loaded tileset.
struct TTilesetSlot {
    qint32 Number = -1; // -1 = none, so that the next load always reads
    TTilesetHeader Header;
    qint32 AttrOffset = 0;
    qint32 AnimOffset = 0; // 0 = no animation table
    TGFX Tiles; // created once and reused
    qint32 Part1Blocks = 512;
};

// One frame image. Steps whose frame pointers are equal share one.
using TFrame = std::shared_ptr<QByteArray>;

// What one animation holds besides its header.
struct TAnimData {
    QList<quint32> FramePtrs; // GBA pointers, one per step
    QList<TFrame> Frames; // FrameSize bytes each; equal pointers share the array
    quint32 VramAddress = 0; // 0x06000000 + StartTile * 32
    quint8 Height = 0; // preview size in tiles
    quint8 Width = 0;
    qint32 FrameSize = 0; // TileAmount * 32
    bool ImagesChanged = false;
    bool StepsChanged = false;
    bool SizeChanged = false;
    bool HeaderChanged = false;
};

// The one animation state of the program: the loaded tileset, its palettes
// and its animations.
struct TTilesetAnimData {
    TTilesetAnimData();

    quint16 Count = 0; // animations of the loaded tileset; governs over the lengths below
    quint16 Selected = 0; // animation shown in the options panel
    qint32 Step = 0; // step shown in the preview
    qint32 Capacity = 0; // used while the conversion collects headers
    qint32 Last = -1;
    TAnimHeaderArray Headers; // may be one longer than Count after loading
    QList<TAnimData> Anims;
    TGFX FrameGfx; // the shown step's frame, sized from its animation before drawing
    TPalette Palette;
    TTilesetSlot Tileset;
    bool CountChanged = false; // the whole table must go to a new place on saving
    // The extended routine's counter length for the loaded tileset's side
    // (primary or secondary), as loaded or applied.
    bool HasExactRoutine = false;
    quint16 CounterLength = 0;
    bool CounterLengthChanged = false; // written with the next save
};

// State of an open map; Sorrel only resets its tilesets when a ROM is loaded.
struct TMapActData {
    TTilesetSlot Primary;
    TTilesetSlot Secondary;
    TPalette Palette;

    void ForgetTilesets()
    {
        Primary.Number = -1;
        Secondary.Number = -1;
    }
};

struct TAnimSize {
    quint8 Width = 0;
    quint8 Height = 0;
    bool operator==(const TAnimSize&) const = default;
};

// Preview size in tiles for a frame of tileAmount tiles: 4 gives 2 x 2; a
// multiple of 8 gives 8 wide; a non-multiple of 4 one row; else 4 wide.
TAnimSize AnimShape(quint16 tileAmount);
