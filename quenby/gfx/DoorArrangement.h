// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "doors/GameInfo.h"
#include "gfx/DoorColors.h"
#include "gfx/GbaGraphics.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

// How the game puts one frame of a door's animation on the map: a door is
// 1 × 1, 1 × 2 or 2 × 2 blocks (metatiles of 2 × 2 tiles). A frame's tiles
// come block by block, each block's four tiles top-left, top-right,
// bottom-left, bottom-right, and the blocks top to bottom, then left to
// right. The three frames follow one another in the graphics.
struct DoorArrangement {
    int BlocksWide = 1;
    int BlocksHigh = 2;

    int TilesPerFrame() const { return BlocksWide * BlocksHigh * 4; }
    int FrameBytes() const { return TilesPerFrame() * 32; }
    // The door's own block, its three frames: 384, 768 or 1,536 bytes. Every
    // read and write of the door's graphics (preview, export, import, the
    // navigator, Save) stays inside it; the next door's block may follow at once.
    int AnimationBytes() const;
    int BlockTiles() const;
    // The highest tile number the navigator reaches: 11, 23 or 47.
    int LastTile() const { return BlockTiles() - 1; }
    int Width() const { return BlocksWide * 16; }
    int Height() const { return BlocksHigh * 16; }
    // Top-left pixel of a frame's tile t inside the frame.
    QPoint TilePlace(int tile) const;
    // "1 × 2 blocks (16 × 32 pixels)".
    QString Description() const;
    // "1 × 1 block", "1 × 2 blocks".
    QString ShapeText() const;
};

inline constexpr int DoorAnimationFrames = 3;

// The arrangement of a door of the game: Ruby and Sapphire doors are always
// 1 × 2 blocks; FireRed, LeafGreen and Emerald name it in the size byte
// (entry byte 3, the high byte of the 16-bit DoorType): FireRed and LeafGreen
// 0 → 1 × 1, Emerald 2 → 2 × 2, any other value 1 × 2.
DoorArrangement DoorArrangementFor(const GameInfo& game, quint16 doorType);

// The game shows each frame of the opening for 4 of its screen frames, at
// 59.7275 screen frames a second.
inline constexpr int DoorFrameScreenFrames = 4;
inline constexpr double GbaScreenFramesPerSecond = 59.7275;

// Which frame the preview shows ms milliseconds into its playback: the
// opening at the game's speed, then the open door for a second, then again.
int DoorPlaybackFrame(qint64 ms);

// Frame (0..2) of graphics as the game composes it, at its natural size,
// drawn with palette row 0 of table over background (colour 0 is
// transparent). Bytes missing from graphics count as 0.
QImage DrawDoorFrame(const QByteArray& graphics, const DoorArrangement& arrangement, int frame,
    const ColorTable& table, const QColor& background);
// The same in a door's own colours: each tile in the row of its place in the
// frame, colour 0 showing the backdrop.
QImage DrawDoorFrame(
    const QByteArray& graphics, const DoorArrangement& arrangement, int frame, const DoorColors& colors);
