// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct TTilesetAnimData;
struct TTilesetSlot;

// A new tile animation made from tiles the game already shows: every step
// starts as a copy of them, so the animation changes nothing on screen until
// its frames are painted or imported.
struct TNewAnimationRequest {
    static constexpr int MaxTileAmount = 100; // the option panel's limit
    static constexpr int TileCount = 1024; // BG tiles the header can name

    int StartTile = 0; // first BG tile replaced
    int TileAmount = 1;
    int Steps = 1;
    QByteArray CurrentTiles; // TileAmount * 32 bytes: tiles StartTile ... as the game shows them now
    // The palette slot the tileset's metatiles draw these tiles with. The
    // header has no field for it; the caller shows the animation and maps
    // imported colours with it.
    int PaletteSlot = 0;
    quint8 Speed = 4; // 2^Speed frames per step (AnimSpeed.h)
    quint8 Slot = 0; // the frame of each step's period on which the step changes
};

struct TNewAnimation {
    qint32 Index = -1; // the animation appended to the state; -1 when refused
    int PaletteSlot = 0;
    QString Error; // why it was refused
    bool Made() const { return Index >= 0; }
};

// Why the request cannot become an animation of state's loaded tileset; empty
// when it can.
QString NewAnimationProblem(const TTilesetAnimData& state, const TNewAnimationRequest& request);

// Appends the animation (marked changed in every way, like Add, so the next
// save places its frames and rebuilds the table) or refuses it, changing
// nothing.
TNewAnimation AddNewAnimation(TTilesetAnimData& state, const TNewAnimationRequest& request);

// Tiles startTile ... startTile + tileAmount - 1 of a loaded tileset, as
// they lie in VRAM: a secondary's tiles start at primaryTiles. Empty when a
// tile of the run is not the slot's.
QByteArray TilesOfSlot(const TTilesetSlot& slot, int startTile, int tileAmount, int primaryTiles);
