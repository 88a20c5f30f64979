// SPDX-License-Identifier: GPL-2.0-or-later
// install ROM (--at OFFSET | --auto): Insert Routine without the window.
#include "CliAnimations.h"
#include "CliContext.h"
#include "CliErrors.h"
#include "CliPlacement.h"
#include "Commands.h"

#include "anim/AnimHeader.h"
#include "anim/AnimModel.h"
#include "anim/ExactRoutine.h"
#include "anim/InstalledRoutine.h"
#include "anim/RoutineBytes.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetHeader.h"
#include "anim/TimingNotes.h"
#include "config/Configuration.h"

#include <QJsonArray>
#include <algorithm>
#include <array>
#include <memory>

namespace {
using namespace TableRoutine;

// Builds the offset and size object used for part 1, part 2 and the header block.
QJsonObject Place(qint32 offset, qint32 size)
{
    return QJsonObject { { QStringLiteral("offset"), offset }, { QStringLiteral("size"), size } };
}

// Chooses singular or plural, e.g. "1 animation" and "3 animations".
QString Animations(qint32 count)
{
    return count == 1 ? QStringLiteral("1 animation") : QStringLiteral("%1 animations").arg(count);
}

// Reads one header's bytes at an offset and decodes them. It is used on the first header of a
// tileset's table to get AnimAmount.
TAnimHeader HeaderAt(TRom& rom, qint32 offset)
{
    std::array<quint8, TAnimHeader::Size> bytes {};
    rom.ReadBlock(offset, bytes, TAnimHeader::Size);
    return DecodeAnimHeader(bytes);
}

// The routine's parts as installed at the place chosen for part 2.
struct TInstalledParts {
    // Part 1 is always at animate_tiles, so only its size is kept.
    qint32 Part1Size = 0;
    qint32 Part2 = 0;
    qint32 Part2Size = 0;
    // The animation header block's offset, derived from Part2.
    qint32 HeaderBlock = 0;
    qint32 NeededSpace = 0;
};

// Under exact timing, part 2's offset is derived from the chosen place; under table timing, part 2
// sits at the chosen place itself. The header block and needed space then follow from part 2 and
// the animation count.
TInstalledParts PartsOf(TGameTiming timing, qint32 chosen, qint32 count)
{
    if (timing == TGameTiming::Exact) {
        const qint32 part2 = ExactRoutine::Part2Offset(chosen);
        return { ExactRoutine::Part1Size, part2, ExactRoutine::Part2Size,
            ExactRoutine::HeaderBlockOffset(part2), ExactRoutine::NeededSpace(count) };
    }
    return { Part1Size, chosen, Part2Size, HeaderBlockOffset(chosen), NeededSpace(count) };
}

// The extended routine's counter lengths, read back from the ROM.
void ReportCounterLengths(TCliContext& c)
{
    // Nothing is reported when the extended routine is not found in the ROM.
    const std::optional<TExactRoutinePlace> exact = FindExactRoutine(c.Rom, *c.Config);
    if (!exact)
        return;
    c.Result[QStringLiteral("counterLengths")] = QJsonObject {
        { QStringLiteral("primary"), exact->Lengths.Primary },
        { QStringLiteral("secondary"), exact->Lengths.Secondary },
    };
    c.Print(QStringLiteral("counter lengths: primary %1, secondary %2 frames")
                .arg(exact->Lengths.Primary)
                .arg(exact->Lengths.Secondary));
}

// Where everything went, read back from the ROM as the installation left it.
// asked: the free space Insert Routine asked for (the exact tables' frame lists included).
void Report(TCliContext& c, TGameTiming timing, qint32 chosen, qint32 count, qint32 asked)
{
    const TConfiguration& config = *c.Config;
    const TInstalledParts parts = PartsOf(timing, chosen, count);
    c.Result[QStringLiteral("timing")]
        = timing == TGameTiming::Exact ? QStringLiteral("exact") : QStringLiteral("table");
    c.Result[QStringLiteral("part1")] = Place(config.animate_tiles, parts.Part1Size);
    c.Result[QStringLiteral("part2")] = Place(parts.Part2, parts.Part2Size);
    QJsonObject headers = Place(parts.HeaderBlock, count * TAnimHeader::Size);
    headers[QStringLiteral("count")] = count;
    c.Result[QStringLiteral("headers")] = headers;
    // The larger of the computed need and the space actually asked for, since the exact tables'
    // frame lists can make the request larger.
    c.Result[QStringLiteral("neededSpace")] = std::max(parts.NeededSpace, asked);
    c.Result[QStringLiteral("startupCallsDisabled")]
        = QJsonArray { config.AnimationsRoutine_Tileset_Part1, config.AnimationsRoutine_Tileset_Part2 };
    c.Print(QStringLiteral("%1 routine")
                .arg(timing == TGameTiming::Exact ? QStringLiteral("extended (exact game timing)")
                                                  : QStringLiteral("table-driven")));
    c.Print(QStringLiteral("part 1: %1 bytes at %2 (animate_tiles)")
                .arg(parts.Part1Size)
                .arg(Hex(config.animate_tiles)));
    c.Print(QStringLiteral("part 2: %1 bytes at %2").arg(parts.Part2Size).arg(Hex(parts.Part2)));
    c.Print(QStringLiteral("animation headers: %1 (%2 bytes) at %3")
                .arg(count)
                .arg(count * TAnimHeader::Size)
                .arg(Hex(parts.HeaderBlock)));
    c.Print(
        QStringLiteral("start-up calls disabled at %1 and %2")
            .arg(Hex(config.AnimationsRoutine_Tileset_Part1), Hex(config.AnimationsRoutine_Tileset_Part2)));
    if (timing == TGameTiming::Exact)
        ReportCounterLengths(c);

    QJsonArray tilesets;
    // The animation pointer's position inside a tileset header depends on the ROM type.
    const qint32 field = AnimPtrPosition(c.Rom.RomType);
    // The extended routine is looked up once for all tilesets; without it no counter lengths are
    // added.
    const std::optional<TExactRoutinePlace> exact = FindExactRoutine(c.Rom, config);
    for (qint32 n = 0; n < config.TilesetCount(); ++n) {
        const qint32 header = config.TilesetHeaderAt(n);
        const qint32 site = header + field;
        const quint32 pointer = c.Rom.ReadWord(site);
        // A null pointer means no table. Any other value is converted to a file offset, and
        // AnimAmount is taken from the table's first header.
        const qint32 table = pointer == 0 ? 0 : TRom::PointerToOffset(pointer, false);
        const qint32 animations = table == 0 ? 0 : HeaderAt(c.Rom, table).AnimAmount;
        QJsonObject entry { { QStringLiteral("tileset"), n }, { QStringLiteral("header"), header },
            { QStringLiteral("animPtrAt"), site },
            { QStringLiteral("table"), table == 0 ? QJsonValue() : QJsonValue(table) },
            { QStringLiteral("animations"), animations } };
        // Under the extended routine each tileset's counter wraps at its own length.
        const qint32 length = exact ? TilesetCounterLength(*exact, ReadTilesetHeader(c.Rom, header)) : 0;
        if (exact)
            entry[QStringLiteral("counterLength")] = length;
        tilesets.append(entry);
        // Added headers occupy the last indices. For example, with 70 tilesets and 2 added,
        // tilesets 68 and 69 are marked outside the table.
        const bool added = n >= config.TilesetCount() - config.AddedTilesetHeaders.size();
        // Every tileset appears in the JSON, but only those with a table are printed.
        if (table != 0)
            c.Print(QStringLiteral("  tileset %1%2: %3 at %4%5")
                        .arg(n)
                        .arg(added ? QStringLiteral(" (header at %1, outside the table)").arg(Hex(header))
                                   : QString())
                        .arg(Animations(animations))
                        .arg(Hex(table))
                        .arg(exact ? QStringLiteral(", counter %1 frames").arg(length) : QString()));
    }
    c.Result[QStringLiteral("tilesets")] = tilesets;
}
} // namespace

void InstallCommand(
    TCliContext& c, const QString& romPath, const TPlacementArgs& placement, TGameTiming timing)
{
    c.OpenForWriting(romPath);
    // The state is filled by Insert Routine and used afterwards for the animation count, Last + 1.
    const auto state = std::make_unique<TTilesetAnimData>();
    TCliPlacement asker(c.Rom, *c.Config, placement.At, placement.Auto);
    TRoutineInstallation installation(c.Rom, *c.Config, asker);
    // The result starts as Aborted, so any failure without a more specific result gets the abort
    // text.
    TInsertRoutineResult result = TInsertRoutineResult::Aborted;
    // The report is built inside the writing step, reading back the bytes just written, and only
    // when the installation succeeded.
    const auto change = c.RunWriting([&] {
        result = installation.InsertRoutineCommand(*state, timing);
        if (result != TInsertRoutineResult::Installed)
            return false;
        Report(
            c, timing, asker.Placed().constLast().Offset, state->Last + 1, asker.Placed().constLast().Size);
        ReportTimingNotes(c, installation.TimingNotes());
        return true;
    });
    // NotOwnRoutine means the table routine is already there, so the already-inserted text is
    // used; every other failure gets the abort text.
    if (!change)
        throw ECommandRefused(result == TInsertRoutineResult::NotOwnRoutine
                ? QString::fromLatin1(TRoutineInstallation::AlreadyInsertedMessage)
                : QString::fromLatin1(TRoutineInstallation::AbortedMessage));
}
