// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "freespace/FreeOffsetAsker.h"

#include <QList>
#include <QString>
#include <optional>

class TConfiguration;
class TRom;

// Where new data goes when nobody can be asked: at one offset the user named
// (--at), or at the first free place the program's free-space search finds
// from SuchBeginn (--auto). Commands put a TPlacementGuard in front of it, so
// a place is checked exactly as a repoint answer in the window is.
class TCliPlacement : public IFreeOffsetAsker {
public:
    struct TAnswer {
        QString Caption;
        qint32 Size = 0;
        qint32 Offset = 0;
    };

    // at: the offset of --at; empty for --auto. Without either, every
    // question is answered with giving up, and the command tells why.
    TCliPlacement(TRom& rom, const TConfiguration& config, std::optional<qint32> at, bool automatic);

    qint32 AskFreeOffset(qint32 size, const QString& caption) override;

    // The places taken: the last answer to each run of questions with one
    // caption (a refused answer is followed by the same question again).
    QList<TAnswer> Placed() const;
    bool Chosen() const { return at.has_value() || automatic; }

private:
    qint32 AnswerAt(qint32 size, const QString& caption);
    qint32 AnswerAutomatically(qint32 size, const QString& caption);
    bool AnsweredBefore(qint64 start, qint64 end) const;

    TRom& rom;
    const TConfiguration& config;
    std::optional<qint32> at;
    bool automatic = false;
    QList<TAnswer> answers;
};
