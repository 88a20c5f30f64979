// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

class RomBuilder;

// One revision of a supported game, with the addresses of its symbol files
// (file offsets) that the shipped settings must find.
struct TGameVersion {
    const char* Name;
    const char* Code; // four letters, as in the cartridge header
    quint8 Revision;
    qint32 UpdateTilesetAnimations;
    qint32 AppendTilesetAnimToBuffer;
    qint32 InitPrimaryTilesetAnimation;
    qint32 InitSecondaryTilesetAnimation;
    qint32 CallViaR0;
    qint32 Umodsi3;
    qint32 GetMapHeaderByGroupAndId;
    qint32 MapGroups;
    qint32 TilesetTable;
    qint32 TilesetCount;
    quint32 MapHeaderRam; // gMapHeader
    quint32 AnimCounterRam; // the first of the six words of E's literal pool
    QByteArray PrimaryCallbackCall; // the bl at _InitPrimaryTilesetAnimation + 0x22
    QByteArray SecondaryCallbackCall;
    bool FireRedLayout; // tileset callback at +0x10 instead of +0x14
};

extern const TGameVersion GameVersions[9];

// Where the first map of the first bank takes its primary tileset from.
inline qint32 MapPrimaryTileset(const TGameVersion& v)
{
    return v.FireRedLayout ? 3 : (v.TilesetCount == 75 ? 0 : 2);
}

// An image laid out like the game at its real offsets: the code the settings
// file searches for, the map chain and the tileset table, everything else
// deterministic noise.
RomBuilder BuildGameImage(const TGameVersion& v);

// Part 1 of the table-driven routine, as Insert Routine writes it at E.
QByteArray RoutinePart1();
