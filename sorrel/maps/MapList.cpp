// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapList.h"

#include "anim/TilesetHeader.h"
#include "rom/RomView.h"

#include <QHash>
#include <QSet>

namespace {
// The game's map records.
constexpr qint32 HeaderLayoutField = 0x00;
constexpr qint32 HeaderConnectionsField = 0x0C;
constexpr qint32 HeaderSectionField = 0x14;
constexpr qint32 MapHeaderBytes = 0x1C;
constexpr qint32 LayoutWidthField = 0x00;
constexpr qint32 LayoutHeightField = 0x04;
constexpr qint32 LayoutBorderField = 0x08;
constexpr qint32 LayoutBlocksField = 0x0C;
constexpr qint32 LayoutPrimaryField = 0x10;
constexpr qint32 LayoutSecondaryField = 0x14;
// Only FireRed/LeafGreen layouts have these bytes. The other games keep TMapEntry's 2 by 2.
constexpr qint32 LayoutBorderWidthField = 0x18; // FireRed/LeafGreen only
constexpr qint32 LayoutBorderHeightField = 0x19;
constexpr qint32 ConnectionBytes = 12;
constexpr qint32 ConnectionOffsetField = 4;
constexpr qint32 ConnectionGroupField = 8;
constexpr qint32 ConnectionNumberField = 9;

using TTilesetNumbers = QHash<qint32, qint32>; // header offset -> tileset number

// Maps each tileset header offset to its number. The table's headers are numbered 0 up (at most
// 1024 of them), and AddedHeaders follow from TilesetCount. Example: count 10 with two added
// headers gives 10 and 11. An added header at a table offset overwrites the table's number.
TTilesetNumbers TilesetNumbersOf(const TMapPlaces& p)
{
    TTilesetNumbers numbers;
    for (qint32 n = 0; n < std::min(p.TilesetCount, 1024); ++n)
        numbers.insert(TilesetHeaderOffset(p.FirstTilesetHeader, p.RomType, n), n);
    for (qsizetype k = 0; k < p.AddedHeaders.size(); ++k)
        numbers.insert(p.AddedHeaders[k], std::max(p.TilesetCount, 0) + qint32(k));
    return numbers;
}

qint32 Signed(std::optional<quint32> word)
{
    // A word that cannot be read becomes -1, which the callers' range checks reject.
    return word ? qint32(*word) : -1;
}

std::optional<quint8> ByteAt(const TRomView& rom, qint64 offset)
{
    if (!rom.Holds(offset, 1))
        return std::nullopt;
    return quint8(rom.Bytes()[offset]);
}

// What is wrong with a map's layout, or empty.
QString ReadLayout(const TRomView& rom, const TMapPlaces& places, TMapEntry& map)
{
    using namespace MapBounds;
    const auto layout = rom.Pointer(qint64(map.Header) + HeaderLayoutField);
    // The 0x1C bytes cover every layout field read below, up to the border height at 0x19.
    if (!layout || !rom.Holds(*layout, 0x1C))
        return QStringLiteral("its layout pointer leads outside the file");
    map.Layout = *layout;
    map.Width = Signed(rom.Word(*layout + LayoutWidthField));
    map.Height = Signed(rom.Word(*layout + LayoutHeightField));
    // Each side is at most 1024, so the product is at most 2^20 and cannot overflow int.
    if (map.Width <= 0 || map.Height <= 0 || map.Width > MaxSide || map.Height > MaxSide
        || map.Width * map.Height > MaxArea)
        return QStringLiteral("its size %1 x %2 is not a map's").arg(map.Width).arg(map.Height);
    const auto blocks = rom.Pointer(*layout + LayoutBlocksField);
    if (!blocks || !rom.Holds(*blocks, qint64(map.Width) * map.Height * 2))
        return QStringLiteral("its blocks do not fit in the file");
    map.Blocks = *blocks;
    const auto primary = rom.Pointer(*layout + LayoutPrimaryField);
    const auto secondary = rom.Pointer(*layout + LayoutSecondaryField);
    if (!primary || !secondary || !rom.Holds(*primary, TTilesetHeader::Size)
        || !rom.Holds(*secondary, TTilesetHeader::Size))
        return QStringLiteral("its tileset pointers lead outside the file");
    map.PrimaryTileset = *primary;
    map.SecondaryTileset = *secondary;
    // Other games keep TMapEntry's default 2 by 2 border.
    if (places.RomType == TRomType::FireRedLeafGreen) {
        map.BorderWidth = ByteAt(rom, *layout + LayoutBorderWidthField).value_or(0);
        map.BorderHeight = ByteAt(rom, *layout + LayoutBorderHeightField).value_or(0);
    }
    const auto border = rom.Pointer(*layout + LayoutBorderField);
    // The border size is checked against MaxBorderSide before the bytes are, so the byte count
    // stays small.
    const bool borderFits = border && map.BorderWidth <= MaxBorderSide && map.BorderHeight <= MaxBorderSide
        && rom.Holds(*border, qint64(map.BorderWidth) * map.BorderHeight * 2);
    // A layout without a usable border is still drawn, with the backdrop around it.
    map.Border = borderFits ? *border : 0;
    if (!borderFits)
        map.BorderWidth = map.BorderHeight = 0;
    return {};
}

// The connections of a map; a list that does not fit gives none and a note.
QList<TMapConnection> ReadConnections(const TRomView& rom, qint32 header, QString& problem)
{
    const auto word = rom.Word(qint64(header) + HeaderConnectionsField);
    // A zero word means no connections, with no note. A non-zero word that is no pointer gives
    // count -1 and a note.
    if (!word || *word == 0)
        return {};
    const auto list = rom.Pointer(qint64(header) + HeaderConnectionsField);
    const qint32 count = list ? Signed(rom.Word(*list)) : -1;
    const auto entries = list ? rom.Pointer(*list + 4) : std::nullopt;
    if (count == 0)
        return {};
    if (count < 0 || count > MapBounds::MaxConnections || !entries
        || !rom.Holds(*entries, qint64(count) * ConnectionBytes)) {
        problem = QStringLiteral("its connections do not fit in the file");
        return {};
    }
    QList<TMapConnection> connections;
    for (qint32 i = 0; i < count; ++i) {
        const qint64 at = *entries + qint64(i) * ConnectionBytes;
        const quint8 direction = ByteAt(rom, at).value_or(0);
        // Entries with an unknown direction are skipped; the rest are kept.
        if (direction < 1 || direction > 6)
            continue;
        connections.append({ TMapConnection::TDirection(direction),
            Signed(rom.Word(at + ConnectionOffsetField)), ByteAt(rom, at + ConnectionGroupField).value_or(0),
            ByteAt(rom, at + ConnectionNumberField).value_or(0) });
    }
    return connections;
}

// Run reads the group list with GroupLists, then each group with ReadGroup, which reads each map
// with ReadMap. Maps and notes gather in list. Once MaxMaps is reached, full stops the remaining
// groups.
class TMapWalk {
public:
    TMapWalk(const TRomView& rom, const TMapPlaces& places)
        : rom(rom)
        , places(places)
        , numbers(TilesetNumbersOf(places))
    {
    }

    TMapList Run()
    {
        const QList<qint32> groups = GroupLists();
        for (int g = 0; g < groups.size() && !full; ++g)
            ReadGroup(g, groups.at(g));
        return std::move(list);
    }

private:
    QList<qint32> GroupLists()
    {
        QList<qint32> groups;
        for (int g = 0; g < MapBounds::MaxGroups; ++g) {
            // The bank table holds one 4-byte pointer per group.
            const auto group = rom.Pointer(qint64(places.MapBankTable) + 4 * g);
            if (!group)
                break;
            // A repeated group pointer ends the walk, so the same list is never read twice.
            if (groups.contains(*group)) {
                list.Notes.append(
                    QStringLiteral("Map group %1 repeats the list of group %2; the groups end there.")
                        .arg(g)
                        .arg(groups.indexOf(*group)));
                break;
            }
            groups.append(*group);
        }
        // A group's maps end where another group's list or the bank table itself starts.
        listStarts = QSet<qint32>(groups.cbegin(), groups.cend());
        listStarts.insert(places.MapBankTable);
        return groups;
    }

    void ReadGroup(int group, qint32 at)
    {
        for (int m = 0; m < MapBounds::MaxMapsPerGroup; ++m) {
            const qint64 place = qint64(at) + 4 * m;
            // A group's own start is in the set, so the first slot is not checked.
            if (m > 0 && listStarts.contains(qint32(place)))
                return;
            const auto header = rom.Pointer(place);
            if (!header)
                return;
            // The check comes before reading, so the note states exactly MaxMaps.
            if (list.Maps.size() >= MapBounds::MaxMaps) {
                list.Notes.append(QStringLiteral("The list ends after %1 maps.").arg(MapBounds::MaxMaps));
                full = true;
                return;
            }
            TMapEntry map;
            map.Group = group;
            map.Number = m;
            map.Header = *header;
            // A map that fails ends only its group. Maps already read are kept, and the next group
            // is still read.
            if (const QString problem = ReadMap(map); !problem.isEmpty()) {
                list.Notes.append(
                    QStringLiteral("Map %1 at %2: %3; group %4 ends there.")
                        .arg(map.Id(), QStringLiteral("$%1").arg(*header, 6, 16, QLatin1Char('0')).toUpper(),
                            problem)
                        .arg(group));
                return;
            }
            list.Maps.append(map);
        }
    }

    QString ReadMap(TMapEntry& map)
    {
        if (!rom.Holds(map.Header, MapHeaderBytes))
            return QStringLiteral("its header runs past the end of the file");
        if (QString problem = ReadLayout(rom, places, map); !problem.isEmpty())
            return problem;
        // A tileset header that is neither in the table nor among the added headers gets -1.
        map.PrimaryNumber = numbers.value(map.PrimaryTileset, -1);
        map.SecondaryNumber = numbers.value(map.SecondaryTileset, -1);
        map.Section = ByteAt(rom, qint64(map.Header) + HeaderSectionField).value_or(0);
        // Names are read only when a name table was given.
        if (places.Names)
            map.Name = MapSectionName(rom, *places.Names, map.Section);
        QString problem;
        // A connection problem does not fail the map: the map is kept without connections, and a
        // note is added.
        map.Connections = ReadConnections(rom, map.Header, problem);
        if (!problem.isEmpty())
            list.Notes.append(QStringLiteral("Map %1: %2; it is drawn without them.").arg(map.Id(), problem));
        return {};
    }

    const TRomView& rom;
    const TMapPlaces& places;
    TTilesetNumbers numbers;
    QSet<qint32> listStarts;
    TMapList list;
    bool full = false;
};
} // namespace

const TMapEntry* TMapList::Find(int group, int number) const
{
    // This is a linear search that returns the first match.
    for (const TMapEntry& m : Maps)
        if (m.Group == group && m.Number == number)
            return &m;
    return nullptr;
}

TMapList ReadMapList(const TRomView& rom, const TMapPlaces& places)
{
    return TMapWalk(rom, places).Run();
}
