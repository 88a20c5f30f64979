// The demo ROM in Quenby: a FireRed-shaped game whose door table the window lists.
#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoRom.h"
#include "QuenbyWindowFixture.h"

using namespace quenby_test;

namespace {
const QByteArray& DemoRomBytes()
{
    static const QByteArray rom = MakeDemoRom();
    return rom;
}

class DemoInQuenby : public QuenbyWindowTest { };

TEST_F(DemoInQuenby, ListsTheSixDoorsWithTheirGraphics)
{
    const QString path = dir.filePath(QStringLiteral("demo-firered.gba"));
    WriteWholeFile(path, DemoRomBytes());
    frmMain& window = OpenRomPath(path);

    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Caption("lblName"), QStringLiteral("Pokémon Fire Red"));
    EXPECT_EQ(Caption("lblHeader"), QStringLiteral("BPRE"));
    EXPECT_EQ(window.DoorTable(), DEMO_DOOR_TABLE & 0x01FFFFFF);
    ASSERT_EQ(window.iDoorAmount(), 6);
    ASSERT_EQ(Doors()->count(), 6);
    EXPECT_EQ(Doors()->item(5)->text(), QStringLiteral("Door #06"));

    const QByteArray rom = ReadWholeFile(path);
    for (int door = 0; door < 6; ++door) {
        SelectDoor(door);
        bool ok = false;
        const qint32 graphics = Text("txtGraphics").toInt(&ok, 16);
        ASSERT_TRUE(ok) << door;
        EXPECT_EQ(rom.mid(graphics, 768), DemoDoorGraphics(door)) << door;
    }
    SelectDoor(1);
    EXPECT_EQ(Text("txtTileNumber"), QStringLiteral("62"));
    EXPECT_EQ(Text("txtDoorType"), QStringLiteral("1"));
    EXPECT_EQ(rom, DemoRomBytes()) << "opening only reads";
}
} // namespace
