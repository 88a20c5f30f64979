// SPDX-License-Identifier: GPL-2.0-or-later
// maps and map on the demo ROM: one line a map, the JSON fields, a PNG of a
// frame and a GIF of a cycle, and the usage errors.
#include "CliDemoFixture.h"
#include "DemoAddedHeader.h"

#include <QFile>
#include <QImage>

namespace {
using CliMaps = CliDemoTest;

TEST_F(CliMaps, MapsListsEveryMapOnALineOfItsOwn)
{
    const CliRun text = Run({ "maps", rom });
    ASSERT_EQ(text.Status, 0) << text.Err.toStdString();
    // trimmed drops the trailing newline, so the split yields one entry per map and no empty last
    // line.
    const QStringList lines = QString::fromUtf8(text.Out).trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 4);
    // A line holds, separated by tabs, GROUP.NUM, the name, the size, both tilesets with their
    // header offsets, and the connections.
    EXPECT_EQ(lines[0],
        QStringLiteral(
            "0.0\tPALLET TOWN\t24 x 20\ttilesets 0 ($2D4A94) + 1 ($2D4AAC)\tconnections: north 0.1 at 0, "
            "east 1.0 at 5"));

    const CliRun json = Run({ "maps", rom, "--json" });
    ASSERT_EQ(json.Status, 0);
    const QJsonArray maps = json.Json["maps"].toArray();
    ASSERT_EQ(maps.size(), 4);
    // The second map in the JSON array is VIRIDIAN CITY, with tileset 3 as its secondary.
    const QJsonObject route = maps[1].toObject();
    EXPECT_EQ(route["name"].toString(), QStringLiteral("VIRIDIAN CITY"));
    EXPECT_EQ(route["width"].toInt(), 24);
    EXPECT_EQ(route["secondaryTileset"]["number"].toInt(), 3);
    EXPECT_EQ(route["secondaryTileset"]["header"].toInt(), 0x2D4ADC);
    EXPECT_EQ(route["connections"][0]["direction"].toString(), QStringLiteral("south"));
    EXPECT_TRUE(json.Json["notes"].toArray().isEmpty());
}

TEST_F(CliMaps, MapDrawsAFramePngAndACycleGifWithoutTouchingTheRom)
{
    // Snapshot taken before drawing, so the last check proves map only reads the ROM.
    const QByteArray before = ReadWholeFile(rom);
    const QString png = Path(QStringLiteral("town.png"));
    const CliRun still = Run({ "map", rom, "0.0", png, "--connections", "--zoom", "2", "--frame", "40" });
    ASSERT_EQ(still.Status, 0) << still.Err.toStdString();
    const QImage picture(png);
    // 24 x 20 metatiles plus 7 on each side gives 38 x 34; at --zoom 2 each metatile is 32 pixels,
    // so 1216 x 1088.
    EXPECT_EQ(picture.size(), QSize((24 + 14) * 32, (20 + 14) * 32))
        << "7 metatiles around with --connections";

    const QString gif = Path(QStringLiteral("town.gif"));
    const CliRun moving = Run({ "map", rom, "0.0", gif, "--json" });
    ASSERT_EQ(moving.Status, 0) << moving.Err.toStdString();
    // Without --frames the GIF holds exactly one cycle, and a cycle must be longer than one frame.
    EXPECT_GT(moving.Json["cycle"].toInteger(), 1);
    EXPECT_EQ(moving.Json["frames"].toInteger(), moving.Json["cycle"].toInteger()) << "one whole cycle";
    QFile file(gif);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first six bytes of a GIF89a file are its signature.
    EXPECT_TRUE(file.read(6) == "GIF89a");
    EXPECT_EQ(ReadWholeFile(rom), before);
}

TEST_F(CliMaps, MapRefusesWhatItCannotDo)
{
    // A map the ROM lacks fails with status 1; malformed arguments fail with status 2. Each case's
    // text must appear in Err.
    const struct {
        QStringList arguments;
        int status;
        const char* error;
    } cases[] = {
        { { "map", rom, "9.9", Path("x.png") }, 1, "The ROM has no map 9.9." },
        { { "map", rom, "0", Path("x.png") }, 2, "GROUP.NUM" },
        { { "map", rom, "0.0", Path("x.bmp") }, 2, "OUT must end in .png or .gif." },
        { { "map", rom, "0.0", Path("x.png"), "--frames", "4" }, 2, "--frames is for GIFs." },
        { { "map", rom, "0.0", Path("x.gif"), "--frames", "5000" }, 2, "--frames" },
        { { "map", rom, "0.0", Path("x.png"), "--border", "65" }, 2, "--border" },
    };
    for (const auto& c : cases) {
        const CliRun run = Run(c.arguments);
        EXPECT_EQ(run.Status, c.status) << c.error;
        EXPECT_TRUE(run.Err.contains(QLatin1String(c.error))) << run.Err.toStdString();
    }
}
// The town pointed at a copy of its secondary tileset's header: maps gives
// the copy the number info gives it, and list (read-only before Insert
// Routine), add and export take it by that number or by its header's offset.
TEST_F(CliMaps, AHeaderOutsideTheTableIsNumberedAndNamedByItsOffset)
{
    // Make returns an empty array when it cannot build the modified image, so the test stops
    // there.
    const QByteArray bytes = DemoAddedHeader::Make(Demo());
    ASSERT_FALSE(bytes.isEmpty());
    const QString hack = Copy(QStringLiteral("hack.gba"), bytes);
    const CliRun info = Run({ "info", hack, "--json" });
    ASSERT_EQ(info.Status, 0) << info.Err.toStdString();
    const QJsonArray added = info.Json["addedTilesetHeaders"].toArray();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0]["header"].toInt(), DemoAddedHeader::Copy);
    // The number info assigns to the added header is the one maps, list, add and export must use.
    const int number = added[0]["tileset"].toInt();
    const QString offset = QStringLiteral("$E00000");

    const CliRun maps = Run({ "maps", hack });
    ASSERT_EQ(maps.Status, 0) << maps.Err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(maps.Out).startsWith(
        QStringLiteral("0.0\tPALLET TOWN\t24 x 20\ttilesets 0 ($2D4A94) + %1 ($E00000)\t").arg(number)))
        << maps.Out.toStdString();
    const CliRun mapsJson = Run({ "maps", hack, "--json" });
    EXPECT_EQ(mapsJson.Json["maps"][0]["secondaryTileset"]["number"].toInt(), number);

    // Before Insert Routine: what the conversion finds in the copy's start-up routine, as in the original's.
    const CliRun original = Run({ "list", hack, "1", "--json" });
    const CliRun before = Run({ "list", hack, offset, "--json" });
    ASSERT_EQ(before.Status, 0) << before.Err.toStdString();
    EXPECT_TRUE(before.Json["readOnly"].toBool());
    EXPECT_EQ(before.Json["tileset"].toInt(), number);
    EXPECT_EQ(before.Json["tilesetHeader"].toInt(), DemoAddedHeader::Copy);
    ASSERT_GT(original.Json["count"].toInt(), 0);
    EXPECT_EQ(before.Json["count"].toInt(), original.Json["count"].toInt());

    Install(hack);
    // After installing, the copy is looked up by number and must have as many animations as
    // tileset 1.
    const int count = Run({ "list", hack, QString::number(number), "--json" }).Json["count"].toInt();
    EXPECT_EQ(count, original.Json["count"].toInt()) << "the copy got animations of its own";
    const CliRun add = Run({ "add", hack, offset, "--start", "700", "--tiles", "2", "--copy-current", "--auto",
        "--no-backup", "--json" });
    ASSERT_EQ(add.Status, 0) << add.Err.toStdString();
    EXPECT_EQ(add.Json["tileset"].toInt(), number);
    // add appends, so the new animation's index equals the count before it.
    EXPECT_EQ(add.Json["anim"].toInt(), count);
    const CliRun after = Run({ "list", hack, offset, "--json" });
    EXPECT_FALSE(after.Json["readOnly"].toBool());
    EXPECT_EQ(after.Json["count"].toInt(), count + 1);
    // Adding to the copy must not change tileset 1's count.
    EXPECT_EQ(Run({ "list", hack, "1", "--json" }).Json["count"].toInt(), count) << "the original is left alone";
    // The new animation, index count, is exported through the header's offset and reported under
    // the copy's number.
    const CliRun exported = Run({ "export", hack, offset, QString::number(count), Path("new.png"), "--json" });
    ASSERT_EQ(exported.Status, 0) << exported.Err.toStdString();
    EXPECT_EQ(exported.Json["tileset"].toInt(), number);
}
} // namespace
