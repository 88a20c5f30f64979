// SPDX-License-Identifier: GPL-2.0-or-later
// The demo's first map in the Map View's playback: frame N is the picture
// after the game's per-frame update ran N times since the map was entered,
// before Insert Routine (the demo's own code) and after it (the installed
// routine), against the copies the ROM's code queues on the emulated GBA
// applied to the loaded tiles and composed plainly.
#include "DemoLayout.h"
#include "DemoQueue.h"
#include "DemoRomImage.h"
#include "GbaMachine.h"
#include "RomBuilder.h"
#include "ScriptedFreeOffsetAsker.h"
#include "SorrelTestSupport.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "maps/GameMaps.h"
#include "maps/MapScene.h"
#include "rom/Rom.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {
// Metatile ids below this count read the primary tileset's block table and ids from it on read the
// secondary's, less 640. Palette slots below FireRedPrimaryPalettes read the primary's palette
// data and the rest the secondary's, but both are indexed by the absolute slot: slot 8 reads 8 *
// 32 bytes into the secondary's palettes.
constexpr int FireRedPrimaryMetatiles = 640;
constexpr int FireRedPrimaryPalettes = 7;

// The demo ROM is written to a temporary file and opened from there, so that Insert Routine writes
// to that file and Open can read the result back.
class DemoMapPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        path = tmp.filePath(QStringLiteral("demo.gba"));
        WriteWholeFile(path, DemoRom());
        Open();
    }
    // The ROM is closed first so Open can run again after the file was rewritten or changed by
    // Insert Routine. The configuration and map list are built anew from the bytes now on disk.
    void Open()
    {
        rom.CloseFile();
        rom.FileName = path;
        rom.OpenFile();
        ASSERT_TRUE(rom.Opened);
        config = std::make_unique<TConfiguration>(rom, QStringLiteral(SORREL_PROGRAM_DIR));
        config->LoadConfiguration();
        list = ReadGameMaps(*config);
        ASSERT_FALSE(list.Maps.isEmpty()) << list.Notes.join(QLatin1Char('\n')).toStdString();
    }

    // The BG tiles as the two tilesets of map 0.0 load them.
    QByteArray LoadedTiles()
    {
        // 1024 tiles of 32 bytes each, since a 4-bit 8 x 8 tile packs two pixels per byte. The
        // primary fills tiles 0 to 639 and the secondary fills 640 to 1023, which matches the
        // 10-bit tile number Plain masks out with 0x3FF.
        QByteArray tiles(1024 * 32, '\0');
        auto slot = std::make_unique<TTilesetAnimData>();
        // One slot is reused for both loads. Each replace must copy its bytes before the next load
        // overwrites Tiles.Data, and that data must hold at least 640 or 384 tiles.
        LoadTilesetAt(*config, list.Maps.first().PrimaryTileset, slot->Tileset, slot->Palette);
        tiles.replace(0, 640 * 32,
            QByteArray(reinterpret_cast<const char*>(slot->Tileset.Tiles.Data.data()), 640 * 32));
        LoadTilesetAt(*config, list.Maps.first().SecondaryTileset, slot->Tileset, slot->Palette);
        tiles.replace(640 * 32, 384 * 32,
            QByteArray(reinterpret_cast<const char*>(slot->Tileset.Tiles.Data.data()), 384 * 32));
        return tiles;
    }

    quint16 Half(const QByteArray& bytes, qint64 at) const
    {
        return qFromLittleEndian<quint16>(bytes.constData() + at);
    }
    qint32 Offset(const QByteArray& bytes, qint64 at) const
    {
        // Turns a pointer into GBA ROM space into a file offset: 0x08123456 gives 0x123456.
        return qint32(qFromLittleEndian<quint32>(bytes.constData() + at) - 0x08000000u);
    }

    // Map 0.0 composed plainly from the ROM's bytes and these BG tiles.
    QImage Plain(const QByteArray& bytes, const QByteArray& tiles) const
    {
        const TMapEntry& m = list.Maps.first();
        // The tileset header keeps the metatile block pointer at +12 and the palette pointer at
        // +8, and both are read from the same bytes the picture is built from.
        const qint32 blocks[2]
            = { Offset(bytes, m.PrimaryTileset + 12), Offset(bytes, m.SecondaryTileset + 12) };
        const qint32 palettes[2]
            = { Offset(bytes, m.PrimaryTileset + 8), Offset(bytes, m.SecondaryTileset + 8) };
        // Colours are BGR555, with red in bits 0 to 4, green in 5 to 9 and blue in 10 to 14, each
        // scaled by 8. So 0x7FFF gives (248, 248, 248).
        const auto colour = [&](int slot, int c) {
            const quint16 v
                = Half(bytes, palettes[slot < FireRedPrimaryPalettes ? 0 : 1] + slot * 32 + c * 2);
            return qRgb((v & 31) * 8, ((v >> 5) & 31) * 8, ((v >> 10) & 31) * 8);
        };
        QImage picture(m.Width * 16, m.Height * 16, QImage::Format_RGB32);
        for (int py = 0; py < picture.height(); ++py)
            for (int px = 0; px < picture.width(); ++px) {
                // Only the low 10 bits of a map block entry select the metatile, and the higher
                // bits are dropped.
                const int id = Half(bytes, m.Blocks + 2 * ((py / 16) * m.Width + px / 16)) & 0x3FF;
                const bool second = id >= FireRedPrimaryMetatiles;
                // A metatile is 16 bytes: two layers of four 2-byte tile entries. Id 645, for
                // example, is the secondary's metatile 5, at 80 bytes into its block table.
                const qint64 metatile
                    = blocks[second ? 1 : 0] + 16 * (second ? id - FireRedPrimaryMetatiles : id);
                // Colour 0 of slot 0 is the backdrop, which shows where both layers have colour
                // index 0.
                QRgb shown = colour(0, 0);
                for (int layer = 0; layer < 2; ++layer) {
                    // The entry index is 4 * layer, plus 2 for the lower tile row, plus 1 for the
                    // right tile column. A pixel at (9, 3) inside the metatile uses entry 1 of
                    // each layer.
                    const quint16 e
                        = Half(bytes, metatile + 2 * (4 * layer + (py % 16) / 8 * 2 + (px % 16) / 8));
                    // Bit 0x400 flips the tile horizontally and bit 0x800 flips it vertically. The
                    // top four bits, e >> 12, choose the palette slot.
                    const int x = e & 0x400 ? 7 - px % 8 : px % 8;
                    const int y = e & 0x800 ? 7 - py % 8 : py % 8;
                    // Each tile row is 4 bytes. An even x takes the low nibble and an odd x takes
                    // the high one. Index 0 is transparent, so layer 1 covers layer 0 only where
                    // it has colour.
                    const quint8 b = quint8(tiles[(e & 0x3FF) * 32 + y * 4 + x / 2]);
                    if (const int c = x & 1 ? b >> 4 : b & 15; c != 0)
                        shown = colour(e >> 12, c);
                }
                picture.setPixel(px, py, shown);
            }
        return picture;
    }

    // Runs the ROM's own code from entering map 0.0 and compares the
    // playback's picture with the plain one at each frame of frames.
    void ExpectFramesOfTheCode(const QList<qint64>& frames)
    {
        // The bytes are taken from the open ROM, so after Insert Routine the emulated GBA runs the
        // installed routine rather than the demo's code.
        const QByteArray bytes = QByteArray(rom.View().data(), rom.View().size());
        const auto scene = BuildMapScene(*config, list, list.Maps.first(), { 0, false });
        ASSERT_NE(scene->Playback->Source(), nullptr) << scene->Timing.toStdString();
        QByteArray tiles = LoadedTiles();
        TGbaMachine machine(bytes);
        EnterFirstMap(machine, bytes);
        // Frame 0 is compared after initialisation and before any per-frame update, matching the
        // playback's own frame 0.
        machine.Call(DEMO_INIT_TILESET_ANIMS);
        int changedFrames = 0;
        QImage last = scene->Playback->Picture().copy();
        for (qint64 frame = 0; frame <= frames.last(); ++frame) {
            if (frame > 0) {
                machine.Call(DEMO_UPDATE_TILESET_ANIMS);
                // Only copies that land wholly inside the 1024 BG tiles are applied. Their source
                // is a ROM address, read from the same bytes.
                for (const TQueued& q : QueuedCopies(machine))
                    if (q.Destination >= DEMO_VRAM && q.Destination + q.Size <= DEMO_VRAM + 1024 * 32)
                        tiles.replace(qsizetype(q.Destination - DEMO_VRAM), q.Size,
                            bytes.mid(qsizetype(q.Source - 0x08000000u), q.Size));
                // A frame counts as changed when AdvanceTo reports a non-empty result.
                changedFrames += scene->Playback->AdvanceTo(frame).isEmpty() ? 0 : 1;
            }
            // The loop stops at frames.last(), so the list must end with its largest frame.
            if (frames.contains(frame)) {
                EXPECT_EQ(scene->Playback->Picture(), Plain(bytes, tiles)) << "frame " << frame;
            }
        }
        EXPECT_GT(changedFrames, 10);
        EXPECT_NE(scene->Playback->Picture(), last) << "the map's water and flowers moved";
    }

    QTemporaryDir tmp;
    QString path;
    TRom rom;
    MessageRecorder messages;
    std::unique_ptr<TConfiguration> config;
    TMapList list;
};

TEST_F(DemoMapPlayback, BeforeInsertRoutineFrameNIsWhatTheGamesOwnCodeCopied)
{
    ExpectFramesOfTheCode({ 0, 1, 7, 16, 33, 100, 257, 641, 1000 });
}

TEST_F(DemoMapPlayback, AfterInsertRoutineFrameNIsWhatTheInstalledRoutineCopies)
{
    // Each timing starts from a freshly written demo ROM, because a second Insert Routine on the
    // same file is refused. The asker answers with the configuration's search start for the
    // free-offset question.
    for (const TGameTiming timing : { TGameTiming::Table, TGameTiming::Exact }) {
        WriteWholeFile(path, DemoRom());
        Open();
        ScriptedFreeOffsetAsker asker;
        asker.Answers << config->SuchBeginn;
        auto state = std::make_unique<TTilesetAnimData>();
        TRoutineInstallation installation(rom, *config, asker);
        ASSERT_EQ(installation.InsertRoutineCommand(*state, timing), TInsertRoutineResult::Installed);
        // Reopening makes the configuration and map list read the installed routine back from the
        // file.
        Open();
        // Frames 255 and 256 straddle the 256-frame cycle the installed routine plays.
        ExpectFramesOfTheCode({ 0, 1, 16, 100, 255, 256, 600, 1000 });
    }
}

TEST_F(DemoMapPlayback, TheWritersTellWhichAnimationChangesATile)
{
    const auto before = BuildMapScene(*config, list, list.Maps.first(), { 0, false });
    ASSERT_FALSE(before->WritersOfTile(DEMO_WATER_TILE).isEmpty());
    EXPECT_EQ(before->WritersOfTile(DEMO_WATER_TILE).first().Animation, -1)
        << "the game's code names no header";
    EXPECT_TRUE(before->WritersOfTile(1).isEmpty()) << "grass does not move";
    EXPECT_GT(before->Cycle, 0);

    ScriptedFreeOffsetAsker asker;
    asker.Answers << config->SuchBeginn;
    auto state = std::make_unique<TTilesetAnimData>();
    TRoutineInstallation installation(rom, *config, asker);
    ASSERT_EQ(installation.InsertRoutineCommand(*state, TGameTiming::Table), TInsertRoutineResult::Installed);
    const auto after = BuildMapScene(*config, list, list.Maps.first(), { 0, false });
    EXPECT_EQ(after->Cycle, 256);
    // The lookup is three tiles past DEMO_WATER_TILE, yet the single writer found reports the
    // whole run from DEMO_WATER_TILE. So writers are matched by the range they cover.
    const QList<TTileWriter> water = after->WritersOfTile(DEMO_WATER_TILE + 3);
    ASSERT_EQ(water.size(), 1);
    EXPECT_EQ(water.first().Side, TTileCopy::TSide::Primary);
    EXPECT_EQ(water.first().First, DEMO_WATER_TILE);
    EXPECT_EQ(water.first().Amount, DEMO_WATER_TILES);
    EXPECT_GE(water.first().Animation, 0);
    const QList<TTileWriter> fountain = after->WritersOfTile(DEMO_FOUNTAIN_TILE);
    ASSERT_EQ(fountain.size(), 1);
    EXPECT_EQ(fountain.first().Side, TTileCopy::TSide::Secondary);
}
} // namespace
