// SPDX-License-Identifier: GPL-2.0-or-later
#include "RoutineInstall.h"

#include "AnimModel.h"
#include "ExactRoutine.h"
#include "InstalledRoutine.h"
#include "RoutineBytes.h"
#include "RoutineConversion.h"
#include "ScheduleTables.h"
#include "TilesetHeader.h"
#include "TimingMeasure.h"

#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "freespace/PlacementGuard.h"
#include "rom/Errors.h"
#include "rom/GbaAddress.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QScopeGuard>
#include <limits>
#include <stdexcept>

using namespace TableRoutine;

// Where everything goes and the values read before writing.
struct TRoutineInstallation::TPlan {
    qint32 Part2 = 0; // D
    qint32 HeaderBlock = 0; // T
    qint32 AnimPtrField = 0; // byte position of AnimPtr in a tileset header
    quint32 MapHeaderRam = 0; // the word at MapHeaderRAM, copied as stored
    // The THUMB entries (offset + 1) as the pointer words written.
    quint32 Part2Entry = 0;
    quint32 QueueRoutineEntry = 0;
    quint32 ModuloRoutineEntry = 0;
    QList<qint32> AnimPtrPositions; // one per tileset
};

QString ReadRoutineSignature(TRom& rom, qint32 animateTiles)
{
    // The position comes from the settings file: checked before it is narrowed.
    const qint64 pos = qint64(animateTiles) + SignatureOffset;
    rom.CheckReadPos(pos);
    rom.CheckReadEnd(pos + SignatureLength);
    return rom.ReadHexString(qint32(pos), SignatureLength);
}

TRoutineInstallation::TRoutineInstallation(TRom& rom, const TConfiguration& config, IFreeOffsetAsker& asker)
    : rom(rom)
    , config(config)
    , asker(asker)
{
}

TInsertRoutineResult TRoutineInstallation::InsertRoutineCommand(TTilesetAnimData& state, TGameTiming timing)
{
    if (ReadRoutineSignature(rom, config.animate_tiles) != QLatin1String(OwnRoutineSignature)) {
        ShowError(QString::fromLatin1(AlreadyInsertedMessage));
        return TInsertRoutineResult::NotOwnRoutine;
    }
    // The conversion reads each tileset into the loaded-tileset slot; what is
    // left there is no loaded tileset, whatever happens next.
    const auto forgetSlot = qScopeGuard([&state] { state.Tileset.Number = -1; });
    QList<qint32> tilesetCounts;
    TRoutineConversion conversion(rom, config);
    conversion.ConvertTilesetRoutines(state, tilesetCounts);
    shapes = conversion.Shapes();
    const qint32 count = state.Last + 1;
    if (timing == TGameTiming::Exact)
        return InsertExact(state, count, tilesetCounts) ? TInsertRoutineResult::Installed
                                                        : TInsertRoutineResult::Aborted;
    notes = MeasuredTableNotes(
        ::TimingNotes(state.Headers.mid(0, count), shapes), state.Headers, tilesetCounts);
    return InsertRoutine(state.Headers, count, tilesetCounts) ? TInsertRoutineResult::Installed
                                                              : TInsertRoutineResult::Aborted;
}

bool TRoutineInstallation::InsertRoutine(const TAnimHeaderArray& headers, qint32 count,
    const QList<qint32>& tilesetCounts, TGameTiming timing, TCounterLengths lengths)
{
    CheckCounts(headers, count, tilesetCounts);

    const bool exact = timing == TGameTiming::Exact;
    const qint32 part2
        = AskPlace(exact ? ExactRoutine::NeededSpace(count) : NeededSpace(count), tilesetCounts);
    if (part2 == -1) {
        ShowInfo(QString::fromLatin1(AbortedMessage));
        return false;
    }
    const TPlan plan = Plan(part2, count, tilesetCounts, timing);
    if (exact)
        WriteExact(plan, headers, count, tilesetCounts, lengths);
    else
        Write(plan, headers, count, tilesetCounts);
    return true;
}

void TRoutineInstallation::CheckCounts(
    const TAnimHeaderArray& headers, qint32 count, const QList<qint32>& tilesetCounts)
{
    qint32 listed = 0;
    for (qint32 c : tilesetCounts) {
        if (c < 0)
            throw std::invalid_argument("InsertRoutine: negative tileset count");
        listed += c;
    }
    if (count < 0 || count > headers.size() || listed > count)
        throw std::invalid_argument("InsertRoutine: the tileset counts do not match the headers");
}

// The exact tables come from each tileset's schedule, learnt by running its
// code; a tileset whose schedule the extended routine cannot express keeps
// its table headers. The frame lists go after the header block, in the same
// free space, and each tileset's counter length into its tileset header.
bool TRoutineInstallation::InsertExact(
    TTilesetAnimData& state, qint32 count, const QList<qint32>& tilesetCounts)
{
    CheckCounts(state.Headers, count, tilesetCounts);
    const QList<TTilesetSchedule> schedules = RecordSchedules(rom, config);
    QList<TAnimHeaderArray> tableHeaders;
    QList<QList<TAnimTimingShape>> tableShapes;
    for (qint32 t = 0, first = 0; t < tilesetCounts.size(); first += tilesetCounts[t], ++t) {
        tableHeaders << state.Headers.mid(first, tilesetCounts[t]);
        tableShapes << shapes.mid(first, tilesetCounts[t]);
    }
    TScheduleTables tables = MakeScheduleTables(schedules, tableHeaders);

    TAnimHeaderArray headers;
    QList<qint32> listOf, counts;
    QList<TAnimTimingShape> installedShapes;
    TMeasureBudget budget;
    notes.clear();
    for (qint32 t = 0; t < tables.Tilesets.size(); ++t) {
        const TScheduledTileset& ts = tables.Tilesets[t];
        counts << qint32(ts.Headers.size());
        for (qint32 k = 0; k < ts.Headers.size(); ++k) {
            headers << ts.Headers[k];
            listOf << ts.ListOf[k];
            TAnimTimingShape shape
                = ts.FromSchedule || k >= tableShapes[t].size() ? TAnimTimingShape {} : tableShapes[t][k];
            shape.Tileset = t;
            shape.Animation = k;
            shape.Secondary = t < schedules.size() && schedules[t].Secondary;
            installedShapes << shape;
        }
        notes << ExactNotes(
            t < schedules.size() ? schedules[t] : TTilesetSchedule {}, ts, tables.Lists, budget);
    }
    shapes = installedShapes;
    const qint32 installedCount = qint32(headers.size());
    const QList<qint32> lengthFields = CheckLengthFields(tables);

    const qint32 chosen = AskPlace(ExactRoutine::NeededSpace(installedCount) + tables.ListBytes(), counts);
    if (chosen == -1) {
        ShowInfo(QString::fromLatin1(AbortedMessage));
        return false;
    }
    const TPlan plan = Plan(chosen, installedCount, counts, TGameTiming::Exact);
    const qint32 listsAt = plan.HeaderBlock + installedCount * TAnimHeader::Size;
    QByteArray lists;
    QList<qint32> listPositions;
    for (const QList<quint32>& list : tables.Lists) {
        listPositions << listsAt + qint32(lists.size());
        for (quint32 frame : list)
            for (int b = 0; b < 4; ++b)
                lists.append(char((frame >> (8 * b)) & 0xFF));
    }
    if (!lists.isEmpty())
        CheckWritable(listsAt, qint32(lists.size()));
    for (qint32 i = 0; i < installedCount; ++i)
        if (listOf[i] >= 0)
            headers[i].FramesPtr = TRom::OffsetToPointer(listPositions[listOf[i]], false);

    WriteExact(plan, headers, installedCount, counts, TCounterLengths {});
    if (!lists.isEmpty())
        rom.WriteBlock(listsAt, lists);
    for (qint32 t = 0; t < tables.Tilesets.size(); ++t)
        if (lengthFields[t] >= 0)
            rom.WriteHalfword(lengthFields[t], tables.Tilesets[t].Length);
    state.Headers = headers;
    state.Capacity = installedCount;
    state.Last = installedCount - 1;
    return true;
}

// Where each tileset's counter length goes (-1: none to write). The games
// leave those two bytes 0; a tileset header that holds something else there
// stops the installation before anything is written.
QList<qint32> TRoutineInstallation::CheckLengthFields(const TScheduleTables& tables) const
{
    QList<qint32> fields;
    for (qint32 t = 0; t < tables.Tilesets.size(); ++t) {
        const quint16 length = tables.Tilesets[t].Length;
        const qint32 at = config.TilesetHeaderAt(t) + ExactRoutine::TilesetLengthField;
        const quint16 held = quint16(rom.ReadWord(at - ExactRoutine::TilesetLengthField) >> 16);
        if (held != 0 && held != length)
            throw EDataError(
                QStringLiteral("Tileset %1's header holds $%2 in its bytes 2-3, where the extended routine "
                               "keeps the tileset's counter length.")
                    .arg(t)
                    .arg(HexForMessage(held)));
        fields << (length != 0 ? at : -1);
        if (length != 0)
            CheckWritable(at, 2);
    }
    return fields;
}

// What runs differently from the game, measured: the schedule against the
// headers the extended routine will run.
QList<TTimingNote> TRoutineInstallation::ExactNotes(const TTilesetSchedule& schedule,
    const TScheduledTileset& ts, const QList<QList<quint32>>& lists, TMeasureBudget& budget)
{
    QList<QList<quint32>> frames;
    for (qint32 k = 0; k < ts.Headers.size(); ++k)
        frames << (ts.ListOf[k] >= 0 ? lists[ts.ListOf[k]] : ReadFrameTable(ts.Headers[k]));
    const QString cause = ts.FromSchedule
        ? QString()
        : QStringLiteral("Its schedule keeps the table headers. %1").arg(ts.Problem);
    QList<TTimingNote> measured = MeasuredNotes(
        schedule, ts.Headers, frames, { true, std::max<quint32>(ts.Length, 1) }, cause, &budget);
    // Code that broke a bound or did what a header cannot say is named even
    // where no table header differs (or none was made).
    if (!ts.FromSchedule && measured.isEmpty() && (!ts.Headers.isEmpty() || !ts.Problem.isEmpty()))
        measured << TTimingNote { schedule.Tileset, {}, cause,
            QStringLiteral("It keeps the table timing, so it can run differently from the game.") };
    return measured;
}

// The game's code run against the table headers: every animation whose
// copies differ from the game's, with the frames they differ in.
QList<TTimingNote> TRoutineInstallation::MeasuredTableNotes(const QList<TTimingNote>& explained,
    const TAnimHeaderArray& headers, const QList<qint32>& tilesetCounts) const
{
    QList<TTimingNote> measured;
    QList<qint32> measuredTilesets;
    TMeasureBudget budget;
    const QList<TTilesetSchedule> schedules = RecordSchedules(rom, config);
    for (qint32 t = 0, first = 0; t < tilesetCounts.size(); first += tilesetCounts[t], ++t) {
        // A tileset without headers is measured too: the game may animate it.
        if (t >= schedules.size())
            continue;
        if (schedules[t].Recorded && !schedules[t].Frames.isEmpty())
            measuredTilesets << t;
        const TAnimHeaderArray table = headers.mid(first, tilesetCounts[t]);
        QList<QList<quint32>> frames;
        for (const TAnimHeader& h : table)
            frames << ReadFrameTable(h);
        measured << MeasuredNotes(
            schedules[t], table, frames, { false, ExactRoutine::TableLength }, {}, &budget);
    }
    return CombineTimingNotes(explained, measured, measuredTilesets);
}

// A table header's frame pointers as the ROM holds them (empty where they cannot be read).
QList<quint32> TRoutineInstallation::ReadFrameTable(const TAnimHeader& h) const
{
    QList<quint32> frames;
    const qint64 count = h.Has(AnimFlag::isModular) ? h.Steps : qint64(h.Steps) + 1;
    if (!GbaAddress::IsRomPointer(h.FramesPtr))
        return frames;
    const qint64 at = GbaAddress::RomOffsetOf(h.FramesPtr);
    if (at + 4 * count > rom.FileLength)
        return frames;
    for (qint64 i = 0; i < count; ++i)
        frames << rom.ReadWordRaw(qint32(at + 4 * i));
    return frames;
}

// Part 2 and the header tables must stay off everything else the
// installation writes: part 1, the start-up calls and every AnimPtr.
qint32 TRoutineInstallation::AskPlace(qint32 neededSpace, const QList<qint32>& tilesetCounts) const
{
    TPlacementGuard guard(rom, config.SuchByte, asker);
    guard.Protect(config.animate_tiles, Part1Size, QStringLiteral("the routine at animate_tiles"));
    guard.Protect(
        config.AnimationsRoutine_Tileset_Part1, 4, QStringLiteral("the primary tileset's start-up call"));
    guard.Protect(
        config.AnimationsRoutine_Tileset_Part2, 4, QStringLiteral("the secondary tileset's start-up call"));
    const qint32 field = AnimPtrPosition(rom.RomType);
    for (qint32 n = 0; n < tilesetCounts.size(); ++n)
        guard.Protect(config.TilesetHeaderAt(n) + field, 4,
            QStringLiteral("the animation pointer of tileset %1").arg(n));
    return guard.AskFreeOffset(neededSpace, QString::fromLatin1(SpaceCaption));
}

// A write that would fail half-way leaves part 1 calling a part 2 that is not
// there, behind a signature that forbids a second try. So every position is
// checked, and every value read, before the first byte is written.
TRoutineInstallation::TPlan TRoutineInstallation::Plan(
    qint32 part2, qint32 count, const QList<qint32>& tilesetCounts, TGameTiming timing) const
{
    const bool exact = timing == TGameTiming::Exact;
    TPlan plan;
    plan.Part2 = exact ? ExactRoutine::Part2Offset(part2) : part2;
    plan.HeaderBlock = exact ? ExactRoutine::HeaderBlockOffset(plan.Part2) : HeaderBlockOffset(part2);
    plan.AnimPtrField = AnimPtrPosition(rom.RomType);

    CheckWritable(config.animate_tiles, exact ? ExactRoutine::Part1Size : Part1Size);
    CheckWritable(plan.Part2, exact ? ExactRoutine::Part2Size : Part2Size);
    if (count > 0)
        CheckWritable(plan.HeaderBlock, count * TAnimHeader::Size);
    ReadRoutineEntries(plan);
    CheckWritable(config.AnimationsRoutine_Tileset_Part1, 4);
    CheckWritable(config.AnimationsRoutine_Tileset_Part2, 4);
    for (qint32 n = 0; n < tilesetCounts.size(); ++n) {
        const qint32 o = config.TilesetHeaderAt(n) + plan.AnimPtrField;
        CheckWritable(o, 4);
        plan.AnimPtrPositions.append(o);
    }
    return plan;
}

void TRoutineInstallation::ReadRoutineEntries(TPlan& plan) const
{
    plan.Part2Entry = RoutineEntry(plan.Part2, QStringLiteral("part 2"));
    plan.QueueRoutineEntry = RoutineEntry(config.AddAnimStack, QStringLiteral("AddAnimStack"));
    plan.ModuloRoutineEntry = RoutineEntry(config.MOD_R0_R1, QStringLiteral("MOD_R0_R1"));
    plan.MapHeaderRam = rom.ReadWord(config.MapHeaderRAM);
}

bool TRoutineInstallation::SwitchToExact(TCounterLengths lengths)
{
    // The first version of the extended routine is brought up to this one
    // with its side lengths; its tilesets have no lengths of their own yet.
    const auto firstVersion = FindExactRoutine(rom, config);
    if (firstVersion && firstVersion->FirstVersion)
        lengths = firstVersion->Lengths;
    else if (RecognizeRoutine(rom, config.animate_tiles) != TInstalledRoutine::Table) {
        ShowError(QString::fromLatin1(NotTableRoutineMessage));
        return false;
    }
    // The routine would read an animated tileset's bytes 2-3 as its counter length.
    const qint32 field = AnimPtrPosition(rom.RomType);
    for (qint32 t = 0; t < config.TilesetCount(); ++t) {
        const qint32 at = config.TilesetHeaderAt(t);
        if (at < 0 || qint64(at) + TTilesetHeader::Size > rom.FileLength)
            continue;
        if (rom.ReadWordRaw(at + field) == 0)
            continue;
        if (const quint16 held = rom.ReadHalfwordRaw(at + ExactRoutine::TilesetLengthField); held != 0)
            throw EDataError(
                QStringLiteral("Tileset %1's header holds $%2 in its bytes 2-3, where the extended "
                               "routine keeps the tileset's counter length.")
                    .arg(t)
                    .arg(HexForMessage(held)));
    }
    TPlacementGuard guard(rom, config.SuchByte, asker);
    guard.Protect(
        config.animate_tiles, ExactRoutine::Part1Size, QStringLiteral("the routine at animate_tiles"));
    const qint32 chosen
        = guard.AskFreeOffset(ExactRoutine::NeededSpace(0), QString::fromLatin1(SpaceCaption));
    if (chosen == -1) {
        ShowInfo(QString::fromLatin1(AbortedMessage));
        return false;
    }
    TPlan plan;
    plan.Part2 = ExactRoutine::Part2Offset(chosen);
    plan.AnimPtrField = AnimPtrPosition(rom.RomType);
    CheckWritable(config.animate_tiles, ExactRoutine::Part1Size);
    CheckWritable(plan.Part2, ExactRoutine::Part2Size);
    ReadRoutineEntries(plan);

    rom.WriteBlock(config.animate_tiles, ExactRoutine::Part1.data(), ExactRoutine::Part1Size);
    rom.WriteBlock(plan.Part2, ExactPart2(plan, lengths));
    rom.WriteWord(config.animate_tiles + ExactRoutine::Part2EntryWord, plan.Part2Entry);
    return true;
}

// The pointer word that calls the routine at offset in THUMB state. Unresolved
// entries are 0, and a call through 0x08000001 would crash the game; an
// offset of -1 would become the pointer of 0, and one outside the file a
// pointer to code that is not there.
quint32 TRoutineInstallation::RoutineEntry(qint32 offset, const QString& name) const
{
    TRom::OffsetToPointer(offset, false);
    const qint64 entry = qint64(offset) + 1; // THUMB entries carry bit 0
    if (entry >= std::numeric_limits<qint32>::min() && entry <= std::numeric_limits<qint32>::max())
        TRom::OffsetToPointer(qint32(entry), false);
    if (offset < 0 || offset >= rom.FileLength)
        throw EDataError(QStringLiteral("The routine ") + name + QStringLiteral(" ($")
            + HexForMessage(quint32(offset)) + QStringLiteral(") lies outside the ROM file."));
    return TRom::OffsetToPointer(qint32(entry), false);
}

void TRoutineInstallation::CheckWritable(qint32 pos, qint32 size) const
{
    rom.CheckChangePos(pos);
    rom.CheckChangeEnd(qint64(pos) + size);
}

void TRoutineInstallation::Write(
    const TPlan& plan, const TAnimHeaderArray& headers, qint32 count, const QList<qint32>& tilesetCounts)
{
    const qint32 E = config.animate_tiles, D = plan.Part2;
    rom.WriteBlock(E, Part1.data(), Part1Size);
    rom.WriteBlock(D, Part2.data(), Part2Size);

    WriteHeaderBlock(plan.HeaderBlock, headers, count);

    rom.WriteWord(E + Part2EntryWord, plan.Part2Entry);
    rom.WriteWord(D + QueueRoutineWord, plan.QueueRoutineEntry);
    rom.WriteWord(D + ModuloRoutineWord, plan.ModuloRoutineEntry);
    rom.WriteWord(D + MapHeaderRamWord, plan.MapHeaderRam);
    rom.WriteHalfword(D + PrimaryAnimPtrLoad, LoadAnimPtrInstruction(plan.AnimPtrField));
    rom.WriteHalfword(D + SecondaryAnimPtrLoad, LoadAnimPtrInstruction(plan.AnimPtrField));

    // Two THUMB instructions that do nothing in place of each start-up call.
    rom.WriteWord(config.AnimationsRoutine_Tileset_Part1, 0);
    rom.WriteWord(config.AnimationsRoutine_Tileset_Part2, 0);

    WriteAnimPtrs(plan, tilesetCounts);
}

void TRoutineInstallation::WriteExact(const TPlan& plan, const TAnimHeaderArray& headers, qint32 count,
    const QList<qint32>& tilesetCounts, TCounterLengths lengths)
{
    namespace X = ExactRoutine;
    const qint32 E = config.animate_tiles;
    rom.WriteBlock(E, X::Part1.data(), X::Part1Size);
    rom.WriteBlock(plan.Part2, ExactPart2(plan, lengths));
    WriteHeaderBlock(plan.HeaderBlock, headers, count);
    rom.WriteWord(E + X::Part2EntryWord, plan.Part2Entry);
    rom.WriteWord(config.AnimationsRoutine_Tileset_Part1, 0);
    rom.WriteWord(config.AnimationsRoutine_Tileset_Part2, 0);
    WriteAnimPtrs(plan, tilesetCounts);
}

// Part 2 goes out in one write with every word it needs already in place.
QByteArray TRoutineInstallation::ExactPart2(const TPlan& plan, TCounterLengths lengths) const
{
    namespace X = ExactRoutine;
    QByteArray part2(reinterpret_cast<const char*>(X::Part2.data()), X::Part2Size);
    const auto put = [&part2](qint32 at, quint32 value, qint32 size) {
        for (qint32 i = 0; i < size; ++i)
            part2[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    put(X::MapHeaderRamWord, plan.MapHeaderRam, 4);
    put(X::ModuloRoutineWord, plan.ModuloRoutineEntry, 4);
    put(X::QueueRoutineWord, plan.QueueRoutineEntry, 4);
    put(X::AnimPtrFieldWord, quint32(plan.AnimPtrField), 4);
    put(X::PrimaryLengthHalfword, lengths.Primary, 2);
    put(X::SecondaryLengthHalfword, lengths.Secondary, 2);
    return part2;
}

void TRoutineInstallation::WriteHeaderBlock(qint32 at, const TAnimHeaderArray& headers, qint32 count)
{
    QByteArray block;
    block.reserve(count * TAnimHeader::Size);
    for (qint32 i = 0; i < count; ++i) {
        const auto bytes = EncodeAnimHeader(headers[i]);
        block.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    }
    rom.WriteBlock(at, block);
}

void TRoutineInstallation::WriteAnimPtrs(const TPlan& plan, const QList<qint32>& tilesetCounts)
{
    qint32 first = 0;
    for (qint32 n = 0; n < tilesetCounts.size(); ++n) {
        if (tilesetCounts[n] > 0)
            rom.WritePointer(plan.AnimPtrPositions[n], plan.HeaderBlock + TAnimHeader::Size * first);
        else
            rom.WriteWord(plan.AnimPtrPositions[n], 0);
        first += tilesetCounts[n];
    }
}
