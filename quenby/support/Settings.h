// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// Quenby's settings live in "Settings.ini", section "Settings", written
// as soon as they change. The file sits beside the program when that folder
// is writable, otherwise in the user's configuration folder. An installed
// Quenby (in <prefix>/bin) always uses the user's configuration folder: a
// shared bin folder is no place for one user's settings, even when writable.
inline constexpr const char* SettingsSection = "Settings";
inline constexpr const char* PaletteKey = "Palette";
inline constexpr const char* EditorModeKey = "EditorMode";
inline constexpr const char* GridlinesKey = "Gridlines";
inline constexpr const char* SettingsDefault = "0";
// The automatic backup before the first change to a ROM: "1" on (the default), "0" off.
inline constexpr const char* AutoBackupKey = "AutoBackup";
inline constexpr const char* AutoBackupDefault = "1";

// "<programFolder>/Settings.ini" when programFolder is writable, else
// "<configFolder>/Settings.ini".
QString ChooseSettingsFilePath(const QString& programFolder, const QString& configFolder);

// True when programFolder is the bin folder of an installation: Quenby's
// installed data folder (<prefix>/share/quenby) lies beside it.
bool IsInstalledProgramFolder(const QString& programFolder);

// The path in use: set by SetSettingsFilePath (tests), else chosen from the
// program's folder (unless installed) and QStandardPaths::AppConfigLocation.
QString SettingsFilePath();
void SetSettingsFilePath(const QString& path); // empty restores the default choice

// The value's text; when the key is missing or empty and def is not empty,
// def is written and returned.
QString ReadIni(const QString& section, const QString& key, const QString& def, const QString& filePath);
// True when the value reached the file.
bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath);

// Shorthands for section "Settings" of SettingsFilePath() with default "0".
QString ReadSetting(const QString& key);
void WriteSetting(const QString& key, const QString& value);
