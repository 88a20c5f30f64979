// SPDX-License-Identifier: GPL-2.0-or-later
#include "DoorTableRelocation.h"

#include "doors/DoorRecord.h"
#include "doors/DoorTable.h"
#include "doors/DoorTableSites.h"
#include "doors/DoorText.h"
#include "doors/GameInfo.h"
#include "doors/RomFile.h"

namespace {
// The byte value counted as free space.
constexpr char FreeByte = char(0xFF);

qint64 TableBytes(int amount)
{
    return qint64(amount) * DoorRecordSize;
}

QString Hex(qint64 value)
{
    return QString::number(value, 16).toUpper();
}

qint64 NextMultipleOf4(qint64 offset)
{
    // Rounds up to a multiple of 4: 0x101 becomes 0x104, and 0x104 stays as it is.
    return (offset + 3) & ~qint64(3);
}
} // namespace

qint64 DoorTableMoveBytes(const DoorTableMove& move)
{
    // The larger of the old entries and the new entries plus the end entry. For example, 40 to 50
    // doors needs 51 × 12 = 612 bytes, and 40 to 10 doors needs 40 × 12 = 480, with the dropped
    // entries turned to 0xFF.
    return TableBytes(qMax(move.OldAmount, move.NewAmount + 1));
}

qint64 OldTableBytes(const RomFile& rom, const DoorTableMove& move)
{
    // A negative OldAmount counts as 0 entries. The end entry is added only when it is really
    // there.
    const qint64 entries = TableBytes(qMax(move.OldAmount, 0));
    return HasEndEntry(rom, move.OldOffset, move.OldAmount) ? entries + DoorRecordSize : entries;
}

QString CheckDoorTableMove(const RomFile& rom, const GameInfo& game, const DoorTableMove& move)
{
    qint64 table = -1;
    // table receives where the pointer sites lead. If that is not OldOffset, the table moved since
    // the move was planned, and it is refused before the placement checks.
    if (const QString problem = CheckPointerSites(rom, game, &table); !problem.isEmpty())
        return problem;
    if (table != move.OldOffset)
        return QStringLiteral("%1: the door table pointer now leads to 0x%2, not to the table at 0x%3.")
            .arg(game.VersionText(), Hex(table), Hex(move.OldOffset));
    return CheckDoorTablePlacement(rom, game, move);
}

QString CheckNewDoorAmount(const GameInfo& game, int newAmount)
{
    // Only 0 doors is refused, and only for a game whose sites were found by search. Any other
    // amount, or a game from the list, passes.
    if (newAmount != 0 || !game.SitesFound)
        return {};
    return QStringLiteral(
        "%1: Quenby found this door table by searching the ROM for its doors, so a table of "
        "0 doors could never be found again, not even to give it doors back. Keep at least "
        "1 door.")
        .arg(game.VersionText());
}

QString CheckDoorTablePlacement(const RomFile& rom, const GameInfo& game, const DoorTableMove& move)
{
    if (move.OldAmount < 0 || move.NewAmount < 0 || move.NewOffset < 0)
        return QStringLiteral("The new amount and offset must not be negative.");
    if (const QString amount = CheckNewDoorAmount(game, move.NewAmount); !amount.isEmpty())
        return amount;
    const qint64 written = DoorTableMoveBytes(move);
    const qint64 last = move.NewOffset + qMax<qint64>(written, 1) - 1;
    const QString range = QStringLiteral("The new table (%1 bytes at 0x%2–0x%3)")
                              .arg(written)
                              .arg(QString::number(move.NewOffset, 16).toUpper())
                              .arg(QString::number(last, 16).toUpper());
    // The checks come in this order: the new range fits the file, the old table lies in the file,
    // every pointer site lies in the file, then the header, then overlap with a pointer site.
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
    // Tests whether [NewOffset, NewOffset + written) overlaps [site, site + 4). For example, 612
    // bytes at 0x1000 end before 0x1264, so a site at 0x1260 is covered.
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
    // Reads past the file yield zeros, so those bytes count as not free.
    const QByteArray bytes = rom.Read(move.NewOffset, written);
    const qint64 oldEnd = move.OldOffset + OldTableBytes(rom, move);
    qint64 count = 0;
    // Bytes inside the old table and its end entry do not count, since the move gives them up. For
    // example, growing 40 doors to 50 in place skips the first 492 bytes and checks the last 120.
    for (qint64 i = 0; i < written; ++i) {
        const qint64 at = move.NewOffset + i;
        const bool freedByMove = at >= move.OldOffset && at < oldEnd;
        count += !freedByMove && bytes[i] != FreeByte;
    }
    return count;
}

QString NonFreeBytesWarning(const DoorTableMove& move, qint64 nonFree)
{
    const qint64 bytes = DoorTableMoveBytes(move);
    return QStringLiteral("The new table (%1 bytes at 0x%2–0x%3) would overwrite %4 bytes that are not free "
                          "space (0xFF): data of the game or of other doors may be lost.")
        .arg(bytes)
        .arg(Hex(move.NewOffset), Hex(move.NewOffset + bytes - 1))
        .arg(nonFree);
}

QString RemovedDoorsText(const DoorTableMove& move)
{
    if (move.NewAmount >= move.OldAmount)
        return {};
    // The numbers passed to DoorNumberText are NewAmount + 1 and OldAmount. For example, shrinking
    // 40 doors to 38 passes 39 and 40.
    const int first = move.NewAmount + 1;
    return first == move.OldAmount ? QStringLiteral("Door %1 will be removed.").arg(DoorNumberText(first))
                                   : QStringLiteral("Doors %1–%2 will be removed.")
                                         .arg(DoorNumberText(first), DoorNumberText(move.OldAmount));
}

qint64 FindFreePlaceForMove(const RomFile& rom, const GameInfo& game, DoorTableMove move, qint64 from)
{
    // What does not depend on the place refuses every place.
    if (move.OldAmount < 0 || move.NewAmount < 0)
        return -1;
    const qint64 oldBytes = OldTableBytes(rom, move);
    if (oldBytes > 0 && !rom.Contains(move.OldOffset, oldBytes))
        return -1;
    for (qint32 site : game.PointerSites)
        if (!rom.Contains(site, 4))
            return -1;
    // Free as the window counts it: 0xFF, or the old table, which the move gives up.
    const QByteArray& bytes = rom.Bytes();
    auto isFree = [&](qint64 at) {
        // bytes is indexed directly, which holds because the loop keeps place + needed within the
        // file size.
        return (at >= move.OldOffset && at < move.OldOffset + oldBytes) || bytes[at] == FreeByte;
    };
    const qint64 needed = DoorTableMoveBytes(move);
    // The search never starts below the header end and always starts on a multiple of 4.
    qint64 place = NextMultipleOf4(qMax(from, CartridgeHeaderEnd));
    // Written as needed <= size - place so that place + needed cannot overflow.
    while (place >= 0 && needed <= rom.Size() - place) {
        qint64 taken = -1;
        for (qint64 at = place; at < place + needed && taken < 0; ++at)
            if (!isFree(at))
                taken = at;
        // Every candidate before the next multiple of 4 past a taken byte would hold it.
        if (taken >= 0) {
            // For example, with the first taken byte at 0x2006, the next candidate is 0x2008.
            // Every multiple of 4 between place and the taken byte would still cover it, because
            // place + needed already reached past it.
            place = NextMultipleOf4(taken + 1);
            continue;
        }
        move.NewOffset = place;
        // Free bytes are not enough, because a place may still cover a pointer site. If the check
        // fails, the search moves on by 4.
        if (CheckDoorTablePlacement(rom, game, move).isEmpty())
            return place;
        place += 4;
    }
    return -1;
}

void MoveDoorTable(RomFile& rom, const GameInfo& game, const DoorTableMove& move)
{
    // The sites are confirmed before any byte is read or written for the move.
    RequireConfirmedSites(rom, game, move.OldOffset);
    const qint64 oldBytes = TableBytes(move.OldAmount);
    const QByteArray entries = oldBytes > 0 ? rom.Read(move.OldOffset, oldBytes) : QByteArray();
    // Shrinking cuts the entries at NewAmount; growing keeps every old entry and adds a blank
    // entry for each new door.
    QByteArray table = entries.left(TableBytes(move.NewAmount));
    const QByteArray blank = DoorRecord::Blank().ToBytes();
    for (int j = move.OldAmount; j < move.NewAmount; ++j)
        table += blank;
    // For example, with 40 to 10 doors, 10 entries plus the end entry make 132 bytes, which are
    // padded with 0xFF to 480.
    table += EndEntry();
    // Dropped entries past the end entry become free space.
    table.append(DoorTableMoveBytes(move) - table.size(), FreeByte);
    // The space given up is filled before the table is written, so an overlap keeps the entries.
    if (move.OldOffset != move.NewOffset || move.OldAmount > move.NewAmount)
        rom.Fill(move.OldOffset, OldTableBytes(rom, move), FreeByte);
    // The finished table is written before the pointers are rewritten to lead to it.
    rom.Write(move.NewOffset, table);
    WriteDoorTablePointer(rom, game, move.NewOffset);
}
