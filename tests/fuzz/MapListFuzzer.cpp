// SPDX-License-Identifier: GPL-2.0-or-later
// The map list's walk, the map grid and its picture on any bytes: every map
// listed must fit the file and the bounds, every cell a metatile number of
// the game or the backdrop, and nothing may read outside the image.
#include "FuzzSupport.h"

#include "rom/RomView.h"
#include "maps/MapList.h"
#include "maps/MapPlayback.h"

namespace {
constexpr qsizetype MaxMapImage = 0x10000;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray image = FuzzBytes(data, std::min<size_t>(size, MaxMapImage));
    if (image.size() < 16)
        return 0;
    const TRomView rom(image);
    TMapPlaces places;
    places.RomType = TRomType(quint8(image[0]) % 3);
    places.MapBankTable = qint32(FuzzWordAt(image, 4) % quint32(image.size()));
    places.FirstTilesetHeader = qint32(FuzzWordAt(image, 12) % quint32(image.size()));
    places.TilesetCount = quint8(image[2]);
    const auto kind
        = quint8(image[1]) & 1 ? TMapNameTable::TKind::RegionEntries : TMapNameTable::TKind::NamePointers;
    places.Names
        = CheckedMapNameTable(rom, { kind, qint32(FuzzWordAt(image, 8) % quint32(image.size())), 0, 16 });

    const TMapList list = ReadMapList(rom, places);
    FUZZ_CHECK(list.Maps.size() <= MapBounds::MaxMaps, QString::number(list.Maps.size()));
    for (const TMapEntry& m : list.Maps) {
        FUZZ_CHECK(m.Width > 0 && m.Height > 0 && m.Width * m.Height <= MapBounds::MaxArea, m.Id());
        FUZZ_CHECK(m.Blocks + qint64(m.Width) * m.Height * 2 <= image.size(), m.Id());
        FUZZ_CHECK(m.Header + 0x1C <= image.size(), m.Id());
        FUZZ_CHECK(
            m.Border == 0 || m.Border + qint64(m.BorderWidth) * m.BorderHeight * 2 <= image.size(), m.Id());
        FUZZ_CHECK(m.Connections.size() <= MapBounds::MaxConnections, m.Id());
        FUZZ_CHECK(m.Name.size() <= 64 * 4, m.Id());
    }
    // A few maps drawn with their surroundings.
    const int margin = quint8(image[3]) % 8;
    for (qsizetype i = 0; i < std::min<qsizetype>(list.Maps.size(), 3); ++i) {
        TMapGrid grid(rom, list, list.Maps[i], { margin, (image[3] & 0x80) != 0 });
        FUZZ_CHECK(grid.Columns() == list.Maps[i].Width + 2 * margin, list.Maps[i].Id());
        QList<TMetatile> metatiles(1024);
        for (int y = 0; y < grid.Rows(); ++y)
            for (int x = 0; x < grid.Columns(); ++x)
                FUZZ_CHECK(grid.MetatileAt(x, y) >= -1 && grid.MetatileAt(x, y) < 1024, list.Maps[i].Id());
        const TMapPlayback playback(grid, metatiles, TGameVram(), nullptr);
        FUZZ_CHECK(playback.Picture().width() == grid.Columns() * 16, list.Maps[i].Id());
    }
    return 0;
}
