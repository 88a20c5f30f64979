// SPDX-License-Identifier: GPL-2.0-or-later
// export and import on the installed demo ROM: the window's formats, a
// changed pixel landing in exactly its byte, refusals and --dry-run.
#include "CliDemoFixture.h"
#include "gfx/IndexedPng.h"

#include <QFile>

namespace {

class CliPictures : public CliDemoTest {
protected:
    // Each test starts from an installed ROM, keeps its bytes in installed and the listing of
    // tileset 0's three animations; a failed ASSERT here stops the test before its body.
    void SetUp() override
    {
        CliDemoTest::SetUp();
        Install(rom);
        installed = ReadWholeFile(rom);
        const CliRun list = Run({ "list", rom, "0", "--json" });
        ASSERT_EQ(list.Status, 0);
        animations = list.Json["animations"].toArray();
        ASSERT_EQ(animations.size(), 3);
    }
    // Clears the high bits so the pointer can index the file bytes: 0x08123456 & 0x01FFFFFF gives
    // 0x123456.
    qint32 FrameOffset(int anim, int step) const
    {
        return qint32(animations[anim]["framePtrs"][step].toInteger() & 0x01FFFFFF);
    }

    QByteArray installed;
    QJsonArray animations;
};

TEST_F(CliPictures, ExportWritesTheFormatOfTheExtension)
{
    // The extension picks the format: PNG gives an indexed frame or, with --sheet, a sheet; BMP a
    // picture; GIF an animation. magic is the start each file must have.
    const struct {
        QStringList options;
        const char* file;
        const char* format;
        QByteArray magic;
    } cases[] = {
        { {}, "frame.png", "indexed-png", "\x89PNG" },
        { { "--step", "3" }, "frame.bmp", "picture", "BM" },
        { { "--sheet" }, "sheet.png", "sheet", "\x89PNG" },
        { { "--zoom", "2" }, "anim.gif", "gif", "GIF89a" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString out = Path(QLatin1String(c.file));
        const CliRun run
            = Run(QStringList { "export", rom, "0", "1", out, "--json", "--palette", "2" } + c.options);
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
        EXPECT_EQ(run.Json["format"].toString(), c.format);
        EXPECT_EQ(run.Json["palette"].toInt(), 2);
        EXPECT_TRUE(ReadWholeFile(out).startsWith(c.magic));
    }
    // The .pal takes the BMP case's base name, frame.
    EXPECT_TRUE(QFile::exists(Path("frame.pal"))) << "a colour picture gets its palette file";

    // Anim 1 has 16 tiles a frame, shown 8 x 2: the indexed frame is 64 x 16 colour numbers.
    const TIndexedPngRead frame = ReadIndexedPng(Path("frame.png"));
    ASSERT_EQ(frame.Kind, TIndexedPngRead::TKind::Indexed);
    EXPECT_EQ(frame.Picture.Width, 64);
    EXPECT_EQ(frame.Picture.Height, 16);
    // Four bits a pixel: the first byte's low nibble is pixel 0 and its high nibble pixel 1.
    const quint8 first = quint8(installed[FrameOffset(1, 0)]);
    EXPECT_EQ(frame.Picture.At(0, 0), first & 0x0F);
    EXPECT_EQ(frame.Picture.At(1, 0), first >> 4);

    // Both out-of-range requests fail with status 1 and, checked next, leave the ROM as installed.
    EXPECT_EQ(Run({ "export", rom, "0", "3", Path("none.png") }).Status, 1) << "there is no anim 3";
    EXPECT_EQ(Run({ "export", rom, "0", "1", "--step", "8", Path("none.png") }).Status, 1) << "nor step 8";
    EXPECT_TRUE(ReadWholeFile(rom) == installed);
}

TEST_F(CliPictures, AnImportedPixelLandsInItsByteAndNowhereElse)
{
    const QString sheet = Path("sheet.png");
    ASSERT_EQ(Run({ "export", rom, "0", "1", "--sheet", sheet }).Status, 0);
    TIndexedPngRead read = ReadIndexedPng(sheet);
    ASSERT_EQ(read.Kind, TIndexedPngRead::TKind::Indexed);
    // Step 1 is the second cell of the first row; its top left pixel is the low nibble of the frame's first
    // byte.
    const int x = read.Picture.Width / 8;
    const quint8 old = read.Picture.At(x, 0);
    // Adding one modulo 16 keeps the colour within four bits: 15 wraps to 0.
    read.Picture.Set(x, 0, quint8((old + 1) % 16));
    ASSERT_TRUE(WriteIndexedPng(read.Picture, sheet).isEmpty());

    // A dry run reports the writes and says they would be saved, but changes neither the file nor
    // the backups.
    const CliRun dry = Run({ "import", rom, "0", "1", sheet, "--sheet", "--dry-run", "--json" });
    ASSERT_EQ(dry.Status, 0) << dry.Err.toStdString();
    EXPECT_FALSE(dry.Json["writes"].toArray().isEmpty());
    EXPECT_FALSE(dry.Err.contains(QLatin1String("Changes saved successfull"))) << "nothing was saved";
    EXPECT_TRUE(dry.Err.contains(QLatin1String("The changes would be saved"))) << dry.Err.toStdString();
    EXPECT_TRUE(ReadWholeFile(rom) == installed);
    EXPECT_FALSE(HasBackups());

    const CliRun run = Run({ "import", rom, "0", "1", sheet, "--sheet", "--json" });
    ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Json["saved"].toBool());
    // Without --no-backup the real import makes a backup.
    EXPECT_FALSE(run.Json["backup"].isNull());
    QByteArray expected = installed;
    const qint32 at = FrameOffset(1, 1);
    // Only the low nibble of step 1's first byte changes; the high nibble, the neighbouring pixel,
    // is kept.
    expected[at] = char((quint8(expected[at]) & 0xF0) | ((old + 1) % 16));
    EXPECT_TRUE(ReadWholeFile(rom) == expected);

    // A frame exported and imported again changes nothing.
    const QString frame = Path("frame.png");
    ASSERT_EQ(Run({ "export", rom, "0", "2", "--step", "4", frame }).Status, 0);
    // --no-backup keeps the round trip from adding a backup; the bytes must still equal expected.
    ASSERT_EQ(Run({ "import", rom, "0", "2", frame, "--step", "4", "--no-backup" }).Status, 0);
    EXPECT_TRUE(ReadWholeFile(rom) == expected);
}

TEST_F(CliPictures, ARefusedImportLeavesTheRomByteIdentical)
{
    // Anim 0's sheet does not fit anim 1's arrangement.
    const QString sheet = Path("anim0.png");
    ASSERT_EQ(Run({ "export", rom, "0", "0", "--sheet", sheet }).Status, 0);
    // The sheet's arrangement does not match anim 1's, so the import fails with a message and
    // writes nothing.
    const CliRun run = Run({ "import", rom, "0", "1", sheet, "--sheet", "--json" });
    EXPECT_EQ(run.Status, 1);
    EXPECT_FALSE(run.Json["ok"].toBool());
    EXPECT_FALSE(run.Err.isEmpty());

    WriteWholeFile(Path("broken.png"), "no picture at all");
    // Bytes that are no picture and a file that does not exist both fail with status 1.
    EXPECT_EQ(Run({ "import", rom, "0", "1", Path("broken.png") }).Status, 1);
    EXPECT_EQ(Run({ "import", rom, "0", "1", Path("missing.png") }).Status, 1);
    EXPECT_TRUE(ReadWholeFile(rom) == installed);
    EXPECT_FALSE(HasBackups());
}

} // namespace
