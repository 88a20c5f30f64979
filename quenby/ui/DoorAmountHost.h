// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>

class QWidget;
class RomSession;
struct GameInfo;

// What the Edit Door Amount dialog sees of the window that opens it: the open
// ROM's door table, the session that writes it, and a way to tell the window
// where the table now lies. The window implements it; the dialog knows
// nothing else of the window.
class DoorAmountHost {
public:
    // The window the dialog is shown over.
    virtual QWidget* DialogParent() = 0;
    // The open ROM's file, empty when no supported ROM is open.
    virtual const QString& sFilePath() const = 0;
    // The open ROM's version, with the pointer sites that hold its door table's address.
    virtual const GameInfo& Game() const = 0;
    virtual qint64 DoorTable() const = 0;
    virtual int iDoorAmount() const = 0;
    // Why the door table may not be written, or empty when it may.
    virtual const QString& DoorTableProblem() const = 0;
    // Hexadecimal digits an offset may have in the open ROM.
    virtual int OffsetDigits() const = 0;
    // The open ROM's writing commands, undo history and backups.
    virtual RomSession& Session() = 0;
    // The table now lies at newOffset (moved or resized in one step): the
    // window counts its doors there again.
    virtual void DoorTableMoved(qint64 newOffset) = 0;

protected:
    ~DoorAmountHost() = default;
};
