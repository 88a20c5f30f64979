// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gameview/PaletteSlotUse.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class TCliContext;
class TConfiguration;
class TRom;
struct TAnimData;
struct TAnimHeader;
struct TTilesetAnimData;
struct TTimingNote;

// Whether animate_tiles holds the table-driven routine (what makes Load
// Animations possible in the window).
bool RoutineInstalled(TRom& rom, const TConfiguration& config);

// A tileset as typed: its number, or the offset of its header ($900000)
// where that is no tileset number; an offset where no numbered header lies
// beyond the window's highest number is refused.
constexpr qint64 MaxTilesetNumber = 1700000; // the window's limit
qint32 TilesetNamed(TCliContext& c, qint64 typed);

// Load Animations of tileset n (or the one TilesetNamed finds) into state, as
// the window does it; refused (ECommandRefused, after the reason) for a
// tileset header that holds no pointers, and for an animation number past
// the tileset's animations (anim -1: none asked for). Before the routine is
// installed, readOnly commands get the animations the conversion finds in
// the game's code (true is returned; "readOnly" in the result); writing ones
// are refused. The loaded number is state.Tileset.Number.
bool LoadAnimations(
    TCliContext& c, qint32 tileset, TTilesetAnimData& state, qint32 anim = -1, bool readOnly = false);

// For a secondary tileset, the low palette slots of the primary the maps
// pair it with most (the game's palettes).
void LoadGamePalettes(const TConfiguration& config, TTilesetAnimData& state);

// The palette slots the tileset's metatiles use for an animation, as JSON
// ({slot, uses}, most used first) and as a line of text.
QJsonArray PaletteSlotsObject(const QList<TPaletteSlotUse>& uses);
QString PaletteSlotsText(const QList<TPaletteSlotUse>& uses);

// The notes on converted animations that run with another timing than the
// game's own code, as the window lists them ("timingNotes").
void ReportTimingNotes(TCliContext& c, const QList<TTimingNote>& notes);

// Shows text as an error and raises ECommandRefused with it.
[[noreturn]] void Refuse(const QString& text);

// Every field of a header and the animation's frame pointers.
QJsonObject AnimationObject(qint32 index, const TAnimHeader& h, const TAnimData& d);
QString AnimationText(qint32 index, const TAnimHeader& h, const TAnimData& d);
