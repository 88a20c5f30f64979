// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// A non-empty value here overrides the normal choice of settings file.
QString& InjectedPath()
{
    static QString path;
    return path;
}

QString Key(const QString& section, const QString& key)
{
    return section + QLatin1Char('/') + key;
}

// QSettings reads an unquoted "a,b" as a list; the file's text is what counts.
QString ValueText(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
}

QString ChooseSettingsFilePath(const QString& programFolder, const QString& configFolder)
{
    const QFileInfo folder(programFolder);
    const QString base
        = !programFolder.isEmpty() && folder.isDir() && folder.isWritable() ? programFolder : configFolder;
    return QDir(base).filePath(QStringLiteral("Settings.ini"));
}

bool IsInstalledProgramFolder(const QString& programFolder)
{
    // QUENBY_DATA_FROM_BINDIR: the data folder relative to the installed program's folder.
    return !programFolder.isEmpty()
        && QFileInfo(QDir(programFolder).filePath(QStringLiteral(QUENBY_DATA_FROM_BINDIR))).isDir();
}

QString SettingsFilePath()
{
    if (!InjectedPath().isEmpty())
        return InjectedPath();
    const QString configFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString path = ChooseSettingsFilePath(
        IsInstalledProgramFolder(programFolder) ? QString() : programFolder, configFolder);
    // Creates the folder if needed, so later QSettings writes have somewhere to go. This side
    // effect happens on every call without an injected path.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void SetSettingsFilePath(const QString& path)
{
    InjectedPath() = path;
}

QString ReadIni(const QString& section, const QString& key, const QString& def, const QString& filePath)
{
    const QString text = ValueText(QSettings(filePath, QSettings::IniFormat).value(Key(section, key)));
    // Keeps the text before the first NUL. With no NUL, indexOf gives -1, and left(-1) keeps the
    // whole text.
    const QString value = text.left(text.indexOf(QChar(0)));
    if (!value.isEmpty())
        return value;
    if (!def.isEmpty())
        WriteIni(section, key, def, filePath);
    return def;
}

bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath)
{
    QSettings settings(filePath, QSettings::IniFormat);
    settings.setValue(Key(section, key), value);
    settings.sync();
    // Status is checked after sync, so a failed write to disk returns false.
    return settings.status() == QSettings::NoError;
}

QString ReadSetting(const QString& key)
{
    return ReadIni(
        QString::fromLatin1(SettingsSection), key, QString::fromLatin1(SettingsDefault), SettingsFilePath());
}

void WriteSetting(const QString& key, const QString& value)
{
    WriteIni(QString::fromLatin1(SettingsSection), key, value, SettingsFilePath());
}
