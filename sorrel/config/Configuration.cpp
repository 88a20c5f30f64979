// SPDX-License-Identifier: GPL-2.0-or-later
#include "Configuration.h"

#include "IniFile.h"
#include "OffsetEntries.h"
#include "ProgramFiles.h"
#include "TilesetTable.h"
#include "rom/Errors.h"
#include "rom/GbaAddress.h"
#include "rom/Rom.h"
#include "rom/RomView.h"

#include <algorithm>

TConfiguration::TConfiguration(TRom& rom, const QString& programDir)
    : rom(rom)
    , programDir(programDir)
    , settings(std::make_unique<TIniFile>(SettingsFilePath(programDir)))
    , offsetEntries(std::make_unique<TOffsetEntries>(rom, *settings, LanguageLookup()))
{
}

TConfiguration::TConfiguration(TRom& rom, const TSettingsTexts& texts)
    : rom(rom)
    , languageContent(texts.Language)
    , settings(std::make_unique<TIniFile>(TIniFile::FromContent(texts.Settings)))
    , offsetEntries(std::make_unique<TOffsetEntries>(rom, *settings, LanguageLookup()))
{
}

TConfiguration::~TConfiguration() = default;

TOffsetEntries::TLanguageLookup TConfiguration::LanguageLookup() const
{
    return [this](const QString& key, const QString& defaultText) { return LanguageText(key, defaultText); };
}

void TConfiguration::LoadConfiguration()
{
    // Nothing of the previous ROM stays behind if this one fails half-way.
    AddAnimStack = AnimationsRoutine_Tileset_Part1 = AnimationsRoutine_Tileset_Part2 = 0;
    animate_tiles = MOD_R0_R1 = MapHeaderRAM = 0;
    MapBankTable = FirstTilesetHeader = 0;
    AddedTilesetHeaders.clear();

    // First, so that the messages about the offset entries below already come in the user's language.
    OpenLanguageFile();

    const qint32 mapBankHeader = offsetEntries->ResolvePointerSite(QStringLiteral("MapBankHeader"));
    MapBankTable = rom.ReadPointer(mapBankHeader);

    AddAnimStack = offsetEntries->ResolveOffset(QStringLiteral("AddAnimStack"));
    AnimationsRoutine_Tileset_Part1
        = offsetEntries->ResolveOffset(QStringLiteral("AnimationsRoutine_Tileset_Part1"));
    AnimationsRoutine_Tileset_Part2
        = offsetEntries->ResolveOffset(QStringLiteral("AnimationsRoutine_Tileset_Part2"));
    animate_tiles = offsetEntries->ResolveOffset(QStringLiteral("animate_tiles"));
    MOD_R0_R1 = offsetEntries->ResolveOffset(QStringLiteral("MOD_R0_R1"));
    MapHeaderRAM = offsetEntries->ResolveOffset(QStringLiteral("MapHeaderRAM"));

    SuchByte = quint8(ReadVersionInteger(QStringLiteral("SuchByte"), 255) & 0xFF);
    SuchBeginn = ReadVersionInteger(QStringLiteral("SuchBeginn"), 0x6B0000);
    // Below 0 the free-space search would offer the game's header and code.
    if (SuchBeginn < 0)
        throw EDataError(QStringLiteral("The settings give SuchBeginn = %1 for %2; it must be a place in the "
                                        "ROM file, from 0 on (for example $%3).")
                             .arg(SuchBeginn)
                             .arg(rom.GameCode)
                             .arg(HexForMessage(0x6B0000)));
    AnzTilesets = ReadVersionInteger(QStringLiteral("AnzTilesets"), 57);

    if (AnzTilesets < 0)
        throw EDataError(QStringLiteral("The settings give AnzTilesets = %1 for %2; it must be the number of "
                                        "the game's last tileset, from 0 on.")
                             .arg(AnzTilesets)
                             .arg(rom.GameCode));

    // After AnzTilesets: the table is found by how many maps use its tilesets.
    // One walk over the maps serves both the table's start and the headers outside it.
    const QList<TLayoutTilesets> maps = LayoutTilesetsOf(TRomView(rom.View()), MapBankTable);
    FirstTilesetHeader = DeriveFirstTilesetHeader(MapBankTable, maps);
    // The settings may name any number: a count the file cannot hold is refused before it is multiplied.
    const bool tableFits = AnzTilesets <= rom.FileLength / TilesetTable::HeaderSize
        && qint64(TilesetTable::HeaderOffset(FirstTilesetHeader, rom.RomType, AnzTilesets))
                + TilesetTable::HeaderSize
            <= rom.FileLength;
    if (!tableFits)
        throw EDataError(
            QStringLiteral("The settings give AnzTilesets = %1 for %2, but then the tileset table "
                           "at $%3 runs past the end of the ROM file ($%4).")
                .arg(AnzTilesets)
                .arg(rom.GameCode)
                .arg(HexForMessage(quint32(FirstTilesetHeader)))
                .arg(HexForMessage(quint32(rom.FileLength))));
    AddedTilesetHeaders = TilesetTable::AddedHeaders(
        TRomView(rom.View()), rom.RomType, maps, FirstTilesetHeader, HighestTableNumber());
}

qint32 TConfiguration::HighestTableNumber() const
{
    // A settings value beyond what the file can hold names no more headers.
    return std::min<qint64>(AnzTilesets, rom.FileLength / TilesetTable::HeaderSize);
}

qint32 TConfiguration::TilesetCount() const
{
    return std::max(HighestTableNumber() + 1, 0) + qint32(AddedTilesetHeaders.size());
}

qint32 TConfiguration::TilesetHeaderAt(qint32 n) const
{
    const qint32 tableCount = std::max(HighestTableNumber() + 1, 0);
    if (n >= tableCount && n - tableCount < AddedTilesetHeaders.size())
        return AddedTilesetHeaders[n - tableCount];
    return TilesetTable::HeaderOffset(FirstTilesetHeader, rom.RomType, n);
}

qint32 TConfiguration::TilesetNumberAt(qint32 offset) const
{
    for (qint32 n = 0; n < TilesetCount(); ++n)
        if (TilesetHeaderAt(n) == offset)
            return n;
    return -1;
}

void TConfiguration::OpenLanguageFile()
{
    languageFile.reset();
    languageFile = languageContent
        ? std::make_unique<TIniFile>(TIniFile::FromContent(*languageContent))
        : std::make_unique<TIniFile>(LanguageFilePath(programDir, QString::fromLatin1(LanguageName)));
}

qint32 TConfiguration::DeriveFirstTilesetHeader(qint32 mapBankTable, const QList<TLayoutTilesets>& maps) const
{
    const TRomView view(rom.View());
    const auto found = TilesetTable::FindFirstHeader(view, rom.RomType, mapBankTable, maps, HighestTableNumber());
    if (found && *found != TilesetTable::FirstHeaderFromMap0(view, mapBankTable))
        return *found; // map 0.0 names a header outside the table the other maps use

    // Map 0.0's run, read with the ROM's checks, so its errors are the ROM's.
    const qint32 bank0Maps = rom.ReadPointer(mapBankTable);
    const qint32 map0Header = rom.ReadPointer(bank0Maps);
    const qint32 layout = rom.ReadPointer(map0Header + MapRecords::HeaderLayoutField);
    const qint32 primaryTileset = rom.ReadPointer(layout + MapRecords::LayoutPrimaryField);

    // A layout whose tileset does not look like a header at all keeps that
    // tileset rather than a position behind it.
    qint32 first = primaryTileset;
    for (qint32 p = primaryTileset;
         rom.ReadByte(p + TilesetTable::TilesPointerTopByte) == GbaAddress::RomBaseTopByte;
         p -= TilesetTable::HeaderSize)
        first = p;
    return first;
}

qint32 TConfiguration::ReadVersionInteger(const QString& key, qint32 defaultValue) const
{
    return settings->ReadInteger(QStringLiteral("Version:") + rom.GameCode, key, defaultValue);
}

QString TConfiguration::LanguageText(const QString& key, const QString& defaultText) const
{
    if (!languageFile)
        return defaultText;
    return languageFile->ReadString(QStringLiteral("Allgemein"), key, defaultText);
}
