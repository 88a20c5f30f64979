// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/Lz77.h"
#include "AnimFixtures.h"
#include "GfxTestSupport.h"
#include "Lz77Compressor.h"
#include "gfx/Gfx.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Decompresses stream with a fresh work object.
std::unique_ptr<TCompDaten> Decompressed(const QByteArray& stream, const TLanguageText& text = BuiltInText)
{
    // A fresh TCompDaten is made for each stream, so Size, Position and Output start from the
    // object's initial state and no earlier run leaks into a test.
    auto work = std::make_unique<TCompDaten>();
    // The stream must fit in Input, because std::copy writes without a bounds check; any bytes
    // after the stream keep their initial contents.
    std::copy(stream.begin(), stream.end(), work->Input.begin());
    work->Decompress(text);
    return work;
}

// Copies the first count bytes of Output; count may exceed Size so that a test can check what lies
// just past the result.
QByteArray OutputOf(const TCompDaten& work, qint32 count)
{
    return QByteArray(reinterpret_cast<const char*>(work.Output.data()), count);
}

TEST(Lz77, CompressorRoundTrip)
{
    QByteArray data = PatternBytes(3000, 4);
    // 3000 pattern bytes, a run of 700 0x5A bytes, then the first 900 bytes again: 4600 bytes with
    // both a long run and a repeat to compress.
    data += QByteArray(700, '\x5A') + data.left(900);
    // The same data is compressed with type byte 0x10 and with 0x11, and both must decompress to
    // it, so Decompress has to ignore the type byte.
    for (quint8 type : { quint8(0x10), quint8(0x11) }) {
        auto work = Decompressed(Lz77Compress(data, type));
        EXPECT_EQ(work->Size, data.size());
        EXPECT_EQ(OutputOf(*work, data.size()), data) << "type byte " << int(type) << " is not examined";
    }
}

TEST(Lz77, DistanceOneRepeatsThePreviousByte)
{
    // With distance 1, each copied byte is the one written just before it, so one literal plus 18
    // copies gives 19 bytes of 0xAB.
    auto work = Decompressed(Lz77Stream(19).Literal(0xAB).BackReference(1, 18).Bytes());
    EXPECT_EQ(work->Size, 19);
    // Reading 20 bytes checks that byte 19, one past Size, stays zero.
    EXPECT_EQ(OutputOf(*work, 20), QByteArray(19, '\xAB') + QByteArray(1, '\0'));
}

TEST(Lz77, StopsAtTheSizeInsideAGroupAndInsideABackReference)
{
    // Size 5 ends in the middle of the back-reference; the literals after it are never read.
    Lz77Stream s(5);
    // "xyz" and then distance 3, length 6 would give "xyzxyzxyz", but size 5 stops after "xyzxy";
    // the literals "QRST" are never reached.
    s.Literals("xyz").BackReference(3, 6).Literals("QRST");
    auto work = Decompressed(s.Bytes());
    EXPECT_EQ(work->Size, 5);
    EXPECT_EQ(OutputOf(*work, 8), QByteArray("xyzxy\0\0\0", 8));
    // Position counts input bytes read: the 4-byte header, 1 flag byte, 3 literals and the 2-byte
    // back-reference.
    EXPECT_EQ(work->Position, 4 + 1 + 3 + 2) << "stopped right after the back-reference";

    // 0x30 bytes end after the sixth block of the second flag group.
    Lz77Stream t(0x30);
    // 2 + 18 + 18 + 4 = 42 output bytes from 8 blocks, which fills the first flag group exactly.
    t.Literals("ab").BackReference(2, 18).BackReference(2, 18).Literals("cdef"); // 42 bytes in 8 blocks
    // Of these 8 literals only 6 are needed, because 42 + 6 = 48 = 0x30.
    t.Literals("ghIJKLMN");
    work = Decompressed(t.Bytes());
    EXPECT_EQ(work->Size, 0x30);
    // Bytes 36 and 37 are the end of the second "ab" repeat (output 20 to 37), then "cdef" fills
    // 38 to 41 and "ghIJKL" fills 42 to 47; byte 48 stays zero.
    EXPECT_EQ(OutputOf(*work, 0x31).mid(36), QByteArray("abcdefghIJKL\0", 13));
    // The header (4), the first group with its flag byte (1 + 2 + 4 + 4 = 11), the second flag
    // byte (1) and six literals (6).
    EXPECT_EQ(work->Position, 4 + 11 + 1 + 6);
}

TEST(Lz77, LargeSizesStopAt0x20000)
{
    // Any size above 0x20000 is capped, so both 0x20001 and 0x7FFFFF must end at exactly 0x20000
    // bytes.
    for (quint32 size : { 0x20001u, 0x7FFFFFu }) {
        Lz77Stream s(size);
        s.Literal(1);
        // 0x20000 / 18 + 1 = 7282 copies of 18 bytes give 131076 bytes after the literal, which is
        // more than the 0x20000 = 131072 the cap allows.
        for (int i = 0; i < 0x20000 / 18 + 1; ++i)
            s.BackReference(1, 18);
        auto work = Decompressed(s.Bytes());
        EXPECT_EQ(work->Size, 0x20000);
        EXPECT_EQ(work->Output[0x1FFFF], 1);
        EXPECT_EQ(work->Output[0x20000], 0) << "nothing written past 0x20000";
    }
}

TEST(Lz77, SizeFFFFFFShowsMessage101AndGivesNothing)
{
    MessageRecorder messages;
    LanguageLookups lookups;
    // A size field of 0xFFFFFF is treated as broken data, and nothing is decompressed from the
    // literals that follow it.
    auto work = Decompressed(Lz77Stream(0xFFFFFF).Literals("abc").Bytes(), lookups.Text());
    EXPECT_EQ(work->Size, 0);
    EXPECT_EQ(work->Output[0], 0);
    // "lang:101" is the text LanguageLookups returns, which shows that the error message is
    // fetched through the text function passed to Decompress.
    EXPECT_EQ(messages.Errors(), QStringList({ "lang:101" }));
    EXPECT_EQ(lookups.Asked.value(0),
        qMakePair(
            QString("101"), QStringLiteral("Error in den komprimierten Daten (Datengrösse = $FFFFFF).")));
}

TEST(Lz77, ReferenceBeforeTheFirstByteCopiesZeros)
{
    // The copy starts at output 1 and reaches back 4 bytes, so its first three bytes come from
    // before the start and read as 0; the last two repeat bytes 0 and 1, which are 7 and 0.
    auto work = Decompressed(Lz77Stream(6).Literal(7).BackReference(4, 5).Bytes());
    EXPECT_EQ(work->Size, 6);
    EXPECT_EQ(OutputOf(*work, 6), QByteArray("\x07\0\0\0\x07\0", 6));
}

TEST(Lz77, StreamThatRunsOutOfInputStopsThere)
{
    // Literals only: 0x20000 bytes would need more input than the work buffer holds.
    auto work = std::make_unique<TCompDaten>();
    // 0xCD marks every literal byte, so the last byte written can be checked against it.
    std::fill(work->Input.begin(), work->Input.end(), 0xCD);
    work->Input[0] = 0x10;
    work->Input[1] = 0x00;
    work->Input[2] = 0x00;
    // The size bytes are little-endian: 0x00, 0x00, 0x02 give 0x020000.
    work->Input[3] = 0x02;
    // A flag byte of 0 makes all eight blocks of a group literals, so each group takes 9 input
    // bytes and yields 8 output bytes.
    for (qint32 group = 4; group < TCompDaten::BufferSize; group += 9)
        work->Input[group] = 0x00;
    work->Decompress(BuiltInText);
    // Decompression stops exactly at the end of Input, before the requested 0x20000 bytes are
    // complete.
    EXPECT_EQ(work->Position, TCompDaten::BufferSize);
    const qint32 groups = (TCompDaten::BufferSize - 4) / 9;
    // Input left over after the whole groups starts with one more flag byte, which is why 1 is
    // subtracted; the bytes after it are literals.
    const qint32 rest = (TCompDaten::BufferSize - 4) % 9 - 1;
    EXPECT_EQ(work->Size, groups * 8 + rest);
    EXPECT_EQ(work->Output[work->Size - 1], 0xCD);
}

class Unpacking : public ::testing::Test {
protected:
    // Filling Data with 0x77 first makes any byte that Unpack did not write or clear easy to spot.
    void Load(const QByteArray& stream)
    {
        gfx->Data.fill(0x77);
        std::copy(stream.begin(), stream.end(), gfx->Data.begin());
        gfx->Compressed = true;
    }
    std::unique_ptr<TGFX> gfx = std::make_unique<TGFX>();
};

TEST_F(Unpacking, ZeroesTheImageAreaBehindAShortResult)
{
    const QByteArray tiles = PatternBytes(0x2000, 7);
    Load(Lz77Compress(tiles));
    // Unpack decompresses Data in place and clears Compressed.
    gfx->Unpack(BuiltInText);
    EXPECT_FALSE(gfx->Compressed);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(gfx->Data.data()), 0x2000), tiles);
    // Bytes from the end of the 0x2000-byte result up to 0x4000 are zeroed; 0x4000 is 16 x 32
    // tiles of 32 bytes each.
    EXPECT_TRUE(
        std::all_of(gfx->Data.begin() + 0x2000, gfx->Data.begin() + 0x4000, [](quint8 b) { return b == 0; }));
    EXPECT_EQ(gfx->Data[0x4000], 0x77) << "only the 16 x 32 image area is cleared";
}

TEST_F(Unpacking, NothingHappensWhenNotCompressed)
{
    // Load is not called, so Compressed stays as the new TGFX set it and Unpack leaves Data
    // untouched.
    gfx->Data.fill(0x77);
    gfx->Unpack(BuiltInText);
    EXPECT_EQ(gfx->Data[0], 0x77);
}

TEST_F(Unpacking, BrokenSizeZeroesTheImageArea)
{
    MessageRecorder messages;
    Load(Lz77Stream(0xFFFFFF).Literals("abc").Bytes());
    gfx->WidthInTiles = 2;
    gfx->HeightInTiles = 3;
    gfx->Unpack(BuiltInText);
    EXPECT_EQ(messages.Errors(),
        QStringList({ QStringLiteral("Error in den komprimierten Daten (Datengrösse = $FFFFFF).") }));
    // With a broken size, WidthInTiles x HeightInTiles x 32 = 2 x 3 x 32 = 192 bytes are zeroed
    // and byte 192 keeps its fill.
    EXPECT_TRUE(std::all_of(gfx->Data.begin(), gfx->Data.begin() + 192, [](quint8 b) { return b == 0; }));
    EXPECT_EQ(gfx->Data[192], 0x77);
}

TEST_F(Unpacking, ResultLargerThanDataIsCut)
{
    Lz77Stream s(0x18000);
    s.Literal(9);
    // 0x18000 / 18 + 1 = 5462 copies produce at least 0x18000 bytes of 9 after the literal.
    for (int i = 0; i < 0x18000 / 18 + 1; ++i)
        s.BackReference(1, 18);
    Load(s.Bytes());
    gfx->WidthInTiles = 64;
    // 64 x 64 tiles x 32 bytes = 131072 bytes; every byte of Data ends up as 9, so the result is
    // cut to Data's size.
    gfx->HeightInTiles = 64; // 128 KiB of tiles: more than Data holds
    gfx->Unpack(BuiltInText);
    EXPECT_TRUE(std::all_of(gfx->Data.begin(), gfx->Data.end(), [](quint8 b) { return b == 9; }));
}

} // namespace
