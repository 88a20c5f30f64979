#pragma once

#include "gfx/DoorColors.h"
#include "gfx/IndexedPng.h"

#include <QByteArray>
#include <array>

// A door's animation block (768 bytes, 24 tiles) as one picture of colour
// numbers: its three frames of 16 × 32 pixels side by side, each frame's
// eight tiles two to a row, the way the game puts a frame's tiles onto the
// door's two blocks.
inline constexpr int DoorFrameCount = 3;
inline constexpr int DoorFrameWidth = 16;
inline constexpr int DoorFrameHeight = 32;
inline constexpr int DoorSheetWidth = DoorFrameCount * DoorFrameWidth; // 48
inline constexpr int DoorSheetHeight = DoorFrameHeight; // 32

// The block (missing bytes count as 0) with the 16 GBA colour words of the
// chosen palette as the picture's palette.
IndexedPicture DoorAnimationToSheet(const QByteArray& animation, const std::array<quint16, 16>& paletteWords);
// The block in a door's colours, as the window shows them. A door whose tiles
// use one row keeps 16 colours; one whose tiles use several palette slots
// gets 16 colours a slot up to the highest it uses, and each pixel the
// number 16 × slot + colour number.
IndexedPicture DoorAnimationToSheet(const QByteArray& animation, const DoorColors& colors);

struct DoorSheetBlock {
    QByteArray Animation; // 768 bytes when accepted
    QString Error; // the refusal when not empty
};

// The 768 bytes of a sheet, or the reason it cannot be taken: more than 16
// colours, a colour number above 15, or a size other than 48 × 32. A sheet
// whose palette is several whole rows of 16 colours is taken (as the sheets of several palette
// slots are written) when each 8 × 8 tile keeps its colours, colour 0 apart,
// in one row: a pixel's colour number is then its place in the row.
DoorSheetBlock DoorAnimationFromSheet(const IndexedPicture& sheet);

// Writes the sheet of a block as an indexed PNG; raises EQuenbyFileError when
// the file cannot be written.
void WriteDoorSheetFile(
    const QString& path, const QByteArray& animation, const std::array<quint16, 16>& paletteWords);
void WriteDoorSheetFile(const QString& path, const QByteArray& animation, const DoorColors& colors);

// Reads a sheet file: Animation when it is taken, Error the refusal to show
// otherwise (also for a picture that is not an indexed PNG). A file that
// cannot be read raises EQuenbyFileError.
DoorSheetBlock ReadDoorSheetFile(const QString& path);
