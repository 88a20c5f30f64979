// SPDX-License-Identifier: GPL-2.0-or-later
// The tileset view's reading of ROM bytes: the map bank walk, metatiles and
// their count, palette slot counts and the playback of recorded copies, on
// any bytes. Every number read must stay within the game's counts and the
// image; nothing may read or write outside its buffers.
#include "FuzzSupport.h"

#include "gameview/GameCounts.h"
#include "gameview/Metatiles.h"
#include "gameview/PaletteSlotUse.h"
#include "gameview/RecordedSchedule.h"
#include "rom/RomView.h"
#include "gameview/TilesetPairing.h"
#include "gameview/TilesetPlayback.h"

namespace {
constexpr qsizetype MaxImage = 0x10000;
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray image = FuzzBytes(data, std::min<size_t>(size, MaxImage));
    if (image.size() < 16)
        return 0;
    const TRomView rom(image);
    const TRomType romType = TRomType(quint8(image[0]) % 3);
    const TGameCounts counts = GameCountsOf(romType);

    // The first words name the tables; the rest of the image is what they lead to.
    const TMapTables tables { qint32(FuzzWordAt(image, 4) % quint32(image.size())),
        qint32(FuzzWordAt(image, 8) % quint32(image.size())), romType, qint32(quint8(image[1])) };
    for (const TTilesetPair& pair : TilesetPairsOf(rom, tables)) {
        FUZZ_CHECK(pair.Primary >= 0 && pair.Primary < tables.TilesetCount, QString::number(pair.Primary));
        FUZZ_CHECK(pair.Secondary >= 0 && pair.Secondary < tables.TilesetCount, QString::number(pair.Secondary));
        FUZZ_CHECK(pair.Maps > 0, QString::number(pair.Maps));
    }

    TTilesetHeader header;
    header.Secondary = quint8(image[2]) & 1;
    header.BlocksPtr = qint32(FuzzWordAt(image, 12) % quint32(image.size() + 32));
    header.Field16 = header.Field20 = qint32(FuzzWordAt(image, 0) >> 8) % (image.size() + 64);
    const QList<TMetatile> metatiles = ReadMetatiles(rom, header, romType);
    const int most = header.Secondary ? counts.AllMetatiles - counts.PrimaryMetatiles : counts.PrimaryMetatiles;
    FUZZ_CHECK(metatiles.size() <= most, QString::number(metatiles.size()));
    FUZZ_CHECK(metatiles.isEmpty() || header.BlocksPtr + qint64(metatiles.size()) * 16 <= image.size(),
        QString::number(metatiles.size()));
    int uses = 0;
    for (const TPaletteSlotUse& use : PaletteSlotsUsed(metatiles, quint8(image[3]) * 4, 64)) {
        FUZZ_CHECK(use.Slot >= 0 && use.Slot < 16 && use.Uses > 0, QString::number(use.Slot));
        uses += use.Uses;
    }
    FUZZ_CHECK(uses <= metatiles.size() * 8, QString::number(uses));

    // Copies read from the image itself, played over the metatiles.
    QList<QList<TRecordedCopy>> frames(8);
    for (int i = 0; i < 24; ++i) {
        const qsizetype at = 16 + 12 * i;
        frames[i % 8].append({ FuzzWordAt(image, at), FuzzWordAt(image, at + 4), FuzzWordAt(image, at + 8) & 0xFFFF });
    }
    TTilesetPlayback playback(TMetatileSheet(metatiles.mid(0, 64), metatiles.mid(64, 64)), TGameVram(),
        std::make_shared<TRecordedSchedule>(QByteArrayView(image), frames));
    for (qint64 f = 1; f <= 16; ++f)
        for (const QRect& r : playback.AdvanceTo(f))
            FUZZ_CHECK(QRect(QPoint(0, 0), playback.Sheet().Size()).contains(r), QString::number(f));
    return 0;
}
