// SPDX-License-Identifier: GPL-2.0-or-later
#include "RememberedPlaces.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// Gives the dialog's part of its settings keys; for Image, FolderKey makes "Dialogs/ImageFolder"
// and RomOfFolderKey makes "Dialogs/ImageRom".
QString DialogName(TRememberedPlaces::TDialog dialog)
{
    switch (dialog) {
    case TRememberedPlaces::TDialog::Rom:
        return QStringLiteral("Rom");
    case TRememberedPlaces::TDialog::Image:
        return QStringLiteral("Image");
    case TRememberedPlaces::TDialog::Sheet:
        return QStringLiteral("Sheet");
    case TRememberedPlaces::TDialog::Gif:
        return QStringLiteral("Gif");
    }
    return QString();
}

QString FolderKey(TRememberedPlaces::TDialog dialog)
{
    return QStringLiteral("Dialogs/") + DialogName(dialog) + QStringLiteral("Folder");
}

QString RomOfFolderKey(TRememberedPlaces::TDialog dialog)
{
    return QStringLiteral("Dialogs/") + DialogName(dialog) + QStringLiteral("Rom");
}

// One spelling per file, so that a ROM opened by two paths is listed once.
QString Canonical(const QString& path)
{
    // An empty path stays empty, and callers treat that as no file.
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used then
    // and entries for missing files keep one spelling.
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}
} // namespace

void TRememberedPlaces::UseSettings(QSettings* userSettings)
{
    settings = userSettings;
}

QVariant TRememberedPlaces::Value(const QString& key) const
{
    // Without settings, values come from the session hash and are gone when the program ends.
    return settings ? settings->value(key) : session.value(key);
}

void TRememberedPlaces::SetValue(const QString& key, const QVariant& value)
{
    if (!settings) {
        session.insert(key, value);
        return;
    }
    settings->setValue(key, value);
    // sync writes the change to storage at once rather than waiting for QSettings to do it later.
    settings->sync();
}

QStringList TRememberedPlaces::RecentRoms() const
{
    QStringList roms;
    // Stored entries are made canonical again and empty or repeated ones dropped, because the file
    // may have been edited by hand; "dir/../rom.gba" and "rom.gba" in the same folder end up as
    // one entry.
    for (const QString& entry : Value(QLatin1String(RecentRomsKey)).toStringList()) {
        const QString path = Canonical(entry);
        if (!path.isEmpty() && !roms.contains(path))
            roms << path;
        if (roms.size() == MaxRecentRoms)
            break;
    }
    return roms;
}

void TRememberedPlaces::AddRecentRom(const QString& path)
{
    // Starts from the cleaned list, so adding a ROM that is already listed moves it to the front;
    // with eight listed, a new ninth pushes the oldest out.
    QStringList roms = RecentRoms();
    const QString rom = Canonical(path);
    if (rom.isEmpty())
        return;
    roms.removeAll(rom);
    roms.prepend(rom);
    while (roms.size() > MaxRecentRoms)
        roms.removeLast();
    SetValue(QLatin1String(RecentRomsKey), roms);
}

void TRememberedPlaces::RemoveRecentRom(const QString& path)
{
    QStringList roms = RecentRoms();
    // A path that is not listed leaves the list unchanged, though it is still written back.
    roms.removeAll(Canonical(path));
    SetValue(QLatin1String(RecentRomsKey), roms);
}

QString TRememberedPlaces::StartFolder(TDialog dialog, const QString& romPath) const
{
    const QString folder = Value(FolderKey(dialog)).toString();
    // A remembered folder that no longer exists is ignored.
    const bool usable = !folder.isEmpty() && QFileInfo(folder).isDir();
    // The ROM dialog ignores romPath: its one folder is shared across all ROMs.
    if (dialog == TDialog::Rom)
        return usable ? folder : QString();
    // Other dialogs reuse their folder only if it was stored while the same ROM, compared in
    // canonical form, was open; otherwise they start in the ROM's folder, or nowhere when no ROM
    // is given.
    if (usable && !romPath.isEmpty() && Value(RomOfFolderKey(dialog)).toString() == Canonical(romPath))
        return folder;
    return romPath.isEmpty() ? QString() : QFileInfo(romPath).absolutePath();
}

void TRememberedPlaces::SetFolder(TDialog dialog, const QString& folder, const QString& romPath)
{
    if (folder.isEmpty())
        return;
    // Stored absolute and cleaned, so a relative folder does not depend on the working directory
    // when it is read back.
    SetValue(FolderKey(dialog), QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    if (dialog != TDialog::Rom)
        SetValue(RomOfFolderKey(dialog), Canonical(romPath));
}

int TRememberedPlaces::ImageFilter(int filterCount) const
{
    bool ok = false;
    const int filter = Value(QLatin1String(ImageFilterKey)).toInt(&ok);
    // A stored 3 with filterCount 2 gives 1, and so does a value that is not a number, since ok is
    // false then.
    return ok && filter >= 1 && filter <= filterCount ? filter : 1;
}

void TRememberedPlaces::SetImageFilter(int filter)
{
    SetValue(QLatin1String(ImageFilterKey), filter);
}
