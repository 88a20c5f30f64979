// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "freespace/FreeOffsetAsker.h"

#include <QList>
#include <QPair>
#include <QString>

// Answers the free-space question from a queue (-1, cancel, when it is empty)
// and records what was asked.
class ScriptedFreeOffsetAsker : public IFreeOffsetAsker {
public:
    QList<qint32> Answers;
    QList<QPair<qint32, QString>> Asked;

    qint32 AskFreeOffset(qint32 size, const QString& caption) override
    {
        Asked.append({ size, caption });
        return Answers.isEmpty() ? -1 : Answers.takeFirst();
    }
};
