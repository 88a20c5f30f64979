// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// Byte ranges of files by path; each call opens and closes the file.
// Failures to open or write raise EQuenbyFileError. For the ROM itself use
// RomFile (doors/RomFile.h), which never writes outside the file.

// length bytes read at offset (length 0: as many bytes as the file is long);
// the part the file does not have reads as zeros.
QByteArray ReadBinary(const QString& path, qint64 offset, qint64 length);

// Writes all of buffer at offset, creating the file when missing; the rest of
// the file stays as it was (never shortened; a write past the end lengthens it).
void WriteBinary(const QString& path, const QByteArray& buffer, qint64 offset);

// Makes the file hold exactly bytes, created or replaced: the new contents
// appear whole or not at all.
void ReplaceFileContents(const QString& path, const QByteArray& bytes);

// Writes length bytes of 0xFF at offset.
void FillFreeSpace(const QString& path, qint64 offset, qint64 length);
