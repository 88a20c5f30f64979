// SPDX-License-Identifier: GPL-2.0-or-later
#include "TilesetRepair.h"

#include "AnimHeader.h"
#include "AnimModel.h"
#include "ExactRoutine.h"
#include "InstalledRoutine.h"
#include "RoutineConversion.h"
#include "RoutineInstall.h"
#include "ScheduleTables.h"
#include "TilesetHeader.h"
#include "TilesetSchedule.h"
#include "TimingMeasure.h"

#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "freespace/PlacementGuard.h"
#include "rom/Errors.h"
#include "rom/GbaAddress.h"
#include "rom/Messages.h"
#include "rom/Rom.h"
#include "rom/RomView.h"

#include <QStringList>
#include <memory>

namespace {
// The table block is placed on a multiple of 16 bytes.
constexpr qint32 HeaderAlignment = 16;

bool IsTable(const TRomView& view, quint32 field)
{
    // An odd word is a THUMB routine address, never a table.
    if (field & 1)
        return false;
    if (!GbaAddress::IsRomPointer(field))
        return false;
    const qint64 at = GbaAddress::RomOffsetOf(field);
    if (!view.Holds(at, TAnimHeader::Size))
        return false;
    // Byte 15 of the first header is taken as the header count. The table qualifies only if that
    // count is at least 1, all those headers lie inside the file, and the first header's word at
    // its start reads as a pointer.
    const quint8 amount = quint8(view.Bytes()[at + 15]);
    return amount >= 1 && view.Holds(at, qint64(amount) * TAnimHeader::Size) && view.Pointer(at).has_value();
}

// Bytes 2-3 of a tileset header hold its counter length under the extended
// routine; the games leave them 0.
qint32 LengthFieldOf(const TUnconvertedTileset& t)
{
    // A fixed offset from the tileset's header offset.
    return t.Header + ExactRoutine::TilesetLengthField;
}
} // namespace

QList<TUnconvertedTileset> UnconvertedTilesets(TRom& rom, const TConfiguration& config)
{
    const TInstalledRoutine routine = RecognizeRoutine(rom, config.animate_tiles);
    // Without the table or extended routine, no field is reported at all.
    if (routine != TInstalledRoutine::Table && routine != TInstalledRoutine::Exact)
        return {};
    const TRomView view(rom.View());
    const qint32 field = AnimPtrPosition(rom.RomType);
    QList<TUnconvertedTileset> found;
    for (qint32 n = 0; n < config.TilesetCount(); ++n) {
        const qint32 header = config.TilesetHeaderAt(n);
        // A header outside the file gives no word. Such a header, a field holding 0 and a real
        // table are all skipped.
        const auto word = view.Word(qint64(header) + field);
        if (!word || *word == 0 || IsTable(view, *word))
            continue;
        // A start-up routine is an odd ROM pointer whose code address, with bit 0 cleared, has at
        // least a halfword inside the file.
        const bool code = (*word & 1) && GbaAddress::IsRomPointer(*word)
            && view.Holds(GbaAddress::RomOffsetOf(*word & ~1u), 2);
        found.append({ n, header, *word, code });
    }
    return found;
}

QString UnconvertedText(const QList<TUnconvertedTileset>& tilesets)
{
    QStringList names;
    for (const TUnconvertedTileset& t : tilesets)
        names << QStringLiteral("%1 ($%2)").arg(t.Tileset).arg(HexForMessage(quint32(t.Header)));
    // The wording follows the count: "Tileset 68 ($900000) holds ... its" for one, "Tilesets ...
    // hold ... their" for more.
    const bool one = tilesets.size() == 1;
    return QStringLiteral("%1 %2 %3 neither 0 nor an animation table in %4 animation field (a header added "
                          "after Insert Routine?), so the installed routine reads what is there as animation "
                          "headers.")
        .arg(one ? QStringLiteral("Tileset") : QStringLiteral("Tilesets"), names.join(QStringLiteral(", ")),
            one ? QStringLiteral("holds") : QStringLiteral("hold"),
            one ? QStringLiteral("its") : QStringLiteral("their"));
}

TTilesetRepair::TTilesetRepair(TRom& rom, const TConfiguration& config, IFreeOffsetAsker& asker)
    : rom(rom)
    , config(config)
    , asker(asker)
{
}

bool TTilesetRepair::Convert(const QList<TUnconvertedTileset>& tilesets)
{
    // Cleared first, so a Convert that returns early leaves no counts or notes from an earlier
    // run.
    counts.clear();
    notes.clear();
    const TInstalledRoutine routine = RecognizeRoutine(rom, config.animate_tiles);
    const auto exactPlace = FindExactRoutine(rom, config);
    // An extended routine whose place is not found, or whose place is marked FirstVersion, gets
    // the same message as no routine.
    if ((routine != TInstalledRoutine::Table && routine != TInstalledRoutine::Exact)
        || (routine == TInstalledRoutine::Exact && (!exactPlace || exactPlace->FirstVersion))) {
        ShowError(QString::fromLatin1(NotInstalledMessage));
        return false;
    }
    const bool exact = routine == TInstalledRoutine::Exact;
    // Every tileset is checked before any table is built or any space is asked for. One field that
    // is not a start-up routine stops the whole conversion.
    for (const TUnconvertedTileset& t : tilesets)
        if (!t.StartupRoutine)
            throw EDataError(QStringLiteral("Tileset %1's animation field holds $%2, which is neither an "
                                            "animation table nor a start-up routine; nothing was converted.")
                                 .arg(t.Tileset)
                                 .arg(HexForMessage(t.Field)));
    const TScheduleTables tables = exact ? ExactTables(tilesets) : TableTables(tilesets);
    qint32 headerCount = 0;
    for (const TScheduledTileset& ts : tables.Tilesets)
        headerCount += qint32(ts.Headers.size());
    // Headers of all tilesets together, followed by the frame lists.
    const qint32 size = headerCount * TAnimHeader::Size + tables.ListBytes();
    qint32 block = 0;
    if (size > 0) {
        // Asks for 15 bytes more than needed, so rounding up still fits. Example: chosen 0x800003
        // rounds to block 0x800010, using 13 of the 15 extra bytes.
        const qint32 chosen = AskPlace(tilesets, exact, size + HeaderAlignment - 1);
        if (chosen == -1) {
            ShowInfo(QString::fromLatin1(TRoutineInstallation::AbortedMessage));
            return false;
        }
        // When size is 0, block stays 0 and nothing is asked. Write then only sets the fields, all
        // to 0.
        block = (chosen + HeaderAlignment - 1) & ~(HeaderAlignment - 1);
    }
    Write(tilesets, tables, exact, block, headerCount);
    return true;
}

// The game's code read as Insert Routine reads it; shapes (for the notes) in header order.
QList<TAnimHeaderArray> TTilesetRepair::ConvertedHeaders(
    const QList<TUnconvertedTileset>& tilesets, QList<TAnimTimingShape>& shapes)
{
    // The scratch state is shared across tilesets, and each conversion adds its headers after
    // Last. first marks where this tileset's headers begin. A negative result c is taken as no
    // headers.
    const auto scratch = std::make_unique<TTilesetAnimData>();
    TRoutineConversion conversion(rom, config);
    scratch->Headers = TAnimHeaderArray(10);
    scratch->Capacity = 10;
    scratch->Last = -1;
    QList<TAnimHeaderArray> headers;
    for (const TUnconvertedTileset& t : tilesets) {
        scratch->Tileset.Number = t.Tileset;
        scratch->Tileset.Header = ReadTilesetHeader(rom, t.Header);
        const qint32 first = scratch->Last + 1;
        const qint32 c = conversion.ConvertTileset(*scratch);
        headers << scratch->Headers.mid(first, std::max(c, 0));
    }
    shapes = conversion.Shapes();
    return headers;
}

TScheduleTables TTilesetRepair::TableTables(const QList<TUnconvertedTileset>& tilesets)
{
    QList<TAnimTimingShape> shapes;
    TScheduleTables tables;
    TAnimHeaderArray all;
    for (const TAnimHeaderArray& h : ConvertedHeaders(tilesets, shapes)) {
        TScheduledTileset ts;
        ts.Headers = h;
        // With ListOf all -1 every header keeps its own FramesPtr. Length stays 0, so Write stores
        // no counter length.
        ts.ListOf = QList<qint32>(h.size(), -1);
        tables.Tilesets << ts;
        all << h;
    }
    // The notes are built from all tilesets' headers at once, matching the shapes, which are in
    // header order.
    notes = ::TimingNotes(all, shapes);
    return tables;
}

// The extended routine's tables from the schedules the tilesets' code runs,
// the table headers where it cannot say them; measured for the notes.
TScheduleTables TTilesetRepair::ExactTables(const QList<TUnconvertedTileset>& tilesets)
{
    QList<TAnimTimingShape> shapes;
    const QList<TAnimHeaderArray> tableHeaders = ConvertedHeaders(tilesets, shapes);
    const QList<TTilesetSchedule> all = RecordSchedules(rom, config);
    QList<TTilesetSchedule> schedules;
    for (const TUnconvertedTileset& t : tilesets)
        schedules << (t.Tileset < all.size() ? all[t.Tileset] : TTilesetSchedule {});
    const TScheduleTables tables = MakeScheduleTables(schedules, tableHeaders);
    TMeasureBudget budget;
    for (qsizetype i = 0; i < tables.Tilesets.size(); ++i) {
        const TScheduledTileset& ts = tables.Tilesets[i];
        if (!ts.FromSchedule) {
            // A tileset with neither headers nor a problem (nothing to animate) gets no note.
            if (!ts.Headers.isEmpty() || !ts.Problem.isEmpty())
                notes << TTimingNote { tilesets[i].Tileset, {},
                    QStringLiteral("Its schedule keeps the table headers. %1").arg(ts.Problem),
                    QStringLiteral("It keeps the table timing, so it can run differently from the game.") };
            continue;
        }
        QList<QList<quint32>> frames;
        for (qint32 list : ts.ListOf)
            frames << (list >= 0 ? tables.Lists[list] : QList<quint32> {});
        notes << MeasuredNotes(
            schedules[i], ts.Headers, frames, { true, std::max<quint32>(ts.Length, 1) }, {}, &budget);
    }
    return tables;
}

qint32 TTilesetRepair::AskPlace(const QList<TUnconvertedTileset>& tilesets, bool exact, qint32 size)
{
    const qint32 field = AnimPtrPosition(rom.RomType);
    // The guard keeps the chosen space off each tileset's 4-byte animation pointer and, for the
    // extended routine, its 2-byte counter length. Those are written after the block. A cancelled
    // choice comes back as -1.
    TPlacementGuard guard(rom, config.SuchByte, asker);
    for (const TUnconvertedTileset& t : tilesets) {
        guard.Protect(
            t.Header + field, 4, QStringLiteral("the animation pointer of tileset %1").arg(t.Tileset));
        if (exact)
            guard.Protect(
                LengthFieldOf(t), 2, QStringLiteral("the counter length of tileset %1").arg(t.Tileset));
    }
    return guard.AskFreeOffset(size, QString::fromLatin1(SpaceCaption));
}

// The headers, then the frame lists, at block; every place and value is
// checked before the first write.
void TTilesetRepair::Write(const QList<TUnconvertedTileset>& tilesets, const TScheduleTables& tables,
    bool exact, qint32 block, qint32 headerCount)
{
    const qint32 field = AnimPtrPosition(rom.RomType);
    // The frame lists follow directly after the last header: block + headerCount ×
    // TAnimHeader::Size.
    const qint32 listsAt = block + headerCount * TAnimHeader::Size;
    QByteArray lists;
    QList<qint32> listPositions;
    for (const QList<quint32>& list : tables.Lists) {
        // Each list's position is recorded before its words are appended. The words are stored
        // little-endian, byte 0 lowest.
        listPositions << listsAt + qint32(lists.size());
        for (quint32 frame : list)
            for (int b = 0; b < 4; ++b)
                lists.append(char((frame >> (8 * b)) & 0xFF));
    }
    QByteArray headerBytes;
    for (const TScheduledTileset& ts : tables.Tilesets)
        for (qsizetype k = 0; k < ts.Headers.size(); ++k) {
            TAnimHeader h = ts.Headers[k];
            // A header with a list has FramesPtr pointed at that list's place in the block.
            if (ts.ListOf[k] >= 0)
                h.FramesPtr = TRom::OffsetToPointer(listPositions[ts.ListOf[k]], false);
            const auto bytes = EncodeAnimHeader(h);
            headerBytes.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        }
    // Every range and value is checked before any write: the block, each animation field, and each
    // held counter length. A failed check throws with the ROM unchanged.
    if (!headerBytes.isEmpty() || !lists.isEmpty()) {
        rom.CheckChangePos(block);
        rom.CheckChangeEnd(qint64(listsAt) + lists.size());
    }
    for (qsizetype i = 0; i < tilesets.size(); ++i) {
        const TUnconvertedTileset& t = tilesets[i];
        rom.CheckChangePos(t.Header + field);
        rom.CheckChangeEnd(qint64(t.Header) + field + 4);
        const quint16 length = tables.Tilesets[i].Length;
        if (exact && length != 0) {
            rom.CheckReadPos(LengthFieldOf(t));
            const quint16 held = rom.ReadHalfwordRaw(LengthFieldOf(t));
            // A held length of 0, or one already equal to the new length, is accepted. Anything
            // else means bytes 2-3 hold other data.
            if (held != 0 && held != length)
                throw EDataError(QStringLiteral("Tileset %1's header holds $%2 in its bytes 2-3, where the "
                                                "extended routine keeps the tileset's counter length.")
                                     .arg(t.Tileset)
                                     .arg(HexForMessage(held)));
        }
    }

    if (!headerBytes.isEmpty())
        rom.WriteBlock(block, headerBytes);
    if (!lists.isEmpty())
        rom.WriteBlock(listsAt, lists);
    // first counts the headers of earlier tilesets, so each field points at its own run. For
    // example, if A has 2 headers and B has 3, B's pointer is block + 2 × TAnimHeader::Size.
    for (qsizetype i = 0, first = 0; i < tilesets.size(); first += tables.Tilesets[i].Headers.size(), ++i) {
        const TUnconvertedTileset& t = tilesets[i];
        const qint32 c = qint32(tables.Tilesets[i].Headers.size());
        if (c > 0)
            rom.WritePointer(t.Header + field, block + TAnimHeader::Size * qint32(first));
        else
            rom.WriteWord(t.Header + field, 0);
        if (exact && c > 0 && tables.Tilesets[i].Length != 0)
            rom.WriteHalfword(LengthFieldOf(t), tables.Tilesets[i].Length);
        // Counts are kept in the same order as tilesets.
        counts << c;
    }
}
