// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "Colors.h"
#include "LanguageText.h"

#include <QString>
#include <array>

class TRom;

// Sixteen palettes of sixteen colours, ready for drawing. All black when created.
class TPalette {
public:
    static constexpr int PaletteCount = 16;
    static constexpr int ColorCount = 16;
    static constexpr qint32 GbaPaletteBytes = 32;

    std::array<std::array<TRgb32, ColorCount>, PaletteCount> Colors {};

    // Palettes first..last from the palette block at offset; palette p always
    // comes from offset + 32 * p. Others keep their colours.
    void LoadFromRom(TRom& rom, qint32 offset, int first, int last);

    // Palette files ".pal", ".act", ".tpl" and ".gpl", chosen by the name's last
    // four characters. The file's palettes 0, 1, ... are palettes first, first+1, ...
    // Problems are shown to the user and the call returns; a ".gpl" file that
    // cannot be opened raises EInOutError, a line that is no number EConvertError.
    void LoadFromFile(const QString& name, int first, int last, const TLanguageText& text);
    void SaveToFile(const QString& name, int first, int last, const TLanguageText& text) const;
};
