// SPDX-License-Identifier: GPL-2.0-or-later
// A map drawn as the game composes it: both layers, flips, palette slots,
// colour 0 over the backdrop, the border pattern and the connected maps'
// edges, against a plain composition from the same bytes.
#include "MapFixture.h"

#include "rom/RomView.h"
#include "maps/GameMaps.h"
#include "maps/MapScene.h"

#include <gtest/gtest.h>

namespace {
using namespace MapFixture;

int FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -2;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return y * a.width() + x;
    return -1;
}

class MapComposition : public ::testing::Test {
protected:
    MapRom fixture;
    TMapList list = ReadGameMaps(*fixture.config);
};

TEST_F(MapComposition, TheListHoldsEachMapWithItsLayoutTilesetsAndConnections)
{
    ASSERT_EQ(list.Maps.size(), 3) << list.Notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(list.Notes.isEmpty());
    const TMapEntry& m = list.Maps.first();
    EXPECT_EQ(m.Id(), QStringLiteral("0.0"));
    EXPECT_EQ(m.Header, Map0);
    EXPECT_EQ(m.Width, Width0);
    EXPECT_EQ(m.Height, Height0);
    EXPECT_EQ(m.BorderWidth, BorderWidth0) << "FireRed's layouts carry their border's size";
    EXPECT_EQ(m.BorderHeight, BorderHeight0);
    EXPECT_EQ(m.PrimaryNumber, 0);
    EXPECT_EQ(m.SecondaryNumber, 1);
    EXPECT_EQ(list.Maps[1].PrimaryNumber, 2);
    using D = TMapConnection::TDirection;
    EXPECT_EQ(m.Connections,
        (QList<TMapConnection> { { D::North, NorthOffset, 0, 1 }, { D::East, EastOffset, 0, 2 } }));
}

TEST_F(MapComposition, MapBorderAndConnectionsMatchAPlainComposition)
{
    struct TCase {
        int margin;
        bool connections;
    };
    for (const TCase c : { TCase { 0, false }, TCase { 3, false }, TCase { 3, true }, TCase { 7, true } }) {
        const auto scene
            = BuildMapScene(*fixture.config, list, list.Maps.first(), { c.margin, c.connections });
        const QImage& shown = scene->Playback->Picture();
        const QImage reference = ReferencePicture(fixture.image.Image(), c.margin, c.connections);
        EXPECT_EQ(FirstDifference(shown, reference), -1)
            << "margin " << c.margin << (c.connections ? " with" : " without") << " connections";
    }
}

TEST_F(MapComposition, TheGridTellsWhatEachCellIs)
{
    const TMapGrid grid(TRomView(fixture.rom.View()), list, list.Maps.first(), { 2, true });
    EXPECT_EQ(grid.Columns(), Width0 + 4);
    EXPECT_EQ(grid.Rows(), Height0 + 4);
    EXPECT_EQ(grid.KindAt(2, 2), TMapGrid::TCell::Map);
    EXPECT_EQ(grid.KindAt(0, 0), TMapGrid::TCell::Border);
    // North: map 0.1 from column -1 to 2, its last two rows.
    EXPECT_EQ(grid.KindAt(2, 1), TMapGrid::TCell::Connection);
    ASSERT_NE(grid.ConnectionAt(2, 1), nullptr);
    EXPECT_EQ(grid.ConnectionAt(2, 1)->Number, 1);
    EXPECT_EQ(grid.KindAt(6, 1), TMapGrid::TCell::Border) << "past the north map's right edge";
    EXPECT_EQ(grid.ConnectionAt(7, 5)->Number, 2) << "east, from row 2 on";
    EXPECT_EQ(grid.KindAt(7, 3), TMapGrid::TCell::Border);
}

TEST_F(MapComposition, AMapWithoutAnimationsStaysStill)
{
    const auto scene = BuildMapScene(*fixture.config, list, list.Maps.first(), { 1, true });
    EXPECT_EQ(scene->Cycle, 0);
    EXPECT_TRUE(scene->Writers.isEmpty());
    EXPECT_TRUE(scene->Playback->AdvanceTo(100).isEmpty());
    EXPECT_EQ(scene->Playback->Frame(), 100);
}
// A map editor's tileset: map 0.0's secondary header copied into free space
// and the layout pointed at the copy; map 0.2's secondary pointed at bytes
// that are no header. The copy has the number after the table's last
// tileset, as everywhere else, and the map draws with it as before.
TEST(MapOnAddedHeader, TakesTheNumberAfterTheTableAndDrawsWithIt)
{
    constexpr qint32 Copy = 0x18000, NoHeader = 0x19000;
    MapRom fixture([](RomBuilder& image) {
        image.Bytes(Copy, image.Image().mid(0x2000 + 24, 24));
        image.Pointer(Layout0 + 20, Copy).Pointer(Layout2 + 20, NoHeader);
    });
    ASSERT_EQ(fixture.config->AddedTilesetHeaders, QList<qint32> { Copy });
    const qint32 copyNumber = fixture.config->TilesetNumberAt(Copy);
    EXPECT_EQ(copyNumber, 4) << "tilesets 0 to 3 in the table";
    const TMapList list = ReadGameMaps(*fixture.config);
    ASSERT_EQ(list.Maps.size(), 3) << list.Notes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(list.Maps[0].PrimaryNumber, 0);
    EXPECT_EQ(list.Maps[0].SecondaryTileset, Copy);
    EXPECT_EQ(list.Maps[0].SecondaryNumber, copyNumber);
    EXPECT_EQ(list.Maps[2].SecondaryTileset, NoHeader);
    EXPECT_EQ(list.Maps[2].SecondaryNumber, -1) << "no pointers in it: not numbered";

    const auto scene = BuildMapScene(*fixture.config, list, list.Maps.first(), { 3, true });
    EXPECT_EQ(scene->PrimaryNumber, 0);
    EXPECT_EQ(scene->SecondaryNumber, copyNumber) << "what a click on the map loads";
    EXPECT_EQ(FirstDifference(scene->Playback->Picture(), ReferencePicture(fixture.image.Image(), 3, true)), -1);
}
} // namespace
