// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/DoorAnimationFile.h"

#include "doors/DoorRecord.h"
#include "support/BinaryFiles.h"
#include "support/FileErrors.h"

#include <QDir>
#include <QFileInfo>

// Picks a door file's format from its extension and reads the file into a door block. Sheets go to
// ReadDoorSheetFile; raw files are checked by size and then handed to FitDoorFile. A path that is
// not a file raises EQuenbyFileError before either format is tried.
std::optional<DoorFileFormat> DoorFileFormatOf(const QString& path)
{
    // suffix() is the text after the last dot, so "door.BIN" gives Binary and "door.bin.txt" gives
    // nullopt.
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("bin"))
        return DoorFileFormat::Binary;
    if (extension == QLatin1String("png"))
        return DoorFileFormat::Sheet;
    return std::nullopt;
}

QString UnknownDoorFileText(const QString& path)
{
    return QStringLiteral("\"%1\" must end in .bin (the door's bytes) or .png (door sheet).").arg(path);
}

DoorSheetBlock ReadDoorAnimationFile(const QString& path, DoorFileFormat format, const DoorArrangement& door)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw EQuenbyFileError(
            QStringLiteral("The file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path)));
    if (format == DoorFileFormat::Sheet)
        return ReadDoorSheetFile(path, door);
    const QString what = QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    // A file of another size is refused by its size alone, never read.
    if (file.size() != door.AnimationBytes() && file.size() != LegacyDoorFileSize)
        return { {}, DoorFileSizeRefusal(file.size(), door, what), {} };
    // Only the two accepted sizes get here, so ReadBinary reads the whole file.
    return FitDoorFile(ReadBinary(path, 0, file.size()), door, what);
}
