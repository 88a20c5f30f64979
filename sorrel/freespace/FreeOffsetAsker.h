// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

// Lets the user choose where new data goes. The program opens the repoint
// dialog; tests answer from a script.
class IFreeOffsetAsker {
public:
    virtual ~IFreeOffsetAsker() = default;
    // An offset with at least size free bytes, or -1 when the user gave up.
    virtual qint32 AskFreeOffset(qint32 size, const QString& caption) = 0;
};
