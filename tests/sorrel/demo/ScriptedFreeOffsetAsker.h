#pragma once

#include "freespace/FreeOffsetAsker.h"

#include <QList>
#include <QPair>

// Answers "where does the new data go" from a list; -1 (cancel) when it runs out.
class TScriptedFreeOffsetAsker : public IFreeOffsetAsker {
public:
    QList<qint32> Answers;
    QList<QPair<qint32, QString>> Asked;

    qint32 AskFreeOffset(qint32 size, const QString& caption) override
    {
        Asked.append({ size, caption });
        return Answers.isEmpty() ? -1 : Answers.takeFirst();
    }
};
