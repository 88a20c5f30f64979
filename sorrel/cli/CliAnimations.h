#pragma once

#include "gameview/PaletteSlotUse.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class TCliContext;
class TConfiguration;
class TRom;
struct TAnimData;
struct TAnimHeader;
struct TTilesetAnimData;

// Whether animate_tiles holds the table-driven routine (what makes Load
// Animations possible in the window).
bool RoutineInstalled(TRom& rom, const TConfiguration& config);

// Load Animations of tileset n into state, as the window does it; refused
// (ECommandRefused, after the reason) for a tileset header that holds no
// pointers, and for an animation number past the tileset's animations (anim
// -1: none asked for). Before the routine is installed, readOnly commands
// get the animations the conversion finds in the game's code (true is
// returned; "readOnly" in the result); writing ones are refused.
bool LoadAnimations(
    TCliContext& c, qint32 tileset, TTilesetAnimData& state, qint32 anim = -1, bool readOnly = false);

// For a secondary tileset, the low palette slots of the primary the maps
// pair it with most (the game's palettes).
void LoadGamePalettes(const TConfiguration& config, TTilesetAnimData& state);

// The palette slots the tileset's metatiles use for an animation, as JSON
// ({slot, uses}, most used first) and as a line of text.
QJsonArray PaletteSlotsObject(const QList<TPaletteSlotUse>& uses);
QString PaletteSlotsText(const QList<TPaletteSlotUse>& uses);

// Shows text as an error and raises ECommandRefused with it.
[[noreturn]] void Refuse(const QString& text);

// Every field of a header and the animation's frame pointers.
QJsonObject AnimationObject(qint32 index, const TAnimHeader& h, const TAnimData& d);
QString AnimationText(qint32 index, const TAnimHeader& h, const TAnimData& d);
