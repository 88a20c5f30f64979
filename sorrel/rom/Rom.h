#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <span>

class IFileChooser;

// The program's only way into the ROM file. The file stays open while the ROM
// is loaded; every access seeks and reads or writes the file directly, and a
// write is in the file when the call returns.
class TRom {
public:
    static constexpr const char* DefaultSupportedRomCodes = "BPR,BPG,BPE,AXP,AXV";
    static constexpr const char* OpenFilter = "GameBoy Roms (*.gba)|*.gba|All Files (*.*)|*.*";

    bool Opened = false;
    qint32 FileLength = 0;
    QString Title;
    QString Header;
    QString GameCode;
    qint32 RomType = 0;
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
    qint32 ReadBlock(qint32 pos, std::span<quint8> dest, qint32 count,
                     bool ClipAtEnd = false, bool SkipPosCheck = false);
    qint32 ReadBlock(qint32 pos, QByteArray& dest, qint32 count,
                     bool ClipAtEnd = false, bool SkipPosCheck = false);

    QString ReadHexString(qint32 pos, qint32 count);
    qint32 ReadPointer(qint32 pos);
    void WritePointer(qint32 pos, qint32 offset);

    static qint32 PointerToOffset(quint32 value, bool AllowZero);
    static quint32 OffsetToPointer(qint32 offset, bool AllowZero);

    // Opening and closing, with game detection.
    void OpenWithDialog(IFileChooser& chooser);
    void OpenFile();
    void CloseFile();
    void ReadHeader();

private:
    void SeekTo(qint64 pos);
    void ReadRaw(qint64 pos, void* dest, qint64 count);
    void WriteRaw(qint64 pos, const void* data, qint64 count);

    QFile File;
};
