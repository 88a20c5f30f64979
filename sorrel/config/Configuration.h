// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "MapLayouts.h"
#include "OffsetEntries.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class TRom;
class TIniFile;

// The contents of the settings file and the language file, held in memory.
struct TSettingsTexts {
    QByteArray Settings;
    QByteArray Language; // empty: the built-in texts
};

// The game's offsets and numbers for the open ROM, read from the settings
// file "Ini/Sorrel.ini" beside the program, and the language file.
class TConfiguration {
public:
    // programDir: the folder of the program file; "Ini/Sorrel.ini" is read from it once, now.
    TConfiguration(TRom& rom, const QString& programDir);
    // Reads the settings and language files from texts instead (tests, fuzz
    // targets): nothing is read from a file.
    TConfiguration(TRom& rom, const TSettingsTexts& texts);
    ~TConfiguration();

    // Opens the language file, resolves the offset entries, derives
    // MapBankTable and FirstTilesetHeader and reads the version integers. Shows the
    // configuration messages on the way; raises the ROM image's errors and
    // EPatternConvertError for a search pattern that is not hexadecimal.
    void LoadConfiguration();

    // Integer key of section "Version:" + GameCode, decimal or "$" hexadecimal.
    qint32 ReadVersionInteger(const QString& key, qint32 defaultValue) const;

    // Text of section "Allgemein" of the language file, or defaultText.
    QString LanguageText(const QString& key, const QString& defaultText) const;

    // The offset entries of the settings file, resolved for the open ROM.
    const TOffsetEntries& OffsetEntries() const { return *offsetEntries; }

    // The start of the tileset table: the run of headers (each walked back
    // over every 24-byte record whose byte 7 is 0x08) whose tilesets
    // 0..AnzTilesets the most maps use, map 0.0's run where it is as good,
    // so a map 0.0 pointed at a header of its own does not move it. Map
    // 0.0's run is read with the ROM's checks and raises their errors.
    qint32 DeriveFirstTilesetHeader(qint32 mapBankTable, const QList<TLayoutTilesets>& maps) const;

    // Every tileset header the game can load: tilesets 0..AnzTilesets of the
    // table, then AddedTilesetHeaders.
    qint32 TilesetCount() const;
    // Where tileset n's header lies; past TilesetCount, where the table would hold it.
    qint32 TilesetHeaderAt(qint32 n) const;
    // The tileset whose header lies at offset, or -1.
    qint32 TilesetNumberAt(qint32 offset) const;

    // Values of the offset entries (0 when an entry could not be resolved).
    qint32 AddAnimStack = 0;
    qint32 AnimationsRoutine_Tileset_Part1 = 0;
    qint32 AnimationsRoutine_Tileset_Part2 = 0;
    qint32 animate_tiles = 0;
    qint32 MOD_R0_R1 = 0;
    qint32 MapHeaderRAM = 0;

    // Derived from the game's own tables.
    qint32 MapBankTable = 0;
    qint32 FirstTilesetHeader = 0;
    // The headers map layouts use outside tilesets 0..AnzTilesets (map
    // editors add them), ascending by offset: tilesets AnzTilesets + 1 on.
    QList<qint32> AddedTilesetHeaders;

    // Version integers.
    quint8 SuchByte = 255;
    qint32 SuchBeginn = 0x6B0000;
    qint32 AnzTilesets = 57;

    static constexpr const char* LanguageName = "English";

    TRom& Rom() const { return rom; }
    const TIniFile& Settings() const { return *settings; }

private:
    // AnzTilesets, or fewer when the file cannot hold that many headers.
    qint32 HighestTableNumber() const;
    TOffsetEntries::TLanguageLookup LanguageLookup() const;
    // Releases the language file read before, if any, and reads it again.
    void OpenLanguageFile();

    TRom& rom;
    QString programDir;
    std::optional<QByteArray> languageContent; // in place of the language file
    std::unique_ptr<TIniFile> settings;
    std::unique_ptr<TIniFile> languageFile;
    std::unique_ptr<TOffsetEntries> offsetEntries;
};
