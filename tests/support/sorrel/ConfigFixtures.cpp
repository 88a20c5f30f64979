#include "ConfigFixtures.h"

#include "RomBuilder.h"
#include "rom/Rom.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

QString IniText(const IniSections& sections)
{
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
    QDir().mkpath(QFileInfo(path).path());
    WriteWholeFile(path, text.toUtf8());
    return path;
}
} // namespace

QString TestProgramDir::WriteSettings(const IniSections& sections, const QString& iniFolder)
{
    return WriteText(Dir() + iniFolder + QStringLiteral("/Sorrel.ini"), IniText(sections));
}

QString TestProgramDir::WriteLanguageFile(const IniSections& sections, const QString& iniFolder)
{
    return WriteText(Dir() + iniFolder + QStringLiteral("/Sprachen/English.ini"), IniText(sections));
}

QString TestProgramDir::OpenRom(TRom& rom, const RomBuilder& image, const QString& name)
{
    const QString path = image.WriteTo(Dir() + name);
    rom.CloseFile();
    rom.FileName = path;
    rom.OpenFile();
    if (!rom.Opened)
        throw std::runtime_error("test ROM did not open: " + path.toStdString());
    return path;
}

void BuildMapChain(RomBuilder& image, const MapChainLayout& l)
{
    image.Pointer(l.mapBankTable, l.bank0Maps);
    image.Pointer(l.bank0Maps, l.mapHeader);
    image.Pointer(l.mapHeader, l.layout);
    image.Pointer(l.layout + 16, TilesetHeaderAt(l, l.primaryTileset));
    for (qint32 n = 0; n < l.tilesetCount; ++n)
        image.Pointer(TilesetHeaderAt(l, n) + 4, l.tileData + 0x100 * n);
}
