// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "gfx/GbaGraphics.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <array>

class RomFile;
struct GameInfo;
class MapTables;

// The colours a door is drawn with, everywhere it is shown (preview strip,
// door band, tile editor, colour buttons and PNG sheets): a colour table,
// the table row each tile of a frame uses, and what colour 0 shows.
//
// Colour 0 is transparent in the game; behind a door's tiles lies the
// backdrop, which the game loads as black. A built-in palette shows its own
// colour 0 there, as its first colour button does.
struct DoorColors {
    ColorTable Table;
    // The door's palette numbers when drawn in the game's palette (a tile's
    // row is the number of its place in the frame, as the game uses them);
    // empty for a built-in palette, whose row 0 every tile uses.
    QByteArray PaletteNumbers;
    ScreenColor Backdrop = 0;
    bool FromGame = false;
    int BuiltInId = 1; // the built-in palette, when not FromGame
    int TilesPerFrame = 8; // of the door's shape: 4, 8 or 16
    qint64 PrimaryTileset = -1; // FromGame: file offsets of the two tileset headers
    qint64 SecondaryTileset = -1;
    // What the window and the command line say about these colours.
    QString Description;
    // Why the game's palette could not be used, when it was asked for.
    QString FallbackReason;

    // The table row tile tileInFrame (0 .. tiles of a frame − 1) uses.
    int RowOfTile(int tileInFrame) const;
    // The row tile t of the door's graphics (frame after frame) uses.
    int RowOfBlockTile(int tile) const { return RowOfTile(tile % qMax(1, TilesPerFrame)); }
    // Colour number colorNr of a row as shown: colour 0 is the backdrop.
    ScreenColor Shown(int row, int colorNr) const;
    // The 16 colours of a row as shown.
    std::array<ScreenColor, 16> ShownRow(int row) const;
    // The highest row a tile of a frame uses.
    int LastRow() const;
    // The rows the tiles of a frame use, in order, each once.
    QList<int> UsedRows() const;
    // "slot 2", "slots 1, 2" or "slots 0-3, 7" (game palette), "row 0" (built-in).
    QString UsedSlotsText() const;
};

// A built-in palette (id 1..13) for every tile.
DoorColors BuiltInDoorColors(int id);

// The palette slots the game loads from a map's two tilesets (file offsets
// of their headers): slots below the family's primary count from the
// primary, the rest from the secondary. Empty Error on success.
struct TilesetPalettes {
    std::array<quint16, 256> Words {}; // slot s, colour c at 16s + c; slots not loaded are black
    QString Error;
};
TilesetPalettes ReadTilesetPalettes(
    const RomFile& rom, const GameInfo& game, qint64 primary, qint64 secondary);

// A door of metatile `metatile` with palette numbers `paletteNumbers` and
// frames of tilesPerFrame tiles in the game's palette: the tilesets of the maps whose blocks hold the
// metatile. When no map does, or their tilesets cannot be read, the built-in palette fallbackId, with the
// reason in the description.
DoorColors GameDoorColors(const RomFile& rom, const GameInfo& game, const MapTables& maps, quint16 metatile,
    const QByteArray& paletteNumbers, int tilesPerFrame, int fallbackId);
