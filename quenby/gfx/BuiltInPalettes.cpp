// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/BuiltInPalettes.h"

#include "support/ProgramInfo.h"

#include <QFile>
#include <stdexcept>

// Names, loads and decodes the built-in palettes and turns the Palette setting into one of their
// ids; each function checks the 1..BuiltInPaletteCount range itself.
QString BuiltInPaletteName(int id)
{
    if (id < 1 || id > BuiltInPaletteCount)
        return {};
    // Ids 1..6 give RSE Palette 0..5, ids 7..12 give FRLG Palette 0..5, and id 13 gives the last
    // name.
    if (id <= 6)
        return QStringLiteral("RSE Palette %1").arg(id - 1);
    if (id <= 12)
        return QStringLiteral("FRLG Palette %1").arg(id - 7);
    return QStringLiteral("RGB Standard");
}

QByteArray LoadBuiltInPalette(int id)
{
    if (id < 1 || id > BuiltInPaletteCount)
        throw std::out_of_range("There is no built-in palette " + std::to_string(id) + ".");
    EnsureQuenbyResources();
    QFile resource(QStringLiteral(":/quenby/PAL/%1").arg(id));
    if (!resource.open(QIODevice::ReadOnly))
        throw std::runtime_error("The built-in palette " + std::to_string(id) + " is missing.");
    return resource.readAll();
}

std::array<quint16, 16> PaletteWords(const QByteArray& block)
{
    std::array<quint16, 16> words {};
    // Little-endian: bytes 0x1F, 0x7C give word 0x1F + 256 × 0x7C = 0x7C1F; bytes past the end of
    // a short block read as 0.
    auto byteAt = [&block](int i) { return i < block.size() ? quint8(block[i]) : 0; };
    for (int i = 0; i < 16; ++i)
        words[i] = quint16(byteAt(2 * i) + 256 * byteAt(2 * i + 1));
    return words;
}

int PaletteIdFromSetting(const QString& settingText)
{
    bool ok = false;
    const int value = settingText.trimmed().toInt(&ok);
    // toInt fails on empty or non-numeric text, leaving ok false, so such text falls to id 1, as
    // do 0 and 14; " 5 " gives 5 after trimming.
    return ok && value >= 1 && value <= BuiltInPaletteCount ? value : 1;
}
