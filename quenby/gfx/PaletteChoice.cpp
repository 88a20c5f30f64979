// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/PaletteChoice.h"

#include "doors/GameInfo.h"
#include "gfx/BuiltInPalettes.h"

namespace {
// The id of the one palette that suits both families.
constexpr int RgbStandardId = 13;

// A palette id the user chose (1..13), or 0 for none.
int ChosenId(const QString& settingText)
{
    // Surrounding spaces are ignored. Text that is not a number, 0, or a value outside
    // 1..BuiltInPaletteCount all mean no choice.
    bool ok = false;
    const int value = settingText.trimmed().toInt(&ok);
    return ok && value >= 1 && value <= BuiltInPaletteCount ? value : 0;
}
} // namespace

PaletteFamily PaletteFamilyOf(const GameInfo& game)
{
    return game.Family == GameFamily::FireRedLeafGreen ? PaletteFamily::FRLG : PaletteFamily::RSE;
}

int FirstPaletteOf(PaletteFamily family)
{
    return family == PaletteFamily::FRLG ? 7 : 1;
}

// Each family owns six consecutive ids from its first. For example, FRLG accepts 7..12 and 13, so
// 3 is refused.
bool PaletteSuitsFamily(int id, PaletteFamily family)
{
    if (id == RgbStandardId)
        return true;
    const int first = FirstPaletteOf(family);
    return id >= first && id < first + 6;
}

const char* FamilyPaletteKey(PaletteFamily family)
{
    return family == PaletteFamily::FRLG ? "FRLGPalette" : "RSEPalette";
}

// For example, an RSE game with no family setting and "Palette" set to 9 falls through to palette
// 1, because 9 is an FRLG palette.
int PaletteIdForGame(const GameInfo& game, const QString& paletteSetting, const QString& familySetting)
{
    const PaletteFamily family = PaletteFamilyOf(game);
    if (const int own = ChosenId(familySetting))
        return own;
    if (const int last = ChosenId(paletteSetting); last && PaletteSuitsFamily(last, family))
        return last;
    return FirstPaletteOf(family);
}

bool GamePaletteChosen(const QString& settingText)
{
    // Anything but "0", even empty or missing text, means the game's own palette.
    return settingText.trimmed() != QLatin1String("0");
}
