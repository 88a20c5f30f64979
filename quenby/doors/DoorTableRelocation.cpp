#include "DoorTableRelocation.h"

#include "doors/DoorRecord.h"
#include "doors/DoorTable.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"

namespace {
constexpr char FreeByte = char(0xFF);

qint64 TableBytes(int amount)
{
    return qint64(amount) * DoorRecordSize;
}
} // namespace

QString CheckDoorTableMove(const RomFile& rom, const GameInfo& game, const DoorTableMove& move)
{
    if (move.OldAmount < 0 || move.NewAmount < 0 || move.NewOffset < 0)
        return QStringLiteral("The new amount and offset must not be negative.");
    // Fewer doors fill the dropped entries at the new place with 0xFF, so the
    // larger of the two tables is written there.
    const qint64 written = TableBytes(qMax(move.OldAmount, move.NewAmount));
    if (written > 0 && !rom.Contains(move.NewOffset, written))
        return QStringLiteral("The new table (%1 bytes at 0x%2) does not fit inside the ROM file.")
            .arg(written)
            .arg(QString::number(move.NewOffset, 16).toUpper());
    const qint64 old = TableBytes(move.OldAmount);
    if (old > 0 && !rom.Contains(move.OldOffset, old))
        return QStringLiteral("The old table does not lie inside the ROM file.");
    for (qint32 site : game.PointerSites)
        if (!rom.Contains(site, 4))
            return QStringLiteral("The ROM file is too short for the door table pointers.");
    return {};
}

void MoveDoorTable(RomFile& rom, const GameInfo& game, const DoorTableMove& move)
{
    const qint64 oldBytes = TableBytes(move.OldAmount);
    const QByteArray entries = oldBytes > 0 ? rom.Read(move.OldOffset, oldBytes) : QByteArray();
    const bool moved = move.OldOffset != move.NewOffset;
    if (move.OldAmount > move.NewAmount) {
        // The copy comes after the fill, so an overlap keeps the entries.
        rom.Fill(move.OldOffset, oldBytes, FreeByte);
        rom.Write(move.NewOffset, entries);
        rom.Fill(move.NewOffset + TableBytes(move.NewAmount), TableBytes(move.OldAmount - move.NewAmount),
            FreeByte);
    } else {
        if (moved && oldBytes > 0) {
            rom.Fill(move.OldOffset, oldBytes, FreeByte);
            rom.Write(move.NewOffset, entries);
        }
        const QByteArray blank = DoorRecord::Blank().ToBytes();
        for (int j = 0; j < move.NewAmount - move.OldAmount; ++j)
            rom.Write(move.NewOffset + oldBytes + TableBytes(j), blank);
    }
    WriteDoorTablePointer(rom, game, move.NewOffset);
}
