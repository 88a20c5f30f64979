// SPDX-License-Identifier: GPL-2.0-or-later
#include "GfxTestSupport.h"
#include "gfx/ConvertError.h"
#include "gfx/Palette.h"
#include "rom/Errors.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// source gets a distinct 24-bit colour in every palette slot; target is filled with 0xABCDEF so
// that entries a load does not reach can be recognised.
class PaletteFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (int p = 0; p < 16; ++p)
            for (int n = 0; n < 16; ++n)
                source.Colors[p][n] = TRgb32(0x010203 * (p + 1) + 0x0F0B07 * n) & 0xFFFFFF;
        for (auto& p : target.Colors)
            p.fill(0xABCDEF);
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    TPalette source, target;
    LanguageLookups lookups;
    MessageRecorder messages;
};

TEST_F(PaletteFiles, SizesAndPadding)
{
    // SaveToFile writes palettes first to last and picks the format from the extension.
    source.SaveToFile(Path("x.pal"), 2, 2, lookups.Text());
    source.SaveToFile(Path("x.act"), 5, 5, lookups.Text());
    source.SaveToFile(Path("x.tpl"), 5, 5, lookups.Text());
    source.SaveToFile(Path("all.act"), 0, 15, lookups.Text());
    // One palette in .pal is 16 colours of 4 bytes each, 64 bytes.
    EXPECT_EQ(ReadWholeFile(Path("x.pal")).size(), 64);
    const QByteArray act = ReadWholeFile(Path("x.act"));
    // .act is always 256 RGB triples, 768 bytes; one palette fills 48 of them and the remaining
    // 720 bytes are zero.
    ASSERT_EQ(act.size(), 768);
    EXPECT_EQ(quint8(act[0]), (source.Colors[5][0] >> 16) & 0xFF) << "red first";
    EXPECT_EQ(quint8(act[2]), source.Colors[5][0] & 0xFF);
    EXPECT_EQ(act.mid(48), QByteArray(720, '\0'));
    const QByteArray tpl = ReadWholeFile(Path("x.tpl"));
    // .tpl is the 4-byte header "TLP\0" followed by the same 768 bytes as .act.
    ASSERT_EQ(tpl.size(), 772);
    EXPECT_EQ(tpl.left(4), QByteArray("TLP\0", 4));
    EXPECT_EQ(tpl.mid(4), act);
    EXPECT_EQ(ReadWholeFile(Path("all.act")).size(), 768);
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(PaletteFiles, PalLayoutIsBlueGreenRedZero)
{
    source.Colors[2][0] = 0x112233;
    source.SaveToFile(Path("x.pal"), 2, 2, lookups.Text());
    // Each .pal colour is stored as blue, green, red and a zero byte: 0x112233 becomes 33 22 11
    // 00.
    EXPECT_EQ(ReadWholeFile(Path("x.pal")).left(4), QByteArray("\x33\x22\x11\x00", 4));
}

TEST_F(PaletteFiles, BinaryRoundTripsKeepAllEightBits)
{
    for (const char* name : { "x.pal", "x.act", "x.tpl" }) {
        source.SaveToFile(Path(name), 2, 3, lookups.Text());
        // Palettes 2 and 3 of the file are read into palettes 0 and 1 in order, so a load does not
        // keep the palette numbers it was saved from.
        target.LoadFromFile(Path(name), 0, 1, lookups.Text());
        EXPECT_EQ(target.Colors[0], source.Colors[2]) << name;
        EXPECT_EQ(target.Colors[1], source.Colors[3]) << name;
        EXPECT_EQ(target.Colors[2][0], 0xABCDEFu)
            << name << ": palettes outside the range keep their colours";
    }
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(PaletteFiles, GplIsByteSwappedDecimalWithFiveBitPrecision)
{
    source.Colors[0][0] = 0xF8F8F8;
    source.Colors[0][1] = 0xF80000;
    source.Colors[0][2] = 0x0C0D0E;
    source.SaveToFile(Path("x.gpl"), 0, 0, lookups.Text());
    const QList<QByteArray> lines = ReadWholeFile(Path("x.gpl")).split('\n');
    ASSERT_EQ(lines.size(), 18) << "header, 16 colours, nothing after the last CR LF";
    EXPECT_EQ(lines[0], "[APE Palette]\r");
    // White, 0xF8F8F8, is GBA colour 0x7FFF; with its two bytes swapped it reads 0xFF7F = 65407,
    // written after a leading space.
    EXPECT_EQ(lines[1], " 65407\r");
    // Pure red, 0xF80000, is GBA colour 0x001F; swapped it reads 0x1F00 = 7936.
    EXPECT_EQ(lines[2], " 7936\r");
    EXPECT_EQ(lines[17], "");

    target.LoadFromFile(Path("x.gpl"), 4, 4, lookups.Text());
    EXPECT_EQ(target.Colors[4][0], 0xF8F8F8u);
    EXPECT_EQ(target.Colors[4][1], 0xF80000u);
    // Only the top 5 bits of each channel survive: 0x0C, 0x0D and 0x0E all become 0x08.
    EXPECT_EQ(target.Colors[4][2], 0x080808u);
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(target.Colors[4][n], GbaToRgb(RgbToGba(source.Colors[0][n])));
}

TEST_F(PaletteFiles, GplAcceptsLeadingSpacesAndTakesLow16Bits)
{
    QByteArray text = "[APE Palette]\r\n   65407\r\n";
    // 0x10000 + 7936 = 73472 loads as 7936 because only the low 16 bits are kept; this line also
    // ends in LF alone.
    text += QByteArray::number(0x10000 + 7936) + "\n";
    for (int n = 2; n < 16; ++n)
        text += "0\r\n";
    WriteWholeFile(Path("y.gpl"), text);
    target.LoadFromFile(Path("y.gpl"), 0, 0, lookups.Text());
    EXPECT_EQ(target.Colors[0][0], 0xF8F8F8u);
    EXPECT_EQ(target.Colors[0][1], 0xF80000u);
    EXPECT_EQ(target.Colors[0][2], 0u);
}

TEST_F(PaletteFiles, WrongHeadersAreRefusedWithKey103)
{
    // The fourth header byte is 0x01 instead of 0, so the .tpl file is refused.
    QByteArray tpl("TLP\x01", 4);
    tpl.append(QByteArray(768, '\x11'));
    WriteWholeFile(Path("bad.tpl"), tpl);
    // The header line has a space after it and does not match exactly, so the .gpl file is refused
    // as well.
    WriteWholeFile(Path("bad.gpl"), "[APE Palette] \r\n 0\r\n");
    target.LoadFromFile(Path("bad.tpl"), 0, 0, lookups.Text());
    target.LoadFromFile(Path("bad.gpl"), 0, 0, lookups.Text());
    EXPECT_EQ(messages.Errors(), QStringList({ "lang:103", "lang:103" }));
    const QPair<QString, QString> asked { "103", "Error in Palette file." };
    EXPECT_EQ(lookups.Asked, QList({ asked, asked }));
    // A refused file changes no colour.
    EXPECT_EQ(target.Colors[0][0], 0xABCDEFu);
}

TEST_F(PaletteFiles, UpperCaseExtensionIsUnsupportedInBothWordings)
{
    // The extension is matched by case, so ".PAL" is unknown and no file is written.
    source.SaveToFile(Path("palette.PAL"), 0, 0, lookups.Text());
    EXPECT_FALSE(QFile::exists(Path("palette.PAL")));
    WriteWholeFile(Path("other.PAL"), QByteArray(64, '\0'));
    target.LoadFromFile(Path("other.PAL"), 0, 0, lookups.Text());
    // Saving asks for key 102 with a German default and loading with an English one.
    EXPECT_EQ(lookups.Asked,
        (QList<QPair<QString, QString>> {
            { "102", QStringLiteral("Format nicht unterstützt.") },
            { "102", QStringLiteral("Format not supported.") },
        }));
    EXPECT_EQ(messages.Errors(), QStringList({ "lang:102", "lang:102" }));
    EXPECT_EQ(target.Colors[0][0], 0xABCDEFu);
}

TEST_F(PaletteFiles, MissingBinaryFileShowsFixedMessage)
{
    target.LoadFromFile(Path("none.pal"), 0, 0, lookups.Text());
    // A .pal file that cannot be opened gives a fixed message that does not go through the
    // language lookup.
    EXPECT_EQ(messages.Errors(), QStringList({ "BrindleError(11): The file could not be open." }));
    EXPECT_TRUE(lookups.Asked.isEmpty());
}

TEST_F(PaletteFiles, UncreatableFiles)
{
    const QString noFolder = Path("missing/x");
    source.SaveToFile(noFolder + ".act", 0, 0, lookups.Text());
    // Saving .act into a folder that does not exist reports key 47, while .gpl raises EInOutError
    // on both save and load.
    EXPECT_EQ(messages.Errors(), QStringList({ "lang:47" }));
    EXPECT_EQ(
        lookups.Asked.value(0), qMakePair(QString("47"), QStringLiteral("Fehler beim Speichern der Datei.")));
    EXPECT_THROW(source.SaveToFile(noFolder + ".gpl", 0, 0, lookups.Text()), EInOutError);
    EXPECT_THROW(target.LoadFromFile(noFolder + ".gpl", 0, 0, lookups.Text()), EInOutError);
}

TEST_F(PaletteFiles, GplLineThatIsNoNumberRaises)
{
    WriteWholeFile(Path("text.gpl"), "[APE Palette]\r\n 12\r\nabc\r\n");
    EXPECT_THROW(target.LoadFromFile(Path("text.gpl"), 0, 0, lookups.Text()), EConvertError);
    WriteWholeFile(Path("short.gpl"), "[APE Palette]\r\n 12\r\n");
    // A line that is not a number raises EConvertError, and so does a line past the end of the
    // file.
    EXPECT_THROW(target.LoadFromFile(Path("short.gpl"), 0, 0, lookups.Text()), EConvertError)
        << "a missing line is an empty one";
}

TEST_F(PaletteFiles, ShortBinaryFileKeepsTheColoursItLacks)
{
    // Nine bytes hold two whole 4-byte colours and one byte of a third; only the two whole ones
    // are read, in blue, green, red order.
    WriteWholeFile(Path("short.pal"), QByteArray("\x01\x02\x03\x00\x04\x05\x06\x00\x07", 9));
    target.LoadFromFile(Path("short.pal"), 0, 1, lookups.Text());
    EXPECT_EQ(target.Colors[0][0], 0x030201u);
    EXPECT_EQ(target.Colors[0][1], 0x060504u);
    EXPECT_EQ(target.Colors[0][2], 0xABCDEFu);
    EXPECT_EQ(target.Colors[1][0], 0xABCDEFu);
}

TEST_F(PaletteFiles, SavingReplacesAnOldFile)
{
    WriteWholeFile(Path("old.pal"), QByteArray(1000, '\x7F'));
    source.SaveToFile(Path("old.pal"), 0, 0, lookups.Text());
    // The old 1000-byte file is replaced by 64 bytes, not written over in part.
    EXPECT_EQ(ReadWholeFile(Path("old.pal")).size(), 64);
}

} // namespace
