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

namespace {
QRgb SheetColor(ScreenColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Each 8 × 8 tile of a sheet of more than 16 colours keeps its colours (colour
// 0 of any row apart) in one row of 16; empty when it does.
QString CheckTileRows(const IndexedPicture& sheet)
{
    for (int top = 0; top + 8 <= sheet.Height; top += 8)
        for (int left = 0; left + 8 <= sheet.Width; left += 8) {
            int row = -1;
            for (int y = top; y < top + 8; ++y)
                for (int x = left; x < left + 8; ++x) {
                    const int v = sheet.At(x, y);
                    if (v >= sheet.Colors.size())
                        return QStringLiteral("The image uses colour number %1 at pixel (%2, %3), beyond its "
                                              "palette. Nothing was changed.")
                            .arg(v)
                            .arg(x)
                            .arg(y);
                    if (v % 16 == 0)
                        continue;
                    if (row < 0)
                        row = v / 16;
                    else if (v / 16 != row)
                        return QStringLiteral(
                            "The tile at pixel (%1, %2) mixes colours of palette rows %3 and %4; "
                            "a tile takes its colours from one row of 16. Nothing was changed.")
                            .arg(left)
                            .arg(top)
                            .arg(row)
                            .arg(v / 16);
                }
        }
    return {};
}
} // namespace

IndexedPicture DoorAnimationToSheet(const QByteArray& animation, const std::array<quint16, 16>& paletteWords)
{
    DoorColors colors;
    colors.Table = BuildColorTable(paletteWords);
    colors.Backdrop = GBAToRGB(paletteWords[0]);
    return DoorAnimationToSheet(animation, colors);
}

IndexedPicture DoorAnimationToSheet(const QByteArray& animation, const DoorColors& colors)
{
    const int lastRow = colors.LastRow();
    const bool oneRow = colors.UsedRows().size() == 1;
    QList<QRgb> palette;
    for (int row = oneRow ? lastRow : 0; row <= lastRow; ++row)
        for (ScreenColor c : colors.ShownRow(row))
            palette.append(SheetColor(c));
    IndexedPicture sheet(DoorSheetWidth, DoorSheetHeight, palette);
    for (int t = 0; t < TileCount; ++t) {
        const int base = oneRow ? 0 : 16 * colors.RowOfBlockTile(t);
        for (int k = 0; k < FrameSize; ++k) {
            const qsizetype index = qsizetype(t) * FrameSize + k;
            const quint8 b = index < animation.size() ? quint8(animation[index]) : 0;
            const int x = TileLeft(t) + 2 * (k % 4);
            const int y = TileTop(t) + k / 4;
            sheet.Set(x, y, quint8(base + (b & 0x0F)));
            sheet.Set(x + 1, y, quint8(base + (b >> 4)));
        }
    }
    return sheet;
}

DoorSheetBlock DoorAnimationFromSheet(const IndexedPicture& sheet)
{
    DoorSheetBlock result;
    const bool rowsOfSixteen = sheet.Colors.size() > 16 && sheet.Colors.size() % 16 == 0;
    result.Error = rowsOfSixteen ? CheckTileRows(sheet) : CheckSixteenColors(sheet);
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
            animation[qsizetype(t) * FrameSize + k]
                = char((sheet.At(x, y) & 0x0F) | (sheet.At(x + 1, y) & 0x0F) << 4);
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

void WriteDoorSheetFile(const QString& path, const QByteArray& animation, const DoorColors& colors)
{
    const QString fault = WriteIndexedPng(DoorAnimationToSheet(animation, colors), path);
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
