// SPDX-License-Identifier: GPL-2.0-or-later
// A door Save on a 32 MiB ROM as Quenby makes it: the file read into memory, three writes (frame, entry,
// palette numbers) journalled as one transaction and kept as an undo step, with and without the automatic
// backup of the first write, next to the same three writes made straight to the file. Prints figures; asserts
// nothing.
#include "BenchTiming.h"
#include "doors/DoorRecord.h"
#include "doors/DoorTable.h"
#include "doors/RomFile.h"
#include "edits/RomBackup.h"
#include "edits/RomSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {
constexpr qint64 ImageSize = 32 * 1024 * 1024;
constexpr qint64 Table = 0x90000;
constexpr qint64 Graphics = 0x91000;
constexpr qint64 PaletteNumbers = 0x90800;

QByteArray MakeImage()
{
    QByteArray image(ImageSize, char(0xFF));
    image.replace(0xAC, 4, "BPEE");
    DoorRecord door { 0x100, 0, OffsetToPointer(Graphics), OffsetToPointer(PaletteNumbers) };
    image.replace(Table, DoorRecordSize, door.ToBytes());
    return image;
}

// The writes of Save: the shown frame, the entry, the palette numbers.
void SaveDoor(RomFile& rom, int round)
{
    rom.Write(Graphics + 32, QByteArray(32, char(round)));
    DoorRecord door { quint16(round), 0, OffsetToPointer(Graphics), OffsetToPointer(PaletteNumbers) };
    WriteDoor(rom, Table, 0, door);
    rom.Write(PaletteNumbers, QByteArray(8, char(round & 15)));
}

void WritePlain(const QString& path, int round)
{
    QFile file(path);
    file.open(QIODevice::ReadWrite | QIODevice::Unbuffered);
    DoorRecord door { quint16(round), 0, OffsetToPointer(Graphics), OffsetToPointer(PaletteNumbers) };
    for (auto [offset, bytes] :
        { std::pair { Graphics + 32, QByteArray(32, char(round)) }, std::pair { Table, door.ToBytes() },
            std::pair { PaletteNumbers, QByteArray(8, char(round & 15)) } }) {
        file.seek(offset);
        file.write(bytes);
    }
    file.flush();
}

void Row(const char* what, double seconds, double baseline)
{
    std::printf("  %-52s %9.2f ms  %7.1fx\n", what, seconds * 1e3, seconds / baseline);
}
} // namespace

int main()
{
    // Beside where it runs, so the figures are those of a real disk, not of memory.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("quenby_save_bench-XXXXXX")));
    const QString path = dir.filePath(QStringLiteral("rom.gba"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(MakeImage());
    }
    int round = 0;
    const double plain = BestSeconds(20, [&] { WritePlain(path, ++round); });
    const double open = BestSeconds(10, [&] { RomFile rom(path); });

    RomSession session;
    session.Open(path);
    session.SetAutoBackup(false);
    const double journal
        = BestSeconds(10, [&] { session.Run("Save", [&](RomFile& rom) { SaveDoor(rom, ++round); }); });
    const double undo = BestSeconds(10, [&] {
        session.Undo();
        session.Redo();
    }) / 2;

    // A new session for every run: each save is the session's first write, so it backs up.
    const double backup = BestSeconds(6, [&] {
        RomSession first;
        first.Open(path);
        first.Run("Save", [&](RomFile& rom) { SaveDoor(rom, ++round); });
    });

    std::printf("Door Save on a %lld MiB ROM (best of several runs; x = times the plain write)\n",
        ImageSize / (1024 * 1024));
    Row("plain: three writes straight to the file", plain, plain);
    Row("opening: the whole file read into memory", open, plain);
    Row("Save: open, journal, three writes, undo step", journal, plain);
    Row("Undo or Redo of that Save", undo, plain);
    Row("first Save of a session: backup + journal + writes", backup, plain);
    std::printf("  backups kept: %lld\n", qint64(BackupsOf(path).size()));
    return 0;
}
