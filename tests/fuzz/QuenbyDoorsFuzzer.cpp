// SPDX-License-Identifier: GPL-2.0-or-later
// Quenby's door table: reading, drawing and moving it. The base is a test
// game (Ruby, FireRed or Emerald by the first byte) with eight doors; the
// input then gives the table move (three bytes of new offset, one of new
// amount, one of the preview palette setting) and patches of the table, the
// blocks its entries point to, and the words at the pointer sites.
// Properties:
//  - reading gives what the bytes say: the table offset from the first
//    pointer site, the doors counted while byte 11 is 0x08, each entry, its
//    palette numbers and preview tiles (zeros outside the file);
//  - the preview strip shows each tile's pixels in palette row 0 with colour
//    0 left as background, enlarged four times;
//  - a refused move writes nothing; an accepted one was made only while every
//    pointer site held the old table's pointer, never lies over the
//    cartridge header or a pointer site, and leaves exactly the image a plain
//    replay of its steps gives (old entries at the new place, blank entries
//    for new doors, the all-zero end entry, 0xFF over the dropped entries and
//    the space given up, every site pointing there).
#include "FuzzSupport.h"
#include "QuenbyTestSupport.h"

#include "doors/DoorTable.h"
#include "doors/DoorTableRelocation.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"
#include "gfx/DoorDrawing.h"
#include "support/FileErrors.h"

#include <QtEndian>
#include <algorithm>
#include <array>

namespace {

constexpr qint32 Table = DoorRomBuilder::DefaultTable;
constexpr int BaseDoors = 8;
constexpr int MaxCheckedDoors = 16;

const QByteArray& BaseImage(int game)
{
    static const QByteArray images[] = {
        DoorRomBuilder("AXVE").Doors(BaseDoors).EndAfter(BaseDoors).Image(),
        DoorRomBuilder("BPRE").Doors(BaseDoors).EndAfter(BaseDoors).Image(),
        DoorRomBuilder("BPEE").Doors(BaseDoors).EndAfter(BaseDoors).Image(),
    };
    return images[game];
}

// Bytes of the image; outside it zeros, as the ROM reads there.
QByteArray Bytes(const QByteArray& image, qint64 offset, qint64 count)
{
    QByteArray out(count, '\0');
    for (qint64 i = 0; i < count; ++i)
        if (offset + i >= 0 && offset + i < image.size())
            out[i] = image[offset + i];
    return out;
}

quint32 Word(const QByteArray& image, qint64 offset)
{
    return qFromLittleEndian<quint32>(Bytes(image, offset, 4).constData());
}

void Put(QByteArray& image, qint64 offset, const QByteArray& bytes)
{
    image.replace(offset, bytes.size(), bytes);
}

void CheckReading(RomFile& rom, const GameInfo& game, const QByteArray& image, const QString& paletteSetting)
{
    const qint64 table = ReadDoorTableOffset(rom, game);
    FUZZ_CHECK(
        table == qint64(Word(image, game.FirstPointerSite())) - 0x08000000, QString::number(table, 16));
    int expectedCount = 0;
    while (quint8(Bytes(image, table + 12 * qint64(expectedCount) + 11, 1)[0]) == 0x08)
        ++expectedCount;
    const int count = CountDoors(rom, table);
    FUZZ_CHECK(count == expectedCount, QStringLiteral("%1 doors, expected %2").arg(count).arg(expectedCount));

    const DoorPalette palette = PrepareDoorPalette(paletteSetting);
    const QColor background(0x12, 0x34, 0x56);
    for (int i = 0; i < qMin(count, MaxCheckedDoors); ++i) {
        const DoorRecord door = ReadDoor(rom, table, i);
        const QByteArray entry = Bytes(image, table + 12 * i, 12);
        FUZZ_CHECK(door.ToBytes() == entry, QStringLiteral("door %1").arg(i));
        FUZZ_CHECK(ReadPaletteIndex(rom, door.PaletteDataPointer)
                == Bytes(image, qint64(door.PaletteDataPointer) - 0x08000000, 8),
            QStringLiteral("door %1 palette numbers").arg(i));
        const QByteArray tiles = ReadPreviewTiles(rom, door.GraphicsPointer);
        FUZZ_CHECK(tiles == Bytes(image, qint64(door.GraphicsPointer) - 0x08000000, 256),
            QStringLiteral("door %1 preview tiles").arg(i));

        QImage scratch = NewScratchPicture(background);
        DrawDoorTiles(scratch, tiles, palette.Table);
        const QImage strip = EnlargeDoorStrip(scratch);
        FUZZ_CHECK(strip.width() == 256 && strip.height() == 32, QString());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 64; ++x) {
                const quint8 b = quint8(tiles[(x / 8) * 32 + y * 4 + (x % 8) / 2]);
                const int n = x % 2 == 0 ? b & 0x0F : b >> 4;
                const QRgb expected = n == 0 ? background.rgb() : ToQColor(palette.Table.Entry(n, 0)).rgb();
                FUZZ_CHECK(scratch.pixel(x, y) == expected,
                    QStringLiteral("door %1 pixel %2,%3").arg(i).arg(x).arg(y));
                FUZZ_CHECK(strip.pixel(4 * x + 3, 4 * y + 3) == expected,
                    QStringLiteral("door %1 enlarged pixel %2,%3").arg(i).arg(x).arg(y));
            }
    }
}

// The image after the move's steps, replayed on plain bytes.
QByteArray Replay(QByteArray image, const GameInfo& game, const DoorTableMove& move)
{
    const qint64 oldBytes = 12 * qint64(move.OldAmount);
    const QByteArray entries = Bytes(image, move.OldOffset, oldBytes);
    const bool oldEnd = move.OldOffset + oldBytes + 12 <= image.size()
        && Bytes(image, move.OldOffset + oldBytes, 12) == QByteArray(12, '\0');
    QByteArray table = entries.left(12 * qint64(move.NewAmount));
    for (int j = move.OldAmount; j < move.NewAmount; ++j)
        table += DoorRecord::Blank().ToBytes();
    table += QByteArray(12, '\0');
    table += QByteArray(12 * qint64(qMax(move.OldAmount, move.NewAmount + 1)) - table.size(), '\xFF');
    if (move.OldAmount > move.NewAmount || move.OldOffset != move.NewOffset)
        Put(image, move.OldOffset, QByteArray(oldBytes + (oldEnd ? 12 : 0), '\xFF'));
    Put(image, move.NewOffset, table);
    QByteArray pointer(4, '\0');
    qToLittleEndian(quint32(move.NewOffset + 0x08000000), pointer.data());
    for (qint32 site : game.PointerSites)
        Put(image, site, pointer);
    return image;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const int gameIndex = data[0] % 3;
    QByteArray image = BaseImage(gameIndex);
    const GameInfo& game = *FindGame(QString::fromLatin1(std::array { "AXVE", "BPRE", "BPEE" }[gameIndex]));
    // Offsets reach a little past the end of the file.
    const qint64 newOffset = (data[1] | data[2] << 8 | data[3] << 16) % (image.size() + 0x100);
    const int newAmount = data[4];
    const QString paletteSetting = QString::number(data[5] % 16);

    QList<QPair<qint32, qint32>> regions { { Table, 0x200 }, { 0x800, 0x3800 } };
    for (qint32 site : game.PointerSites)
        regions.append({ site, 4 });
    for (size_t i = 6; i + 4 <= size;) {
        const auto [start, length] = regions[data[i] % regions.size()];
        const qint32 offset = (data[i + 1] | data[i + 2] << 8) % length;
        const qint32 count = std::min<qint32>({ qint32(data[i + 3]), qint32(size - i - 4), length - offset });
        Put(image, start + offset, FuzzBytes(data + i + 4, size_t(count)));
        i += 4 + size_t(count);
    }

    RomFile rom = RomFile::FromBytes(image);
    CheckReading(rom, game, image, paletteSetting);

    DoorTableMove move;
    move.OldOffset = ReadDoorTableOffset(rom, game);
    move.OldAmount = CountDoors(rom, move.OldOffset);
    move.NewOffset = newOffset;
    move.NewAmount = newAmount;
    const QString refusal = CheckDoorTableMove(rom, game, move);
    if (!refusal.isEmpty()) {
        FUZZ_CHECK(rom.Bytes() == image, QStringLiteral("a refused move wrote"));
        return 0;
    }
    for (qint32 site : game.PointerSites)
        FUZZ_CHECK(Word(image, site) == quint32(move.OldOffset + 0x08000000),
            QStringLiteral("a move accepted while the site %1 held %2").arg(site, 0, 16).arg(Word(image, site), 0, 16));
    const qint64 written = 12 * qint64(qMax(move.OldAmount, move.NewAmount + 1));
    {
        FUZZ_CHECK(move.NewOffset >= 0x100,
            QStringLiteral("a table moved over the cartridge header: %1 bytes at %2")
                .arg(written)
                .arg(move.NewOffset, 0, 16));
        for (qint32 site : game.PointerSites)
            FUZZ_CHECK(move.NewOffset >= site + 4 || move.NewOffset + written <= site,
                QStringLiteral("a table of %1 bytes at %2 moved over the pointer site %3")
                    .arg(written)
                    .arg(move.NewOffset, 0, 16)
                    .arg(site, 0, 16));
    }
    MoveDoorTable(rom, game, move);
    const QByteArray& after = rom.Bytes();
    const QByteArray expected = Replay(image, game, move);
    FUZZ_CHECK(after == expected, QStringLiteral("the moved table: ") + FirstDifference(after, expected));
    return 0;
}
