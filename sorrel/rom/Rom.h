// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "RomType.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <span>

class IFileChooser;

// One write of a command: where, the bytes before and the bytes after.
struct TRomWrite {
    qint32 Pos = 0;
    QByteArray Old;
    QByteArray New;
};
using TRomChange = QList<TRomWrite>; // in write order

// The program's only way into the ROM file. The file stays open while the ROM
// is loaded and is read once into memory: reads come from that view, and every
// write goes to the file and the view together, so a write is in the file when
// the call returns. Writes of an open transaction keep their old bytes, so a
// failed or cancelled command can put the file back as it was.
class TRom {
public:
    static constexpr const char* DefaultSupportedRomCodes = "BPR,BPG,BPE,AXP,AXV";
    static constexpr const char* OpenFilter = "GameBoy Roms (*.gba)|*.gba|All Files (*.*)|*.*";

    bool Opened = false;
    qint32 FileLength = 0;
    QString Title;
    QString Header;
    QString GameCode;
    TRomType RomType = TRomType::RubySapphire;
    QString LanguageCode;
    QString FileName;
    QString Version;
    QString SupportedRomCodes = DefaultSupportedRomCodes;

    TRom() = default;
    TRom(const TRom&) = delete;
    TRom& operator=(const TRom&) = delete;

    // Guards; each raises its exception when the check fails.
    void CheckReadPos(qint64 pos) const;
    void CheckReadEnd(qint64 end) const;
    void CheckChangePos(qint64 pos) const;
    void CheckChangeEnd(qint64 end) const;

    quint8 ReadByte(qint32 pos);
    quint32 ReadWord(qint32 pos);
    quint8 ReadByteRaw(qint32 pos);
    quint16 ReadHalfwordRaw(qint32 pos);
    quint32 ReadWordRaw(qint32 pos);

    void WriteHalfword(qint32 pos, quint16 value);
    void WriteWord(qint32 pos, quint32 value);
    void WriteBlock(qint32 pos, const void* data, qint32 count);
    void WriteBlock(qint32 pos, const QByteArray& data) { WriteBlock(pos, data.constData(), data.size()); }

    // Reads into dest, whose size is its capacity; returns the bytes read.
    qint32 ReadBlock(
        qint32 pos, std::span<quint8> dest, qint32 count, bool ClipAtEnd = false, bool SkipPosCheck = false);
    qint32 ReadBlock(
        qint32 pos, QByteArray& dest, qint32 count, bool ClipAtEnd = false, bool SkipPosCheck = false);

    QString ReadHexString(qint32 pos, qint32 count);
    qint32 ReadPointer(qint32 pos);
    void WritePointer(qint32 pos, qint32 offset);

    static qint32 PointerToOffset(quint32 value, bool AllowZero);
    static quint32 OffsetToPointer(qint32 offset, bool AllowZero);

    // Opening and closing, with game detection. A cancelled dialog leaves the
    // open ROM open; a chosen file replaces it. Returns whether a ROM was opened.
    // The dialog starts at the open ROM, else at startFile.
    bool OpenWithDialog(IFileChooser& chooser, const QString& startFile = QString());
    void OpenFile();
    void CloseFile();
    void ReadHeader();
    // Opens an image held in memory (tests, fuzz targets): no file behind it,
    // writes change the memory image only.
    void OpenInMemory(const QByteArray& image, const QString& name = QStringLiteral("memory.gba"));
    // The whole image as it is now, equal to the file. Empty when not opened.
    QByteArrayView View() const { return QByteArrayView(Image); }

    // All-or-nothing commands. Transactions nest; a rollback undoes the writes
    // since the matching begin; only the outermost commit returns the change.
    void BeginTransaction();
    TRomChange CommitTransaction();
    // Never throws: a failure to restore the file is reported through ShowError.
    void RollbackTransaction();
    bool InTransaction() const { return !TransactionMarks.isEmpty(); }
    // The writes of the open transactions so far.
    const TRomChange& PendingChange() const { return Pending; }
    // Undo and redo of a committed change, each all-or-nothing. Refused with
    // ERomChangedSince when the bytes are not what the change left (or found).
    void Revert(const TRomChange& change);
    void Reapply(const TRomChange& change);

    // Called once per opened ROM before its first write (the automatic backup).
    // May throw to refuse the write; it is asked again at the next write.
    std::function<void(TRom&)> BeforeFirstWrite;
    // Called before every write; tests raise errors here to fail a command midway.
    std::function<void(qint32 pos, qint32 count)> BeforeEachWrite;

private:
    void CheckOpenRange(qint64 pos, qint64 count) const;
    void ReadRaw(qint64 pos, void* dest, qint64 count);
    void WriteRaw(qint64 pos, const void* data, qint64 count);
    // The write itself, file first and then the view, without journal or hooks.
    void Store(qint64 pos, const char* data, qint64 count);
    void ApplyChecked(const TRomWrite& write, const QByteArray& expected, const QByteArray& result);

    QFile File;
    bool InMemory = false;
    bool FirstWriteDone = false;
    QByteArray Image;
    TRomChange Pending;
    QList<qsizetype> TransactionMarks;
};

// Scope of one command's writes: rolls them back when it ends without Commit,
// whether by an error or a cancelled question.
class TRomTransaction {
public:
    explicit TRomTransaction(TRom& rom)
        : rom(rom)
    {
        rom.BeginTransaction();
    }
    ~TRomTransaction()
    {
        if (!done)
            rom.RollbackTransaction();
    }
    TRomTransaction(const TRomTransaction&) = delete;
    TRomTransaction& operator=(const TRomTransaction&) = delete;
    TRomChange Commit()
    {
        done = true;
        return rom.CommitTransaction();
    }

private:
    TRom& rom;
    bool done = false;
};
