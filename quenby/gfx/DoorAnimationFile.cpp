#include "gfx/DoorAnimationFile.h"

#include "doors/DoorRecord.h"
#include "support/BinaryFiles.h"
#include "support/FileErrors.h"

#include <QDir>
#include <QFileInfo>

std::optional<DoorFileFormat> DoorFileFormatOf(const QString& path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("bin"))
        return DoorFileFormat::Binary;
    if (extension == QLatin1String("png"))
        return DoorFileFormat::Sheet;
    return std::nullopt;
}

QString UnknownDoorFileText(const QString& path)
{
    return QStringLiteral("\"%1\" must end in .bin (the 768 bytes) or .png (door sheet).").arg(path);
}

DoorSheetBlock ReadDoorAnimationFile(const QString& path, DoorFileFormat format)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw EQuenbyFileError(
            QStringLiteral("The file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path)));
    if (format == DoorFileFormat::Sheet)
        return ReadDoorSheetFile(path);
    if (file.size() != DoorAnimationSize)
        return { {},
            QStringLiteral("\"%1\" holds %2 bytes, but a door animation file holds exactly %3 bytes. Nothing "
                           "was imported.")
                .arg(QDir::toNativeSeparators(path))
                .arg(file.size())
                .arg(DoorAnimationSize) };
    return { ReadBinary(path, 0, DoorAnimationSize), {} };
}
