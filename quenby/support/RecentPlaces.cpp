// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/RecentPlaces.h"

#include "support/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
// Longer texts in the file are no path a dialog gave; they are ignored.
constexpr qsizetype MaxPathLength = 4096;

// Every key of this file lives under the "Places/" group of the INI file.
QString Key(const QString& name)
{
    return QString::fromLatin1(PlacesSection) + QLatin1Char('/') + name;
}

QString RecentKey(int number)
{
    return Key(QStringLiteral("RecentRom%1").arg(number));
}

QString PlaceName(DialogPlace place)
{
    switch (place) {
    case DialogPlace::OpenRom:
        return QStringLiteral("OpenRom");
    case DialogPlace::Import:
        return QStringLiteral("Import");
    case DialogPlace::Export:
        return QStringLiteral("Export");
    }
    // Reached only for a value outside the enum; the key then has no place prefix.
    return QString();
}

QString CleanPath(const QString& path)
{
    // Makes paths absolute and normalised, so the same file opened through different relative
    // paths is stored once.
    return path.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool SamePath(const QString& a, const QString& b)
{
#ifdef Q_OS_WIN
    // On Windows, paths differing only in letter case count as the same file.
    return a.compare(b, Qt::CaseInsensitive) == 0;
#else
    return a == b;
#endif
}

QString ReadText(QSettings& settings, const QString& key)
{
    // A value holding a comma reads back as a list.
    const QVariant value = settings.value(key);
    const QString text = value.metaType().id() == QMetaType::QStringList
        ? value.toStringList().join(QLatin1Char(','))
        : value.toString();
    // An over-long value is treated as absent rather than cut short.
    return text.size() <= MaxPathLength ? text : QString();
}

void WriteRecentRoms(const QStringList& paths)
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    // Keys past the end of the list are removed, so a shorter list leaves no stale entries behind
    // in the file.
    for (int number = 1; number <= RecentRomLimit; ++number) {
        if (number <= paths.size())
            settings.setValue(RecentKey(number), paths[number - 1]);
        else
            settings.remove(RecentKey(number));
    }
    settings.sync();
}
} // namespace

QStringList RecentRoms()
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    QStringList paths;
    // Empty slots and repeats are skipped, so the result is compact. If RecentRom2 is empty and
    // RecentRom3 holds a path, that path comes second.
    for (int number = 1; number <= RecentRomLimit; ++number) {
        const QString path = ReadText(settings, RecentKey(number));
        const bool known = std::any_of(
            paths.cbegin(), paths.cend(), [&path](const QString& other) { return SamePath(other, path); });
        if (!path.isEmpty() && !known)
            paths << path;
    }
    return paths;
}

void RememberRecentRom(const QString& path)
{
    const QString clean = CleanPath(path);
    if (clean.isEmpty())
        return;
    QStringList paths = RecentRoms();
    // Drops any earlier copy before putting the path first. With eight stored and a new path, the
    // oldest falls off at the cut to RecentRomLimit.
    paths.removeIf([&clean](const QString& other) { return SamePath(other, clean); });
    paths.prepend(clean);
    WriteRecentRoms(paths.mid(0, RecentRomLimit));
}

void ForgetRecentRom(const QString& path)
{
    const QString clean = CleanPath(path);
    QStringList paths = RecentRoms();
    // Compares both the cleaned and the given form, so an entry goes whether it was stored cleaned
    // or as given.
    paths.removeIf([&](const QString& other) { return SamePath(other, clean) || SamePath(other, path); });
    WriteRecentRoms(paths);
}

void ClearRecentRoms()
{
    WriteRecentRoms({});
}

QString DialogFolder(DialogPlace place)
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    const QString folder = ReadText(settings, Key(PlaceName(place) + QStringLiteral("Folder")));
    // A remembered folder that has since been deleted or is no longer a folder reads as unknown.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void RememberDialogFolder(DialogPlace place, const QString& chosenPath)
{
    if (chosenPath.isEmpty())
        return;
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(
        Key(PlaceName(place) + QStringLiteral("Folder")), QFileInfo(CleanPath(chosenPath)).path());
    settings.sync();
}

QString DialogStartFolder(DialogPlace place, const QString& openRomPath)
{
    const QString remembered = DialogFolder(place);
    if (!remembered.isEmpty())
        return remembered;
    // Falls back to the folder of the open ROM.
    return openRomPath.isEmpty() ? QString() : QFileInfo(CleanPath(openRomPath)).path();
}

int DialogFilter(DialogPlace place, int filterCount)
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    bool number = false;
    const int index = ReadText(settings, Key(PlaceName(place) + QStringLiteral("Filter"))).toInt(&number);
    // A stored value that is not a number, or lies out of range, gives 1. For example, "3" with
    // two filters gives 1.
    return number && index >= 1 && index <= filterCount ? index : 1;
}

void RememberDialogFilter(DialogPlace place, int filterIndex)
{
    QSettings settings(SettingsFilePath(), QSettings::IniFormat);
    settings.setValue(Key(PlaceName(place) + QStringLiteral("Filter")), filterIndex);
    settings.sync();
}
