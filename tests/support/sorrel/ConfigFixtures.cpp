// SPDX-License-Identifier: GPL-2.0-or-later
#include "ConfigFixtures.h"

#include "RomBuilder.h"
#include "rom/Rom.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

QString IniText(const IniSections& sections)
{
    // Sections and keys come out in list order. Each section, the last one too, ends with a blank
    // line; a section with no keys gives only its header line.
    QString text;
    for (const IniSection& section : sections) {
        text += QStringLiteral("[%1]\n").arg(section.name);
        for (const auto& [key, value] : section.keys)
            text += key + QStringLiteral("=") + value + QStringLiteral("\n");
        text += QStringLiteral("\n");
    }
    return text;
}

namespace {
QString WriteText(const QString& path, const QString& text)
{
    // Creates the parent folders, such as Ini/Sprachen, before writing the file.
    QDir().mkpath(QFileInfo(path).path());
    WriteWholeFile(path, text.toUtf8());
    return path;
}
} // namespace

QString TestProgramDir::WriteSettings(const IniSections& sections, const QString& iniFolder)
{
    // iniFolder is joined without a separator of its own, because Dir() already ends with "/".
    return WriteText(Dir() + iniFolder + QStringLiteral("/Sorrel.ini"), IniText(sections));
}

QString TestProgramDir::WriteLanguageFile(const IniSections& sections, const QString& iniFolder)
{
    return WriteText(Dir() + iniFolder + QStringLiteral("/Sprachen/English.ini"), IniText(sections));
}

QString TestProgramDir::OpenRom(TRom& rom, const RomBuilder& image, const QString& name)
{
    const QString path = image.WriteTo(Dir() + name);
    // Any file rom already has open is closed before it is pointed at the new path.
    rom.CloseFile();
    rom.FileName = path;
    rom.OpenFile();
    // Throwing here makes a test stop at once rather than carry on with no ROM loaded.
    if (!rom.Opened)
        throw std::runtime_error("test ROM did not open: " + path.toStdString());
    return path;
}

void BuildMapChain(RomBuilder& image, const MapChainLayout& l)
{
    // Each link is a pointer in word 0 of the previous table, except the layout, whose tileset
    // pointer sits at +16.
    image.Pointer(l.mapBankTable, l.bank0Maps);
    image.Pointer(l.bank0Maps, l.mapHeader);
    image.Pointer(l.mapHeader, l.layout);
    image.Pointer(l.layout + 16, TilesetHeaderAt(l, l.primaryTileset));
    // Header n's tiles pointer leads to tileData + 0x100*n; with the defaults, header 3 leads to
    // 0x8300.
    for (qint32 n = 0; n < l.tilesetCount; ++n)
        image.Pointer(TilesetHeaderAt(l, n) + 4, l.tileData + 0x100 * n);
}

IniSections FixedEntries(const QString& games, const EntryPositions& p)
{
    // Positions are written as "$" plus upper-case hex, e.g. 0x4300 becomes "$4300".
    const auto hex = [](qint32 v) { return QStringLiteral("$%1").arg(v, 0, 16).toUpper(); };
    const auto offsetEntry = [&](const char* name, qint32 position) {
        return IniSection{QString::fromLatin1(name), {{"spiele", games}, {"position", hex(position)}, {"art", "offset"}}};
    };
    // MapBankHeader gets no "art" key, unlike every other entry.
    return {
        {"MapBankHeader", {{"spiele", games}, {"position", hex(p.mapBankHeader)}}},
        offsetEntry("AddAnimStack", p.addAnimStack),
        offsetEntry("AnimationsRoutine_Tileset_Part1", p.tilesetPart1),
        offsetEntry("AnimationsRoutine_Tileset_Part2", p.tilesetPart2),
        offsetEntry("animate_tiles", p.animateTiles),
        offsetEntry("MOD_R0_R1", p.modR0R1),
        offsetEntry("MapHeaderRAM", p.mapHeaderRam),
    };
}

void BuildConfiguredRom(RomBuilder& image, const EntryPositions& positions, const MapChainLayout& chain)
{
    BuildMapChain(image, chain);
    // The word at the MapBankHeader position then leads to the chain's map bank table.
    image.Pointer(positions.mapBankHeader, chain.mapBankTable);
}
