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

qint64 DoorTableMoveBytes(const DoorTableMove& move)
{
    return TableBytes(qMax(move.OldAmount, move.NewAmount));
}

QString CheckDoorTableMove(const RomFile& rom, const GameInfo& game, const DoorTableMove& move)
{
    if (move.OldAmount < 0 || move.NewAmount < 0 || move.NewOffset < 0)
        return QStringLiteral("The new amount and offset must not be negative.");
    const qint64 written = DoorTableMoveBytes(move);
    const qint64 last = move.NewOffset + qMax<qint64>(written, 1) - 1;
    const QString range = QStringLiteral("The new table (%1 bytes at 0x%2–0x%3)")
                              .arg(written)
                              .arg(QString::number(move.NewOffset, 16).toUpper())
                              .arg(QString::number(last, 16).toUpper());
    if (written > 0 && !rom.Contains(move.NewOffset, written))
        return range + QStringLiteral(" does not fit inside the ROM file (%1 bytes).").arg(rom.Size());
    const qint64 old = TableBytes(move.OldAmount);
    if (old > 0 && !rom.Contains(move.OldOffset, old))
        return QStringLiteral("The old table does not lie inside the ROM file.");
    for (qint32 site : game.PointerSites)
        if (!rom.Contains(site, 4))
            return QStringLiteral("The ROM file is too short for the door table pointers.");
    if (written == 0)
        return {};
    if (move.NewOffset < CartridgeHeaderEnd)
        return range
            + QStringLiteral(" would lie in the cartridge header (0x0–0xFF), without which the game does "
                             "not start.");
    for (qint32 site : game.PointerSites)
        if (site < move.NewOffset + written && move.NewOffset < site + 4)
            return range
                + QStringLiteral(" would cover the door table pointer at 0x%1–0x%2, which the move rewrites.")
                      .arg(QString::number(site, 16).toUpper())
                      .arg(QString::number(site + 3, 16).toUpper());
    return {};
}

qint64 NonFreeBytesForMove(const RomFile& rom, const DoorTableMove& move)
{
    const qint64 written = DoorTableMoveBytes(move);
    const QByteArray bytes = rom.Read(move.NewOffset, written);
    const qint64 oldEnd = move.OldOffset + TableBytes(move.OldAmount);
    qint64 count = 0;
    for (qint64 i = 0; i < written; ++i) {
        const qint64 at = move.NewOffset + i;
        const bool freedByMove = at >= move.OldOffset && at < oldEnd;
        count += !freedByMove && bytes[i] != FreeByte;
    }
    return count;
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
