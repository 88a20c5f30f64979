// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

class RomBuilder;
class TRom;

// One INI section: its name and key=value lines in order.
struct IniSection {
    QString name;
    QList<QPair<QString, QString>> keys;
};
using IniSections = QList<IniSection>;

// The text of an INI file with these sections.
QString IniText(const IniSections& sections);

// A temporary program folder with the settings and language files beside the
// "program", as Sorrel expects them. Dir() ends with "/" like ProgramDir.
//   TestProgramDir dir;
//   dir.WriteSettings({{"Version:BPR", {{"SuchByte", "0"}}}});
//   TConfiguration config(rom, dir.Dir());
class TestProgramDir {
public:
    QString Dir() const { return tmp.path() + QStringLiteral("/"); }

    // Writes <Dir>/<iniFolder>/Sorrel.ini; returns its path.
    QString WriteSettings(const IniSections& sections, const QString& iniFolder = QStringLiteral("Ini"));
    // Writes <Dir>/<iniFolder>/Sprachen/English.ini; returns its path.
    QString WriteLanguageFile(const IniSections& sections, const QString& iniFolder = QStringLiteral("Ini"));

    // Writes a ROM image to <Dir>/<name> and opens it in rom.
    QString OpenRom(TRom& rom, const RomBuilder& image, const QString& name = QStringLiteral("game.gba"));

private:
    QTemporaryDir tmp;
};

// Where BuildMapChain puts the game's map tables. The defaults leave the
// first 0x1000 bytes (header) and everything above 0x9000 free for the test.
struct MapChainLayout {
    qint32 mapBankTable = 0x1000;   // word 0: pointer to bank 0's map header list
    qint32 bank0Maps = 0x1100;      // word 0: pointer to map 0's header
    qint32 mapHeader = 0x1200;      // word 0: pointer to the map's layout
    qint32 layout = 0x1300;         // word at +16: pointer to the primary tileset header
    qint32 tilesetTable = 0x2000;   // 24-byte tileset headers, tiles pointer at +4
    qint32 tilesetCount = 8;
    qint32 primaryTileset = 0;      // which header the layout points at
    qint32 tileData = 0x8000;       // where the tiles pointers of the headers lead
};

// Writes map bank table -> bank 0 map list -> map header -> layout -> tileset
// table into the image. Every tileset header gets a tiles pointer (so its
// byte 7 is 0x08); nothing else of the headers is filled in.
void BuildMapChain(RomBuilder& image, const MapChainLayout& layout = MapChainLayout());

// Offset of tileset header n in a table built by BuildMapChain.
inline qint32 TilesetHeaderAt(const MapChainLayout& layout, qint32 n) { return layout.tilesetTable + 24 * n; }

// A complete, resolvable configuration for a test ROM: every entry that
// LoadConfiguration reads, at a fixed position.
//   RomBuilder image(0x10000);
//   image.GameCode("BPRE");
//   BuildConfiguredRom(image);
//   dir.WriteSettings(FixedEntries("BPR,BPG"));
// Then LoadConfiguration gives MapBankTable = chain.mapBankTable,
// FirstTilesetHeader = chain.tilesetTable and animate_tiles = positions.animateTiles.
struct EntryPositions {
    qint32 mapBankHeader = 0x3000; // the word there points to the map bank table
    qint32 addAnimStack = 0x4000;
    qint32 tilesetPart1 = 0x4100;
    qint32 tilesetPart2 = 0x4200;
    qint32 animateTiles = 0x4300;  // the routine signature lies at +16
    qint32 modR0R1 = 0x4400;
    qint32 mapHeaderRam = 0x4500;
};

// Sections for every entry, with "spiele" = games; all but MapBankHeader
// have "art" offset, so the values are the positions themselves.
IniSections FixedEntries(const QString& games, const EntryPositions& positions = EntryPositions());

// BuildMapChain plus the pointer at positions.mapBankHeader.
void BuildConfiguredRom(RomBuilder& image, const EntryPositions& positions = EntryPositions(),
                        const MapChainLayout& chain = MapChainLayout());
