// SPDX-License-Identifier: GPL-2.0-or-later
// Finding the door table of a version Quenby does not list, on 16 MiB images:
// noise in which every other word points into the ROM, and a worst case made
// of door entries from end to end (every one a candidate start). Open ROM runs
// this search whenever the listed sites do not check out. Prints figures;
// asserts nothing.
#include "BenchTiming.h"
#include "doors/DoorRecord.h"
#include "doors/DoorTableFinder.h"
#include "doors/DoorTableSites.h"
#include "doors/RomFile.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <cstdio>

namespace {
constexpr qint64 ImageSize = 16 * 1024 * 1024;
constexpr qint64 Table = 0x35B5D8;
const qint32 Sites[] { 0x5B298, 0x5B2CC, 0x5B300, 0x5B340, 0x5B37C };

void PutWord(QByteArray& image, qint64 at, quint32 value)
{
    qToLittleEndian(value, image.data() + at);
}

void PutTable(QByteArray& image)
{
    for (int i = 0; i < 32; ++i)
        image.replace(Table + 12 * i, 12,
            DoorRecord { quint16(0x1A0 + i), 0, OffsetToPointer(0x400000 + 0x300 * i), OffsetToPointer(0x3F0000) }
                .ToBytes());
    image.replace(Table + 12 * 32, 12, QByteArray(12, '\0'));
    for (qint32 site : Sites)
        PutWord(image, site, OffsetToPointer(Table));
    image.replace(0xAC, 4, "BPRD");
}

QByteArray NoiseImage()
{
    QByteArray image(ImageSize, '\0');
    QRandomGenerator random(22);
    for (qint64 at = 0; at < ImageSize; at += 4)
        PutWord(image, at, at % 8 == 0 ? OffsetToPointer(random.bounded(quint32(ImageSize))) : random.generate());
    PutTable(image);
    return image;
}

QByteArray DoorEntriesImage()
{
    QByteArray image(ImageSize, '\0');
    const QByteArray entry = DoorRecord { 0x10, 0, OffsetToPointer(0x1000), OffsetToPointer(0x2000) }.ToBytes();
    for (qint64 at = 0x100; at + 12 <= ImageSize; at += 12)
        if ((at / 12) % 13 != 0)
            image.replace(at, 12, entry);
    PutTable(image);
    return image;
}

void Measure(const char* name, const QByteArray& image)
{
    const RomFile rom = RomFile::FromBytes(image);
    FoundDoorTable found;
    const double seconds = BestSeconds(3, [&] { found = FindDoorTable(rom, GameFamily::FireRedLeafGreen); });
    std::printf("%-34s %8.1f ms  table %s\n", name, seconds * 1000,
        found.Table >= 0 ? QByteArray::number(found.Table, 16).constData() : found.Problem.toUtf8().constData());
    const double open = BestSeconds(3, [&] { (void)LocateDoorTable(rom); });
    std::printf("%-34s %8.1f ms\n", "  LocateDoorTable (Open ROM)", open * 1000);
}
} // namespace

int main()
{
    Measure("noise, half the words pointers", NoiseImage());
    Measure("door entries end to end", DoorEntriesImage());
    return 0;
}
