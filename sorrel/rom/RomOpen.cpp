// SPDX-License-Identifier: GPL-2.0-or-later
// Opening a ROM and recognising the game.
#include "Errors.h"
#include "FileChooser.h"
#include "Rom.h"

#include <QFileInfo>

namespace {
// The 16 header bytes read from HeaderPos split into a 12-character title, a 3-letter game code
// and a 1-letter language code in ReadHeader.
constexpr qint32 HeaderPos = 0xA0;
constexpr qint32 HeaderSize = 16;
constexpr qint32 VersionPos = 0xBC;
// The cartridge's address space is 32 MiB; the pointers this program reads reach
// 128 MiB. Anything longer is no GBA ROM and is not read into memory.
constexpr qint64 MaxImageSize = 0x08000000;

// Only a to z change, so any Latin-1 letter above ASCII in the header stays as read.
QString AsciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}
} // namespace

bool TRom::OpenWithDialog(IFileChooser& chooser, const QString& startFile)
{
    // The dialog starts at the open ROM's file when there is one, otherwise at startFile.
    const std::optional<QString> chosen = chooser.ChooseFileToOpen(
        QString::fromLatin1(OpenFilter), FileName.isEmpty() ? startFile : FileName);
    if (!chosen)
        return false;
    // The old ROM is closed before anything about the new one is checked, so a failed open leaves
    // no ROM open.
    CloseFile();
    FileName = *chosen;
    if (FileName.endsWith(QLatin1String(".zip"), Qt::CaseSensitive)
        || FileName.endsWith(QLatin1String(".rar"), Qt::CaseSensitive)) {
        throw EUnknownFileType(QStringLiteral(
            "BrindleError(9): Pleace Extract the gba file from your zip/rar archive and open the gba file."));
    }
    OpenFile();
    return Opened;
}

void TRom::OpenFile()
{
    // Returns quietly when the file is missing or a ROM is already open; OpenWithDialog then
    // reports false through Opened.
    if (!QFileInfo::exists(FileName) || Opened)
        return;
    File.setFileName(FileName);
    // Unbuffered: a write is in the file when the call returns.
    if (!File.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw EInOutError(QStringLiteral("Cannot open \"%1\" for reading and writing: %2")
                              .arg(FileName, File.errorString()));
    // The size is checked before readAll so an oversized file is never loaded into memory.
    if (File.size() > MaxImageSize) {
        File.close();
        throw EInOutError(QStringLiteral("\"%1\" is %2 bytes long, more than a GBA ROM can be.")
                              .arg(FileName)
                              .arg(File.size()));
    }
    Image = File.readAll();
    // A short read closes the file and drops the partial image, so Opened stays false.
    if (Image.size() != File.size()) {
        const QString reason = File.errorString();
        File.close();
        Image.clear();
        throw EInOutError(QStringLiteral("Cannot read \"%1\": %2").arg(FileName, reason));
    }
    InMemory = false;
    Opened = true;
    ReadHeader();
}

void TRom::OpenInMemory(const QByteArray& image, const QString& name)
{
    CloseFile();
    if (image.size() > MaxImageSize)
        throw EInOutError(QStringLiteral("The image is more than a GBA ROM can be."));
    FileName = name;
    Image = image;
    InMemory = true;
    Opened = true;
    ReadHeader();
}

void TRom::CloseFile()
{
    if (File.isOpen())
        File.close();
    Opened = false;
    InMemory = false;
    // Cleared so the next image opened starts with no first write recorded.
    FirstWriteDone = false;
    Image.clear();
    Pending.clear();
    TransactionMarks.clear();
}

void TRom::ReadHeader()
{
    FileLength = qint32(Image.size());
    QByteArray raw(HeaderSize, '\0');
    ReadBlock(HeaderPos, raw, HeaderSize, false, true);
    // Example: header bytes 12 to 14 reading "bpe" become "BPE" and select Emerald.
    Header = AsciiUpper(QString::fromLatin1(raw));
    Title = Header.left(12);
    GameCode = Header.mid(12, 3);
    LanguageCode = Header.mid(15, 1);
    // A code not listed here leaves RomType as it was; the SupportedRomCodes check below decides
    // whether the ROM stays open.
    if (GameCode == QLatin1String("AXP") || GameCode == QLatin1String("AXV"))
        RomType = TRomType::RubySapphire;
    else if (GameCode == QLatin1String("BPE"))
        RomType = TRomType::Emerald;
    else if (GameCode == QLatin1String("BPR") || GameCode == QLatin1String("BPG"))
        RomType = TRomType::FireRedLeafGreen;
    // The byte is shown after "1.", so a byte of 1 gives "1.1".
    Version = QStringLiteral("1.") + QString::number(ReadByteRaw(VersionPos));
    if (!SupportedRomCodes.contains(GameCode)) {
        // CloseFile runs before the throw so an unsupported ROM leaves no image or open file
        // behind.
        CloseFile();
        throw EUnknownRomType(
            QStringLiteral("BrindleError(12): Unknown Rom Type! This Rom cannot be edited with Brindle."));
    }
}
