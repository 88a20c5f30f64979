// SPDX-License-Identifier: GPL-2.0-or-later
// Each door shape drawn in its game's own palette: the sheet has the door's
// shape and each tile the slot its palette number names, the window and
// quenby-cli write the same sheet, an edited sheet changes only the door's
// block, and the navigator's tiles show the slots the sheet gives them.
#include "CliFixture.h"
#include "MapTablesBuilder.h"
#include "gfx/GbaGraphics.h"
#include "tileeditor/GBATileEditor.h"

#include <QImage>
#include <set>

using namespace quenby_test;

namespace {
struct PaletteShapeCase {
    const char* code;
    quint8 sizeByte; // entry byte 3
    int blocksWide;
    int blocksHigh;
    qint32 mapGroups;
    int primarySlots; // slots below this are the primary tileset's
    quint16 metatile; // the block the door opens on, held by the fixture's map
    std::array<quint8, 8> numbers; // the door's palette numbers
};

// Names the case in a failure instead of its bytes.
void PrintTo(const PaletteShapeCase& c, std::ostream* os)
{
    *os << c.code << ", size byte " << int(c.sizeByte);
}

std::ostream& operator<<(std::ostream& out, const PaletteShapeCase& c)
{
    return out << c.code << " " << c.blocksWide << "x" << c.blocksHigh;
}

// Door 1's block, then door 2's right after it; the maps' data far beyond.
constexpr qint32 FirstDoorGraphics = 0x91000;
constexpr qint32 FirstDoorNumbers = 0x90800;
constexpr int PrimaryTag = 1;
constexpr int SecondaryTag = 2;

class BlocksInGamePalette : public QuenbyCliTest, public testing::WithParamInterface<PaletteShapeCase> {
protected:
    int TilesPerFrame() const { return GetParam().blocksWide * GetParam().blocksHigh * 4; }
    int BlockBytes() const { return 3 * TilesPerFrame() * 32; }
    QSize SheetSize() const { return { 3 * 16 * GetParam().blocksWide, 16 * GetParam().blocksHigh }; }

    // The slot tile t of the block (frame after frame) uses: the number of
    // its place in the frame; a 2 × 2 door's right column repeats the left's.
    int SlotOfTile(int t) const { return GetParam().numbers[size_t(t % TilesPerFrame() % 8)]; }

    QRgb SlotColour(int slot, int colour) const
    {
        if (colour == 0)
            return qRgb(0, 0, 0); // the backdrop
        const int tag = slot < GetParam().primarySlots ? PrimaryTag : SecondaryTag;
        return ToQColor(GBAToRGB(MapTablesBuilder::TilesetColour(tag, slot, colour))).rgb();
    }

    // Top-left pixel of tile t in the sheet: frames side by side, a frame's
    // blocks top to bottom, then left to right, each block's tiles row by row.
    QPoint SheetPlace(int t) const
    {
        const int frame = t / TilesPerFrame();
        const int block = t % TilesPerFrame() / 4;
        const int inBlock = t % 4;
        return { frame * 16 * GetParam().blocksWide + block / GetParam().blocksHigh * 16 + inBlock % 2 * 8,
            block % GetParam().blocksHigh * 16 + inBlock / 2 * 8 };
    }

    RomBuilder PaletteShapeRom() const
    {
        const PaletteShapeCase& c = GetParam();
        RomBuilder rom(RomSize);
        rom.GameCode(c.code);
        rom.Fill(FreeSpaceOffset, RomSize - FreeSpaceOffset, char(0xFF));
        for (qint32 site : Game(c.code).PointerSites)
            rom.Pointer(site, TableOffset);
        for (int i = 0; i < 2; ++i) {
            const qint32 entry = EntryOffset(i);
            rom.Halfword(entry, i == 0 ? c.metatile : quint16(0x3AB)).Byte(entry + 2, 0);
            rom.Byte(entry + 3, c.sizeByte).Pointer(entry + 4, FirstDoorGraphics + BlockBytes() * i);
            rom.Pointer(entry + 8, FirstDoorNumbers + 8 * i);
            for (int k = 0; k < 8; ++k)
                rom.Byte(FirstDoorNumbers + 8 * i + k, c.numbers[size_t(k)]);
        }
        for (qint32 k = 0; k < 2 * BlockBytes(); ++k)
            rom.Byte(FirstDoorGraphics + k, quint8(k * 7 + k / 32));
        MapTablesBuilder tables(rom, c.mapGroups, 0x400000);
        const qint32 primary = tables.Tileset(PrimaryTag, false);
        const qint32 secondary = tables.Tileset(SecondaryTag, true);
        tables.Map(0, 2, 2, { c.metatile, 1 }, primary, secondary);
        tables.Finish();
        return rom;
    }

    GBATileEditor& Canvas() { return *Find<GBATileEditor>("TileEdit"); }
};

TEST_P(BlocksInGamePalette, TheSheetHasTheDoorsShapeAndEachTileItsSlotAndComesBackIntoTheBlockOnly)
{
    OpenRom(PaletteShapeRom());
    SelectDoor(0);
    const QByteArray before = Rom();
    dialogs.Answers << FileDialogChoice { Path("window.png"), 2 };
    Trigger("mnuExport");
    EXPECT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();
    const CliRun run = Cli({ "export", RomPath(), "1", Path("cli.png"), "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_EQ(run.Json()["drawnWith"].toObject()["source"].toString(), "game");
    EXPECT_EQ(run.Json()["sheetWidth"].toInt(), SheetSize().width());
    EXPECT_EQ(run.Json()["bytes"].toInt(), BlockBytes());

    const QImage sheet(Path("cli.png"));
    ASSERT_EQ(sheet.format(), QImage::Format_Indexed8);
    ASSERT_EQ(sheet.size(), SheetSize());
    EXPECT_EQ(sheet, QImage(Path("window.png"))) << "the window exports what the command line does";
    std::set<int> usedSlots;
    for (int t = 0; t < TilesPerFrame(); ++t)
        usedSlots.insert(SlotOfTile(t));
    const int colours = usedSlots.size() == 1 ? 16 : 16 * (*usedSlots.rbegin() + 1);
    ASSERT_EQ(sheet.colorCount(), colours);
    for (int t = 0; t < BlockBytes() / 32; ++t) {
        SCOPED_TRACE(t);
        const int colour = quint8(before[FirstDoorGraphics + 32 * t]) & 0x0F;
        const int index = sheet.pixelIndex(SheetPlace(t));
        EXPECT_EQ(index, (colours == 16 ? 0 : 16 * SlotOfTile(t)) + colour);
        EXPECT_EQ(sheet.color(index), SlotColour(SlotOfTile(t), colour));
    }
    const QJsonArray listed = Cli({ "list", RomPath(), "--json" })
                                  .Json()["doors"]
                                  .toArray()[0]
                                  .toObject()["drawnWith"]
                                  .toObject()["slots"]
                                  .toArray();
    EXPECT_EQ(listed.size(), qsizetype(usedSlots.size()));
    for (const QJsonValue slot : listed)
        EXPECT_TRUE(usedSlots.count(slot.toInt())) << slot.toInt();

    // Colour 5 of its own slot at the last tile's second dot: the high nibble of the block's last tile's
    // first byte.
    const int lastTile = BlockBytes() / 32 - 1;
    QImage edited = sheet;
    edited.setPixel(
        SheetPlace(lastTile) + QPoint(1, 0), uint((colours == 16 ? 0 : 16 * SlotOfTile(lastTile)) + 5));
    ASSERT_TRUE(edited.save(Path("edited.png")));
    const CliRun imported = Cli({ "import", RomPath(), "1", Path("edited.png"), "--no-backup", "--json" });
    ASSERT_EQ(imported.Status, 0) << imported.Err.toStdString();
    EXPECT_EQ(imported.Json()["bytes"].toInt(), BlockBytes());
    QByteArray expected = before;
    const qint32 changed = FirstDoorGraphics + 32 * lastTile;
    expected[changed] = char((quint8(before[changed]) & 0x0F) | 0x50);
    EXPECT_EQ(Rom(), expected) << "only that byte of the door's own block, not the next door's";
}

TEST_P(BlocksInGamePalette, TheNavigatorsTilesShowTheSlotsTheirPaletteNumbersName)
{
    Trigger("mnuEditorMode");
    OpenRom(PaletteShapeRom());
    SelectDoor(0);
    // The door band names the slots in lines that fit it, or counts them and names them in the tooltip.
    auto* label = Find<QLabel>("lblDoorPalette");
    for (const QString& line : label->text().split('\n'))
        EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->width()) << line.toStdString();
    EXPECT_TRUE(label->toolTip().startsWith(QStringLiteral("This door's tiles use slot")))
        << label->toolTip().toStdString();
    const int lastTile = BlockBytes() / 32 - 1;
    for (int t = 0; t <= lastTile + 1; ++t) {
        SCOPED_TRACE(t);
        const int shown = qMin(t, lastTile); // Next stops at the block's last tile
        EXPECT_EQ(Text("txtFrame"), QString::number(shown));
        EXPECT_EQ(Canvas().ROMAddress(), FirstDoorGraphics + 32 * shown);
        EXPECT_EQ(ToQColor(Canvas().Colors(5)).rgb(), SlotColour(SlotOfTile(shown), 5));
        EXPECT_EQ(Find<QPushButton>("optColors(5)")->toolTip(),
            QStringLiteral("Colour 5 of palette slot %1").arg(SlotOfTile(shown)));
        Click("cmdNext");
    }
}

// FireRed's 1 × 1 door takes its first four numbers, each tile its own; the
// 2 × 2 Emerald door's top row uses numbers 0-3, its bottom row 4-7; all in
// slot 7 (the secondary's, as Emerald's own 2 × 2 door) its sheet keeps 16 colours.
INSTANTIATE_TEST_SUITE_P(Shapes, BlocksInGamePalette,
    testing::Values(
        PaletteShapeCase { "BPRE", 0, 1, 1, FireRed10MapGroups, 7, 0x285, { 2, 8, 3, 9, 0, 0, 0, 0 } },
        PaletteShapeCase { "BPRE", 1, 1, 2, FireRed10MapGroups, 7, 0x101, { 2, 2, 2, 2, 8, 8, 8, 8 } },
        PaletteShapeCase { "AXVE", 0, 1, 2, Ruby10MapGroups, 6, 0x205, { 1, 1, 1, 1, 1, 1, 7, 7 } },
        PaletteShapeCase { "BPEE", 2, 2, 2, EmeraldMapGroups, 6, 0x230, { 7, 7, 7, 7, 3, 3, 3, 3 } },
        PaletteShapeCase { "BPEE", 2, 2, 2, EmeraldMapGroups, 6, 0x230, { 7, 7, 7, 7, 7, 7, 7, 7 } }),
    [](const auto& info) {
        return std::string(info.param.code) + "_" + std::to_string(info.param.blocksWide) + "x"
            + std::to_string(info.param.blocksHigh) + "_" + std::to_string(info.index);
    });
} // namespace
