// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>

// What the program carries in itself: name, version, icon, user guide.
inline constexpr const char* ProgramName = "Quenby";
inline constexpr const char* ProgramDescription = "Edits Door Data and Door Animations";

// "Version 1.0.1": major.minor.revision of the program's version.
QString VersionLabelText();
QString VersionLabelText(const QString& version);

// The program icon (icon group "AAA"): a door drawn for Quenby.
QIcon ProgramIcon();
QIcon ResourceIcon(const QString& name); // "AAA" is the only one; others give a null icon

// The user guide ("Readme") as plain text.
QString UserGuideText();

// Makes the resources of the core library available; called by the functions above.
void EnsureQuenbyResources();
