// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <optional>

class TRomView;

// Where a game keeps the names of its map sections (a map header's byte
// +0x14 names its section). The place is not found in the code but known per
// version, so it is checked before use.
struct TMapNameTable {
    enum class TKind {
        NamePointers, // FireRed/LeafGreen: one pointer to the name per section
        RegionEntries, // Ruby/Sapphire/Emerald: 8-byte region map entries, the name pointer at +4
    };
    TKind Kind = TKind::NamePointers;
    qint32 Offset = 0;
    int FirstSection = 0; // the section of the first entry
    int Entries = 0;
};

// The table of the version with this four-letter game code and revision
// (cartridge header byte 0xBC); empty for versions whose place is not known.
std::optional<TMapNameTable> KnownMapNameTable(const QString& gameCode, quint8 revision);

// The table, when its first entry leads to a text in the game's character
// set; empty otherwise (a changed ROM that moved it).
std::optional<TMapNameTable> CheckedMapNameTable(const TRomView& rom, const TMapNameTable& table);

// The name of a section; empty outside the table or where its pointer leads
// outside the file.
QString MapSectionName(const TRomView& rom, const TMapNameTable& table, int section);
