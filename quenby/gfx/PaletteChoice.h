// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

struct GameInfo;

// The built-in palettes come in two families, one for the games of each:
// "RSE Palette 0" to "RSE Palette 5" (ids 1 to 6) and "FRLG Palette 0" to
// "FRLG Palette 5" (ids 7 to 12); "RGB Standard" (13) suits every game.
enum class PaletteFamily { RSE, FRLG };

// FireRed and LeafGreen draw with FRLG palettes, Ruby, Sapphire and Emerald
// with RSE palettes: the game's family decides.
PaletteFamily PaletteFamilyOf(const GameInfo& game);
int FirstPaletteOf(PaletteFamily family);
bool PaletteSuitsFamily(int id, PaletteFamily family);

// Section "Settings" keeps the palette the user chose last for each family
// ("RSEPalette", "FRLGPalette"), beside "Palette", the one chosen last at all.
const char* FamilyPaletteKey(PaletteFamily family);

// The palette a game's doors are drawn with: the family's own choice when
// there is one; else the "Palette" setting when the user chose one (it is
// not "0") that suits the family; else the family's first palette.
int PaletteIdForGame(const GameInfo& game, const QString& paletteSetting, const QString& familySetting);

// "GamePalette" in section "Settings": "1" (or missing) draws each door in the
// game's own palette wherever a map holds its block, "0" in the built-in
// palette chosen. Choosing a built-in palette writes "0", "Game Palette" "1".
inline constexpr const char* GamePaletteKey = "GamePalette";
bool GamePaletteChosen(const QString& settingText);
