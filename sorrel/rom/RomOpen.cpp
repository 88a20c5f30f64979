// Opening a ROM and recognising the game.
#include "Errors.h"
#include "FileChooser.h"
#include "Rom.h"

#include <QFileInfo>

namespace {
constexpr qint32 HeaderPos = 0xA0;
constexpr qint32 HeaderSize = 16;
constexpr qint32 VersionPos = 0xBC;

QString AsciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return text;
}
} // namespace

void TRom::OpenWithDialog(IFileChooser& chooser)
{
    const std::optional<QString> chosen = chooser.ChooseFileToOpen(QString::fromLatin1(OpenFilter), FileName);
    if (!chosen) {
        Opened = false;
        return;
    }
    FileName = *chosen;
    if (FileName.endsWith(QLatin1String(".zip"), Qt::CaseSensitive)
        || FileName.endsWith(QLatin1String(".rar"), Qt::CaseSensitive)) {
        Opened = false;
        throw EUnknownFileType(QStringLiteral(
            "BrindleError(9): Pleace Extract the gba file from your zip/rar archive and open the gba file."));
    }
    OpenFile();
}

void TRom::OpenFile()
{
    if (!QFileInfo::exists(FileName) || Opened)
        return;
    File.setFileName(FileName);
    // Unbuffered: a write is in the file when the call returns.
    if (!File.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw EInOutError(QStringLiteral("Cannot open \"%1\" for reading and writing: %2")
                              .arg(FileName, File.errorString()));
    Opened = true;
    ReadHeader();
}

void TRom::CloseFile()
{
    if (Opened)
        File.close();
    Opened = false;
}

void TRom::ReadHeader()
{
    FileLength = qint32(std::min<qint64>(File.size(), std::numeric_limits<qint32>::max()));
    QByteArray raw(HeaderSize, '\0');
    ReadBlock(HeaderPos, raw, HeaderSize, false, true);
    Header = AsciiUpper(QString::fromLatin1(raw));
    Title = Header.left(12);
    GameCode = Header.mid(12, 3);
    LanguageCode = Header.mid(15, 1);
    if (GameCode == QLatin1String("AXP") || GameCode == QLatin1String("AXV"))
        RomType = 0;
    else if (GameCode == QLatin1String("BPE"))
        RomType = 1;
    else if (GameCode == QLatin1String("BPR") || GameCode == QLatin1String("BPG"))
        RomType = 2;
    Version = QStringLiteral("1.") + QString::number(ReadByteRaw(VersionPos));
    if (!SupportedRomCodes.contains(GameCode)) {
        CloseFile();
        throw EUnknownRomType(
            QStringLiteral("BrindleError(12): Unknown Rom Type! This Rom cannot be edited with Brindle."));
    }
}
