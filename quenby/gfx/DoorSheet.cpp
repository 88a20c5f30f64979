#include "DoorSheet.h"

#include "doors/DoorRecord.h"
#include "gfx/GbaGraphics.h"
#include "support/FileErrors.h"

#include <QFileInfo>

namespace {
constexpr int TilesPerFrame = 8;
constexpr int TilesPerRow = DoorFrameWidth / 8;

// Top-left pixel of tile t of the block in the sheet.
int TileLeft(int t)
{
    return t / TilesPerFrame * DoorFrameWidth + t % TilesPerFrame % TilesPerRow * 8;
}
int TileTop(int t)
{
    return t % TilesPerFrame / TilesPerRow * 8;
}
constexpr int TileCount = DoorAnimationSize / FrameSize; // 24
} // namespace

IndexedPicture DoorAnimationToSheet(const QByteArray& animation, const std::array<quint16, 16>& paletteWords)
{
    QList<QRgb> colors;
    for (quint16 word : paletteWords) {
        const ScreenColor c = GBAToRGB(word);
        colors.append(qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)));
    }
    IndexedPicture sheet(DoorSheetWidth, DoorSheetHeight, colors);
    for (int t = 0; t < TileCount; ++t)
        for (int k = 0; k < FrameSize; ++k) {
            const qsizetype index = qsizetype(t) * FrameSize + k;
            const quint8 b = index < animation.size() ? quint8(animation[index]) : 0;
            const int x = TileLeft(t) + 2 * (k % 4);
            const int y = TileTop(t) + k / 4;
            sheet.Set(x, y, b & 0x0F);
            sheet.Set(x + 1, y, b >> 4);
        }
    return sheet;
}

DoorSheetBlock DoorAnimationFromSheet(const IndexedPicture& sheet)
{
    DoorSheetBlock result;
    result.Error = CheckSixteenColors(sheet);
    if (!result.Error.isEmpty())
        return result;
    if (sheet.Width != DoorSheetWidth || sheet.Height != DoorSheetHeight) {
        result.Error
            = QStringLiteral("The sheet is %1 × %2 pixels, but a door's three frames of %3 × %4 pixels "
                             "need a sheet of %5 × %6 pixels. Nothing was changed.")
                  .arg(sheet.Width)
                  .arg(sheet.Height)
                  .arg(DoorFrameWidth)
                  .arg(DoorFrameHeight)
                  .arg(DoorSheetWidth)
                  .arg(DoorSheetHeight);
        return result;
    }
    QByteArray animation(DoorAnimationSize, '\0');
    for (int t = 0; t < TileCount; ++t)
        for (int k = 0; k < FrameSize; ++k) {
            const int x = TileLeft(t) + 2 * (k % 4);
            const int y = TileTop(t) + k / 4;
            animation[qsizetype(t) * FrameSize + k] = char(sheet.At(x, y) | sheet.At(x + 1, y) << 4);
        }
    result.Animation = animation;
    return result;
}

void WriteDoorSheetFile(
    const QString& path, const QByteArray& animation, const std::array<quint16, 16>& paletteWords)
{
    const QString fault = WriteIndexedPng(DoorAnimationToSheet(animation, paletteWords), path);
    if (!fault.isEmpty())
        throw EQuenbyFileError(fault);
}

DoorSheetBlock ReadDoorSheetFile(const QString& path)
{
    const IndexedPngRead read = ReadIndexedPng(path);
    if (read.Kind == IndexedPngRead::Kind::Failed)
        throw EQuenbyFileError(read.Error);
    if (read.Kind == IndexedPngRead::Kind::NotIndexed) {
        DoorSheetBlock refused;
        refused.Error
            = QStringLiteral("\"%1\" is not an indexed PNG. Save the sheet with a palette of at most 16 "
                             "colours (indexed colour mode). Nothing was changed.")
                  .arg(QFileInfo(path).fileName());
        return refused;
    }
    return DoorAnimationFromSheet(read.Picture);
}
