// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The 13 palettes built into the program (resource blobs of 32 bytes, ids 1..13),
// which the door preview is drawn with; id n is item n of the Palettes menu.
inline constexpr int BuiltInPaletteCount = 13;

// "RSE Palette 0" … "FRLG Palette 5", "RGB Standard"; id 1..13.
QString BuiltInPaletteName(int id);

// The 32-byte block of id 1..13; raises std::out_of_range for other ids.
QByteArray LoadBuiltInPalette(int id);

// Word i = byte 2i + 256 × byte 2i+1 (missing bytes count as 0).
std::array<quint16, 16> PaletteWords(const QByteArray& block);

// The "Palette" setting's text as a palette id: its number, with 0, a text
// that is no number, or a value outside 1..13 all giving 1.
int PaletteIdFromSetting(const QString& settingText);
