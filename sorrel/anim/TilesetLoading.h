// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"

class TConfiguration;
class TRom;

// Loads tileset n into slot: its header, the palettes it supplies for its game
// type and kind, and its tiles (unpacked when compressed). Nothing happens
// when n >= 0 is the loaded tileset already. A header pointer that is not a
// GBA pointer raises ENotAPointer; the slot may then hold the new number.
void LoadTileset(const TConfiguration& config, qint32 n, TTilesetSlot& slot, TPalette& palette);

// Loads the tileset whose header is at headerOffset (a map layout's pointer,
// which need not lead into the numbered table) as LoadTileset does; the
// slot's number becomes -1.
void LoadTilesetAt(const TConfiguration& config, qint32 headerOffset, TTilesetSlot& slot, TPalette& palette);

// Reads the slot's animation header table into headers and returns the
// number of animations (AnimAmount of the first header; 0 without a table,
// and then headers are left alone). With more than one animation headers
// gets one zero element more than there are animations.
quint8 ReadAnimHeaders(TRom& rom, TAnimHeaderArray& headers, const TTilesetSlot& slot);

// Fills state.Anims from state.Count and state.Headers: frame pointers and
// frames. Steps with equal frame pointers, within an animation and across
// animations, share one frame array that is read once. A header whose frame
// is larger than VRAM's 1024 tiles, or whose frame pointer table runs past
// the end of the file, raises EDataError before anything changes.
void LoadAnimData(TRom& rom, TTilesetAnimData& state);
