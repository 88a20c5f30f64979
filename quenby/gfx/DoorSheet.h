// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gfx/DoorArrangement.h"
#include "gfx/DoorColors.h"
#include "gfx/IndexedPng.h"

#include <QByteArray>
#include <array>

// A door's animation block as one picture of colour numbers: its three
// frames side by side, each in the door's shape (16 × 16, 16 × 32 or 32 × 32
// pixels), its tiles placed as the game puts a frame's tiles onto the door's
// blocks (DoorArrangement::TilePlace).
inline constexpr int DoorFrameCount = 3;
int DoorSheetWidth(const DoorArrangement& door); // 48, 48 or 96
int DoorSheetHeight(const DoorArrangement& door); // 16, 32 or 32

// Every sheet Quenby wrote before doors had their own shapes: 1 × 2 blocks
// (48 × 32 pixels), the 768 bytes of LegacyDoorFileSize.
inline constexpr DoorArrangement LegacySheetArrangement { 1, 2 };

// The block (missing bytes count as 0) with the 16 GBA colour words of the
// chosen palette as the picture's palette.
IndexedPicture DoorAnimationToSheet(
    const QByteArray& animation, const DoorArrangement& door, const std::array<quint16, 16>& paletteWords);
// The block in a door's colours, as the window shows them. A door whose tiles
// use one row keeps 16 colours; one whose tiles use several palette slots
// gets 16 colours a slot up to the highest it uses, and each pixel the
// number 16 × slot + colour number. The door's shape numbers the tiles.
IndexedPicture DoorAnimationToSheet(
    const QByteArray& animation, const DoorArrangement& door, const DoorColors& colors);

struct DoorSheetBlock {
    QByteArray Animation; // the bytes to write at the start of the door's block, when accepted
    QString Error; // the refusal when not empty
    QString Note; // what the user should know about an accepted file (only part of it written)
};

// The bytes of a sheet of the door's shape (its whole block), or of the older
// 48 × 32 sheet (768 bytes, see FitDoorFile), or the reason it cannot be
// taken: more than 16 colours, a colour number above 15, or another size. A
// sheet whose palette is several whole rows of 16 colours is taken (as the
// sheets of several palette slots are written) when each 8 × 8 tile keeps its
// colours, colour 0 apart, in one row: a pixel's colour number is then its
// place in the row.
DoorSheetBlock DoorAnimationFromSheet(const IndexedPicture& sheet, const DoorArrangement& door);

// Writes the sheet of a block as an indexed PNG; raises EQuenbyFileError when
// the file cannot be written.
void WriteDoorSheetFile(const QString& path, const QByteArray& animation, const DoorArrangement& door,
    const std::array<quint16, 16>& paletteWords);
void WriteDoorSheetFile(
    const QString& path, const QByteArray& animation, const DoorArrangement& door, const DoorColors& colors);

// Reads a sheet file for the door: Animation when it is taken, Error the
// refusal to show otherwise (also for a picture that is not an indexed PNG).
// A file that cannot be read raises EQuenbyFileError.
DoorSheetBlock ReadDoorSheetFile(const QString& path, const DoorArrangement& door);

// What of a file's bytes goes into the door's block: all of a file of the
// block's own size; of a file of LegacyDoorFileSize (768 bytes, the size
// Quenby once gave every door), as much as the block holds, with a Note that
// says so; any other size is refused (Error, naming the size the door needs).
// what names the file in the texts ("\"door.bin\"").
DoorSheetBlock FitDoorFile(const QByteArray& bytes, const DoorArrangement& door, const QString& what);

// "\"door.bin\" holds 100 bytes, but this door's animation (1 × 1 block) is
// exactly 384 bytes (or 768 bytes in the format Quenby once gave every door).
// Nothing was imported."
QString DoorFileSizeRefusal(qint64 size, const DoorArrangement& door, const QString& what);
