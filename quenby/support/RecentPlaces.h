// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The places Quenby remembers between sessions: the ROMs opened last and the
// folder and filter each file dialog was left in. They live in section
// "Places" of Settings.ini, beside the older keys of section "Settings".
inline constexpr const char* PlacesSection = "Places";
inline constexpr int RecentRomLimit = 8;

enum class DialogPlace { OpenRom, Import, Export };

// Newest first: at most RecentRomLimit paths, none empty or twice.
QStringList RecentRoms();
// Puts path at the top of the list.
void RememberRecentRom(const QString& path);
void ForgetRecentRom(const QString& path);
void ClearRecentRoms();

// The folder the dialog was last confirmed in; empty when none is known or
// it no longer exists.
QString DialogFolder(DialogPlace place);
// Remembers the folder of a path the user chose in the dialog.
void RememberDialogFolder(DialogPlace place, const QString& chosenPath);
// Where the dialog starts: its remembered folder, else the open ROM's folder
// (empty when neither is known).
QString DialogStartFolder(DialogPlace place, const QString& openRomPath);

// The 1-based filter the dialog was last confirmed with; 1 when none is
// known or the value lies outside 1..filterCount.
int DialogFilter(DialogPlace place, int filterCount);
void RememberDialogFilter(DialogPlace place, int filterIndex);
