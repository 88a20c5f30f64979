// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapNameTables.h"

#include "GameText.h"

#include "rom/RomView.h"

#include <array>

namespace {
struct TKnownNames {
    const char* Code;
    quint8 Revision;
    TMapNameTable Table;
};

constexpr auto Pointers = TMapNameTable::TKind::NamePointers;
constexpr auto Regions = TMapNameTable::TKind::RegionEntries;
// FireRed/LeafGreen name sections 0x58 ... 0xC4.
constexpr TMapNameTable FrLg(qint32 offset)
{
    // The table covers 0xC4 - 0x58 + 1 = 109 sections, and section 0x58 is entry 0.
    return { Pointers, offset, 0x58, 0xC4 - 0x58 + 1 };
}
constexpr TMapNameTable RegionTable(qint32 offset, int entries)
{
    // Region tables start at section 0.
    return { Regions, offset, 0, entries };
}

// Entries are keyed by game code and revision. Their offsets are used only after
// CheckedMapNameTable accepts them.
constexpr std::array<TKnownNames, 12> Known { {
    { "BPRE", 0, FrLg(0x3F1CAC) },
    { "BPRE", 1, FrLg(0x3F1D1C) },
    { "BPGE", 0, FrLg(0x3F1AE8) },
    { "BPGE", 1, FrLg(0x3F1B58) },
    { "AXVE", 0, RegionTable(0x3E73C4, 88) },
    { "AXVE", 1, RegionTable(0x3E73E0, 88) },
    { "AXVE", 2, RegionTable(0x3E73E0, 88) },
    { "AXPE", 0, RegionTable(0x3E741C, 88) },
    { "AXPE", 1, RegionTable(0x3E743C, 88) },
    { "AXPE", 2, RegionTable(0x3E743C, 88) },
    { "BPEE", 0, RegionTable(0x5A147C, 213) },
    { "BPED", 0, RegionTable(0x5B24B4, 213) },
} };

constexpr int RegionEntryBytes = 8;
constexpr int RegionNameField = 4;
constexpr int LongestName = 64;

std::optional<qint32> NamePointerPlace(const TMapNameTable& table, int index)
{
    if (index < 0 || index >= table.Entries)
        return std::nullopt;
    // Pointer tables use 4 bytes per entry; region entries use 8, with the name pointer at +4.
    // Example: index 2 in a region table gives Offset + 16 + 4.
    return table.Kind == Pointers ? table.Offset + 4 * index
                                  : table.Offset + RegionEntryBytes * index + RegionNameField;
}

// The bytes of a text up to its end byte, at most LongestName; empty without an end byte.
std::optional<QByteArrayView> TextAt(const TRomView& rom, std::optional<qint32> pointerPlace)
{
    if (!pointerPlace)
        return std::nullopt;
    const auto text = rom.Pointer(*pointerPlace);
    if (!text)
        return std::nullopt;
    const QByteArrayView bytes
        = rom.Bytes().sliced(*text).first(std::min<qint64>(LongestName, rom.Size() - *text));
    const qsizetype end = bytes.indexOf(char(GameTextEnd));
    if (end < 0)
        return std::nullopt;
    return bytes.first(end);
}

bool IsGameName(std::optional<QByteArrayView> text)
{
    if (!text || text->isEmpty())
        return false;
    const QString name = DecodeGameText(*text);
    // DecodeGameText writes a byte with no letter as "[hh]", so a '[' shows the text is not all
    // letters. Only the first entry is checked this way.
    return !name.contains(QLatin1Char('['));
}
} // namespace

std::optional<TMapNameTable> KnownMapNameTable(const QString& gameCode, quint8 revision)
{
    for (const TKnownNames& k : Known)
        if (gameCode == QLatin1String(k.Code) && revision == k.Revision)
            return k.Table;
    return std::nullopt;
}

std::optional<TMapNameTable> CheckedMapNameTable(const TRomView& rom, const TMapNameTable& table)
{
    if (table.Entries <= 0)
        return std::nullopt;
    if (!IsGameName(TextAt(rom, NamePointerPlace(table, 0))))
        return std::nullopt;
    return table;
}

QString MapSectionName(const TRomView& rom, const TMapNameTable& table, int section)
{
    // The section is turned into an entry by subtracting FirstSection. An index outside the table
    // gives no text, so the name is empty.
    const auto text = TextAt(rom, NamePointerPlace(table, section - table.FirstSection));
    return text ? DecodeGameText(*text) : QString();
}
