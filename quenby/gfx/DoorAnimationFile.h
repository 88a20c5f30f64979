// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gfx/DoorSheet.h"

#include <QString>
#include <optional>

// The two files a door's animation block travels in: the raw block (".bin")
// and the door sheet (".png", see DoorSheet.h).
enum class DoorFileFormat { Binary, Sheet };

// By the file name's extension, case ignored: ".bin" or ".png", else nullopt.
std::optional<DoorFileFormat> DoorFileFormatOf(const QString& path);
// Why a path has no format: "\"door.txt\" must end in .bin (the door's bytes)
// or .png (door sheet)."
QString UnknownDoorFileText(const QString& path);

// The bytes a file gives the door's block, or the reason it is refused
// (Error): a raw file must hold the door's block or the older 768 bytes
// (FitDoorFile), as a file of another size is no door animation and padding
// or cutting it would put bytes into the ROM that the user never made. A file
// that does not exist or cannot be read raises EQuenbyFileError.
DoorSheetBlock ReadDoorAnimationFile(const QString& path, DoorFileFormat format, const DoorArrangement& door);
