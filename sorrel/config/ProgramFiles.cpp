// SPDX-License-Identifier: GPL-2.0-or-later
#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString ExistingEntryName(const QDir& dir, const QString& name)
{
    // The exact name is tried first. Only when it is missing is the folder listed, hidden and
    // system entries included, and the first entry equal to name without regard to case is used.
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries
        = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return name;
}
} // namespace

QString FindPathIgnoringCase(const QString& dir, const QStringList& parts)
{
    QString path = dir;
    // Each part is looked up inside the path built so far, so "Ini", "Sorrel.ini" finds
    // ".../ini/sorrel.INI" when those exist. Once a part is missing, the parts after it are looked
    // up in a folder that does not exist and stay as given.
    for (const QString& part : parts)
        path = QDir(path).filePath(ExistingEntryName(QDir(path), part));
    return path;
}

QString SettingsFilePath(const QString& programDir)
{
    return FindPathIgnoringCase(programDir, { QStringLiteral("Ini"), QStringLiteral("Sorrel.ini") });
}

QString LanguageFilePath(const QString& programDir, const QString& languageName)
{
    return FindPathIgnoringCase(programDir,
        { QStringLiteral("ini"), QStringLiteral("Sprachen"), languageName + QStringLiteral(".ini") });
}

namespace {
// SORREL_DATA_FROM_BINDIR: the installed data folder relative to the installed
// program's folder, given by the build ("../share/sorrel" as a rule).
QString WithTrailingSlash(const QString& dir)
{
    return dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}
} // namespace

QStringList DataFolderCandidates(const QString& programDir)
{
    QStringList folders { WithTrailingSlash(programDir) };
    // cleanPath removes the "bin/.." step, so the result can equal another candidate and be
    // dropped by removeDuplicates.
    folders << WithTrailingSlash(
        QDir::cleanPath(QDir(programDir).filePath(QStringLiteral(SORREL_DATA_FROM_BINDIR))));
    for (const QString& dataPlace : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << WithTrailingSlash(QDir(dataPlace).filePath(QStringLiteral("sorrel")));
    // removeDuplicates keeps each first occurrence, so the search order stays as built.
    folders.removeDuplicates();
    return folders;
}

QString FindDataFolder(const QString& programDir)
{
    for (const QString& folder : DataFolderCandidates(programDir)) {
        if (QFileInfo(SettingsFilePath(folder)).isFile())
            return folder;
    }
    return WithTrailingSlash(programDir);
}
