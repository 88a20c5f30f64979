#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString ExistingEntryName(const QDir& dir, const QString& name)
{
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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
    for (const QString& part : parts)
        path = QDir(path).filePath(ExistingEntryName(QDir(path), part));
    return path;
}

QString SettingsFilePath(const QString& programDir)
{
    return FindPathIgnoringCase(programDir, {QStringLiteral("Ini"), QStringLiteral("Sorrel.ini")});
}

QString LanguageFilePath(const QString& programDir, const QString& languageName)
{
    return FindPathIgnoringCase(programDir,
        {QStringLiteral("ini"), QStringLiteral("Sprachen"), languageName + QStringLiteral(".ini")});
}
