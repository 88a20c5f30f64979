#include "Configuration.h"

#include "IniFile.h"
#include "OffsetEntries.h"
#include "ProgramFiles.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

namespace {
constexpr qint32 TilesetHeaderSize = 24;
// Byte 7 of a tileset header is the top byte of its tiles pointer.
constexpr qint32 TilesPointerTopByte = 7;
} // namespace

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

    FirstTilesetHeader = DeriveFirstTilesetHeader(MapBankTable);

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
}

void TConfiguration::OpenLanguageFile()
{
    languageFile.reset();
    languageFile = languageContent
        ? std::make_unique<TIniFile>(TIniFile::FromContent(*languageContent))
        : std::make_unique<TIniFile>(LanguageFilePath(programDir, QString::fromLatin1(LanguageName)));
}

qint32 TConfiguration::DeriveFirstTilesetHeader(qint32 mapBankTable) const
{
    const qint32 bank0Maps = rom.ReadPointer(mapBankTable);
    const qint32 map0Header = rom.ReadPointer(bank0Maps);
    const qint32 layout = rom.ReadPointer(map0Header);
    const qint32 primaryTileset = rom.ReadPointer(layout + 16);

    // A layout whose tileset does not look like a header at all keeps that
    // tileset rather than a position behind it.
    qint32 first = primaryTileset;
    for (qint32 p = primaryTileset; rom.ReadByte(p + TilesPointerTopByte) == 0x08; p -= TilesetHeaderSize)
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
