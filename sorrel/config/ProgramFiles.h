// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Where the settings and language files lie beside the program. The program
// names its folder "Ini" in one place and "ini" in another; on a case-sensitive
// file system both must find the same folder, so every step of the path is
// matched without regard to case when the exact name does not exist.

// dir joined with parts; each part that exists under another case is
// replaced by the existing name. Parts that do not exist are kept as given.
QString FindPathIgnoringCase(const QString& dir, const QStringList& parts);

QString SettingsFilePath(const QString& programDir);
QString LanguageFilePath(const QString& programDir, const QString& languageName);

// The folder whose "Ini" holds the settings and language files. Looked at in
// this order: the program's own folder (programDir), the data folder of the
// installation the program belongs to (<prefix>/share/sorrel beside
// <prefix>/bin, so that a moved installation still finds it), then the
// "sorrel" folders of the platform's data places (XDG_DATA_HOME, then
// XDG_DATA_DIRS). The first that holds Ini/Sorrel.ini wins; when none does,
// programDir. Folders are given and returned with a trailing "/".
QStringList DataFolderCandidates(const QString& programDir);
QString FindDataFolder(const QString& programDir);
