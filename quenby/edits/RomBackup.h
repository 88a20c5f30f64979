// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// Automatic backups: before the first write to a ROM in a session, its bytes
// are copied into a "backups" folder beside it as
// "<name>.<yyyy-MM-dd_HHmmss>.<extension>".
//
// Each backup is a full copy of the ROM (up to 32 MiB), so only the newest 5
// of each ROM are kept: a few sessions back, enough to find a change that
// went wrong days ago, at most 160 MiB per ROM.
inline constexpr int BackupsKept = 5;

QString BackupFolder(const QString& romPath);
// The name of a backup made at when ("pokemon.2026-12-15_081530.gba").
QString BackupFileName(const QString& romPath, const QDateTime& when);

// The backups of romPath in its backup folder, oldest first.
QStringList BackupsOf(const QString& romPath);

// Writes bytes as a new backup of romPath (never over an existing file; the
// file appears whole or not at all), then removes all but the newest keep
// backups of the same ROM; the new one is always kept. Returns its path.
// Raises EQuenbyFileError when the backup cannot be written.
QString WriteBackup(
    const QString& romPath, const QByteArray& bytes, const QDateTime& when, int keep = BackupsKept);
