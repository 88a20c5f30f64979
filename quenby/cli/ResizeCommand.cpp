// SPDX-License-Identifier: GPL-2.0-or-later
#include "cli/CliErrors.h"
#include "cli/CliOutput.h"
#include "cli/CliRequest.h"
#include "cli/CliRom.h"
#include "cli/Commands.h"
#include "cli/WritingCommand.h"
#include "doors/AutomaticTablePlace.h"
#include "doors/DoorTableRelocation.h"
#include "doors/RomFile.h"

namespace {
// --auto: the place the door amount dialog's "Find free space" gives too.
qint64 AutomaticPlace(const RomFile& rom, const GameInfo& game, const DoorTableMove& move, qint64 from)
{
    // A negative place means the search found nothing. The refusal comes before RunWritingCommand,
    // so no transaction is opened.
    const qint64 place = AutomaticTablePlace(rom, game, move, from);
    if (place < 0)
        throw ERefused(NoAutomaticTablePlaceText(move, from) + QStringLiteral(" Nothing was written."));
    return place;
}

void SetMoveFields(CliOutput& out, const DoorTableMove& move)
{
    out.Set(QStringLiteral("oldOffset"), move.OldOffset);
    out.Set(QStringLiteral("oldAmount"), move.OldAmount);
    out.Set(QStringLiteral("newOffset"), move.NewOffset);
    out.Set(QStringLiteral("newAmount"), move.NewAmount);
    out.Set(QStringLiteral("tableBytes"), DoorTableMoveBytes(move));
}
} // namespace

void RunResize(const CliRequest& request, CliOutput& out)
{
    DoorTableMove move;
    GameInfo game;
    {
        // This rom is scoped to the braces, so it is released before RunWritingCommand opens the
        // file again through its own session.
        const RomFile rom(request.Rom);
        const DoorRomView view = ReadDoorRom(rom);
        SetRomFields(out, request.Rom, view);
        RequireWritableTable(view);
        game = view.Game;
        // NewOffset starts at 0 and is set below from --auto or --at. For example, a table at
        // 0x3A0000 with 40 doors resized to 50 gives {0x3A0000, 40, 0, 50}.
        move = { view.DoorTable, view.DoorCount, 0, request.Amount };
        // Refused before any search, so asking for 0 doors for a table found by searching gets its
        // own message rather than a search result.
        if (const QString amount = CheckNewDoorAmount(game, move.NewAmount); !amount.isEmpty())
            throw ERefused(amount + QStringLiteral(" Nothing was written."));
        if (request.Auto) {
            // Without --from, the search starts at the game's FreeSpaceStart. The start actually
            // used is reported as searchFrom.
            const qint64 from = AutomaticTablePlaceStart(game, request.From);
            out.Set(QStringLiteral("searchFrom"), from);
            move.NewOffset = AutomaticPlace(rom, game, move, from);
        } else {
            // request.At is read without a check, so a request without --auto must carry an
            // offset.
            move.NewOffset = *request.At;
        }
    }
    SetMoveFields(out, move);
    // This line is printed before the writing step runs, so it also appears when that step
    // refuses.
    out.Line(QStringLiteral("%1 door table: %2 doors at %3 -> %4 doors at %5 (%6 bytes).")
                 .arg(request.DryRun ? QStringLiteral("Would move") : QStringLiteral("Moved"))
                 .arg(move.OldAmount)
                 .arg(HexOffset(move.OldOffset))
                 .arg(move.NewAmount)
                 .arg(HexOffset(move.NewOffset))
                 .arg(DoorTableMoveBytes(move)));

    // Checked on the bytes the transaction writes, before its first write, as the window does.
    RunWritingCommand(request, out, QStringLiteral("Edit Door Amount"), [&](RomFile& rom) {
        // The move is checked again against the bytes inside the transaction, so a pointer or
        // table that changed since the read above is still caught.
        const QString problem = CheckDoorTableMove(rom, game, move);
        if (!problem.isEmpty())
            throw ERefused(problem + QStringLiteral(" Nothing was written."));
        // nonFree is always reported. When it is above 0, the command refuses without --force, and
        // with --force it warns and goes on.
        const qint64 nonFree = NonFreeBytesForMove(rom, move);
        out.Set(QStringLiteral("nonFreeBytes"), nonFree);
        if (nonFree > 0 && !request.Force)
            throw ERefused(NonFreeBytesWarning(move, nonFree)
                + QStringLiteral(" Nothing was written; --force overwrites them."));
        if (nonFree > 0)
            out.Message(NonFreeBytesWarning(move, nonFree) + QStringLiteral(" Overwritten (--force)."));
        if (const QString removed = RemovedDoorsText(move); !removed.isEmpty())
            out.Message(removed);
        // The move is the last step, so every refusal above leaves the ROM unwritten.
        MoveDoorTable(rom, game, move);
    });
}
