// SPDX-License-Identifier: GPL-2.0-or-later
// The door tables of FireRed 1.0, Ruby 1.0 and Emerald as the games keep them
// (their place, pointer sites, door count and each door's size byte), each
// door's graphics right after the one before: quenby-cli counts the doors of
// each shape and exports each door's own block, never the next door's bytes.
#include "CliFixture.h"

using namespace quenby_test;

namespace {
struct GameTable {
    const char* code;
    qint32 table;
    int doors;
    quint8 (*sizeByte)(int door); // door from 0
    qint32 firstGraphics;
    QJsonObject shapes; // doors of each shape, as info --json counts them
};

// Names the case in a failure instead of its bytes.
void PrintTo(const GameTable& c, std::ostream* os)
{
    *os << c.code;
}

// FireRed 1.0 has 24 doors of 1 × 1 and 8 of 1 × 2 blocks; door #01's 384
// bytes end at 0x353228, where door #02's begin.
quint8 FireRedSize(int door)
{
    return door < 24 ? 0 : 1;
}
// Ruby's byte 3 is padding, always 0.
quint8 RubySize(int)
{
    return 0;
}
// Emerald's door #47 (the Battle Tower's multi corridor) is its one 2 × 2 door.
quint8 EmeraldSize(int door)
{
    return door == 46 ? 2 : 1;
}

int BlockBytes(const char* code, quint8 size)
{
    const QByteArray game(code);
    if (game.startsWith("BPR"))
        return size == 0 ? 384 : 768;
    return game.startsWith("BPE") && size == 2 ? 1536 : 768;
}

class GameShapedTables : public QuenbyCliTest, public testing::WithParamInterface<GameTable> {
protected:
    qint32 Graphics(int door) const
    {
        qint32 at = GetParam().firstGraphics;
        for (int i = 0; i < door; ++i)
            at += BlockBytes(GetParam().code, GetParam().sizeByte(i));
        return at;
    }

    RomBuilder GameRom() const
    {
        const GameTable& game = GetParam();
        RomBuilder rom(0x1000000);
        rom.GameCode(game.code);
        for (qint32 site : Game(game.code).PointerSites)
            rom.Pointer(site, game.table);
        const qint32 palettes = Graphics(game.doors);
        for (int i = 0; i < game.doors; ++i) {
            const qint32 entry = game.table + 12 * i;
            rom.Halfword(entry, quint16(0x200 + i)).Byte(entry + 3, game.sizeByte(i));
            rom.Pointer(entry + 4, Graphics(i)).Pointer(entry + 8, palettes + 8 * i);
            rom.Fill(Graphics(i), Graphics(i + 1) - Graphics(i), char(i + 1));
        }
        return rom; // the all-zero end entry follows
    }
};

TEST_P(GameShapedTables, InfoCountsEachShapeAndExportWritesEachDoorsOwnBlock)
{
    const GameTable& game = GetParam();
    GameRom().WriteTo(RomPath());
    const QJsonObject info = Cli({ "info", RomPath(), "--json" }).Json();
    EXPECT_EQ(info["doorCount"].toInt(), game.doors);
    EXPECT_EQ(info["doorTableOffset"].toInteger(), game.table);
    EXPECT_EQ(info["doorShapes"].toObject(), game.shapes);

    // One door of each shape: its block, filled with its number, and not a byte of the next door's.
    QSet<QString> shown;
    for (int door = 0; door < game.doors; ++door) {
        const CliRun run
            = Cli({ "export", RomPath(), QString::number(door + 1), Path("door.bin"), "--json" });
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        const QString shape = run.Json()["shape"].toString();
        if (shown.contains(shape))
            continue;
        shown.insert(shape);
        const int bytes = BlockBytes(game.code, game.sizeByte(door));
        EXPECT_EQ(run.Json()["bytes"].toInt(), bytes) << shape.toStdString();
        EXPECT_EQ(ReadWholeFile(Path("door.bin")), QByteArray(bytes, char(door + 1))) << shape.toStdString();
    }
    EXPECT_EQ(shown.size(), game.shapes.size());
}

INSTANTIATE_TEST_SUITE_P(Games, GameShapedTables,
    testing::Values(
        GameTable { "BPRE", 0x35B5D8, 32, FireRedSize, 0x353228 - 384, { { "1x1", 24 }, { "1x2", 8 } } },
        GameTable { "AXVE", 0x30F9B4, 34, RubySize, 0x3A0000, { { "1x2", 34 } } },
        GameTable { "BPEE", 0x497174, 53, EmeraldSize, 0x480000, { { "1x2", 52 }, { "2x2", 1 } } }),
    [](const auto& info) { return std::string(info.param.code); });
} // namespace
