#include "cli/CliSettings.h"

#include "cli/CliErrors.h"
#include "gfx/PaletteChoice.h"
#include "support/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString SettingText(const char* key)
{
    // An empty default: ReadIni writes nothing back.
    return ReadIni(
        QString::fromLatin1(SettingsSection), QString::fromLatin1(key), QString(), SettingsFilePath());
}
} // namespace

void UseSettingsFolder(const QString& folder)
{
    if (folder.isEmpty())
        return;
    if (!QFileInfo(folder).isDir())
        throw ERefused(QStringLiteral("The settings folder \"%1\" does not exist.")
                           .arg(QDir::toNativeSeparators(folder)));
    SetSettingsFilePath(QDir(folder).filePath(QStringLiteral("Settings.ini")));
}

bool AutoBackupSetting()
{
    const QString text = SettingText(AutoBackupKey);
    return (text.isEmpty() ? QString::fromLatin1(AutoBackupDefault) : text).toInt() != 0;
}

DoorPalette ChosenPalette(std::optional<int> paletteId, const QString& gameCode)
{
    if (paletteId)
        return PrepareDoorPalette(QString::number(*paletteId));
    const QString family = SettingText(FamilyPaletteKey(PaletteFamilyOfGame(gameCode)));
    return PrepareDoorPalette(QString::number(PaletteIdForGame(gameCode, SettingText(PaletteKey), family)));
}
