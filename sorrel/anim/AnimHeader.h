// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QtGlobal>
#include <array>
#include <span>

// Bits of TAnimHeader::Flags.
namespace AnimFlag {
constexpr quint8 isModular = 0x01; // Steps is the step count and the divisor, else count - 1 and an AND mask
constexpr quint8 isPalette = 0x02; // frames are palettes copied to palette memory
constexpr quint8 isRotation = 0x04; // descriptive only
constexpr quint8 hasSpezPart = 0x08; // the next header runs for step counter values above SpecialStep
constexpr quint8 isSpezPart = 0x10; // used only through the header before it
// Read by the extended routine only (docs/EXACT-TIMING.md):
constexpr quint8 hasModuloPhase
    = 0x20; // runs when timer mod SpeedMask = Slot, step counter timer / SpeedMask
constexpr quint8 usesPrimaryTimer = 0x40; // a secondary tileset's header that reads the primary timer
} // namespace AnimFlag

// One animation of a tileset: 16 bytes, the same layout in the ROM and in
// memory. FramesPtr keeps the GBA pointer as stored (0 only for an animation
// added and not yet saved).
struct TAnimHeader {
    static constexpr qint32 Size = 16;

    quint32 FramesPtr = 0; // frame pointer table, one u32 GBA pointer per step
    quint8 Speed = 0; // step counter = timer >> Speed
    quint8 SpecialStep = 0; // with hasSpezPart: counter values above this use the next header
    quint8 SpeedMask = 0; // runs when (timer AND SpeedMask) = Slot
    quint8 Slot = 0;
    quint16 StartTile = 0; // first VRAM tile replaced, or first palette for a palette animation
    quint16 Steps = 0; // see AnimFlag::isModular
    quint16 TileAmount = 0; // tiles (or palettes) per frame, 32 bytes each
    quint8 Flags = 0;
    quint8 AnimAmount = 0; // headers in the tileset's table; the same in every header

    bool Has(quint8 flag) const { return (Flags & flag) != 0; }
    void Set(quint8 flag, bool on) { Flags = on ? quint8(Flags | flag) : quint8(Flags & ~flag); }
    // Number of frames: Steps with isModular, Steps + 1 without.
    qint32 StepCount() const { return Has(AnimFlag::isModular) ? Steps : qint32(Steps) + 1; }

    bool operator==(const TAnimHeader&) const = default;
};

using TAnimHeaderArray = QList<TAnimHeader>;

TAnimHeader DecodeAnimHeader(std::span<const quint8, TAnimHeader::Size> bytes);
std::array<quint8, TAnimHeader::Size> EncodeAnimHeader(const TAnimHeader& header);
