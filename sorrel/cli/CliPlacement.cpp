// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliPlacement.h"

#include "config/Configuration.h"
#include "freespace/FreeSpaceSearch.h"
#include "freespace/NumberText.h"
#include "rom/Errors.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

TCliPlacement::TCliPlacement(
    TRom& rom, const TConfiguration& config, std::optional<qint32> at, bool automatic)
    : rom(rom)
    , config(config)
    , at(at)
    , automatic(automatic)
{
}

qint32 TCliPlacement::AskFreeOffset(qint32 size, const QString& caption)
{
    if (at)
        return AnswerAt(size, caption);
    if (automatic)
        return AnswerAutomatically(size, caption);
    ShowError(QStringLiteral("\"%1\" needs %2 bytes of free space: name a place with --at OFFSET or let "
                             "sorrel-cli search with --auto.")
                  .arg(caption)
                  .arg(size));
    return -1;
}

// The one place named is offered once. When the guard refuses it, it has said
// why and asks again; the command then gives up rather than guess elsewhere.
qint32 TCliPlacement::AnswerAt(qint32 size, const QString& caption)
{
    if (answers.isEmpty()) {
        answers.append({ caption, size, *at });
        return *at;
    }
    const TAnswer& last = answers.constLast();
    if (last.Caption != caption || last.Size != size)
        ShowError(QStringLiteral("--at names one place, and it is taken; \"%1\" needs another %2 bytes. "
                                 "Use --auto to place everything.")
                      .arg(caption)
                      .arg(size));
    return -1;
}

// The first result of the search the repoint dialog runs (from SuchBeginn,
// for the configured filler byte); a place refused before is never offered
// again, so the questions end.
qint32 TCliPlacement::AnswerAutomatically(qint32 size, const QString& caption)
{
    TFreeSpaceQuery query;
    query.start = config.SuchBeginn;
    query.fillerByte = config.SuchByte;
    query.neededSize = size;
    if (!IsSearchableSize(size)) {
        ShowError(QStringLiteral("\"%1\": %2").arg(caption, SearchSizeErrorText()));
        return -1;
    }
    if (query.start >= rom.FileLength) {
        ShowError(
            QStringLiteral("\"%1\": SuchBeginn $%2 of the settings lies beyond the end of the ROM "
                           "file ($%3); name the place with --at or correct the settings.")
                .arg(caption, HexForMessage(quint32(query.start)), HexForMessage(quint32(rom.FileLength))));
        return -1;
    }
    for (;;) {
        const TFreeSpaceResult result = FindFreeSpace(rom, query);
        for (qint32 offset : result.offsets) {
            if (AnsweredBefore(offset, qint64(offset) + size))
                continue;
            answers.append({ caption, size, offset });
            return offset;
        }
        if (result.outcome != TFreeSpaceOutcome::FoundFive) {
            ShowError(QStringLiteral("\"%1\": %2").arg(caption, OutcomeText(query, result)));
            return -1;
        }
        query.start = result.offsets.constLast() + size;
    }
}

bool TCliPlacement::AnsweredBefore(qint64 start, qint64 end) const
{
    for (const TAnswer& a : answers)
        if (start < qint64(a.Offset) + a.Size && a.Offset < end)
            return true;
    return false;
}

QList<TCliPlacement::TAnswer> TCliPlacement::Placed() const
{
    QList<TAnswer> placed;
    for (qsizetype i = 0; i < answers.size(); ++i) {
        const bool askedAgain = i + 1 < answers.size() && answers[i + 1].Caption == answers[i].Caption
            && answers[i + 1].Size == answers[i].Size;
        if (!askedAgain)
            placed.append(answers[i]);
    }
    return placed;
}
