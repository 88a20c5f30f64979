// SPDX-License-Identifier: GPL-2.0-or-later
#include "DoorSheet.h"

#include "doors/DoorRecord.h"
#include "gfx/GbaGraphics.h"
#include "support/FileErrors.h"

#include <QFileInfo>

namespace {
// Top-left pixel of tile t of the block in the sheet: frame by frame, left to right.
QPoint SheetTilePlace(const DoorArrangement& door, int t)
{
    // The frame number t / TilesPerFrame() moves the tile one door width to the right per frame,
    // and TilePlace places it inside that frame. For example, with 4 tiles a frame and a width of
    // 16, tile 5 is in frame 1 and lands at x offset 16 plus TilePlace(1).
    return QPoint(t / door.TilesPerFrame() * door.Width(), 0) + door.TilePlace(t % door.TilesPerFrame());
}

// Used both for the door's own shape and for LegacySheetArrangement, so a sheet is matched by its
// pixel size alone.
bool HasShapeOf(const IndexedPicture& sheet, const DoorArrangement& door)
{
    return sheet.Width == DoorSheetWidth(door) && sheet.Height == DoorSheetHeight(door);
}

// Packs two pixels into each byte, the left pixel in the low nibble, the same layout
// DoorAnimationToSheet unpacks. Tile t fills bytes t × FrameSize onward, four bytes to each
// 8-pixel row of the tile. The result starts zeroed at AnimationBytes() long.
QByteArray SheetBytes(const IndexedPicture& sheet, const DoorArrangement& door)
{
    QByteArray animation(door.AnimationBytes(), '\0');
    for (int t = 0; t < door.BlockTiles(); ++t) {
        const QPoint place = SheetTilePlace(door, t);
        for (int k = 0; k < FrameSize; ++k) {
            const int x = place.x() + 2 * (k % 4);
            const int y = place.y() + k / 4;
            // A sheet of several palette slots numbers a colour 16 × slot + colour.
            animation[qsizetype(t) * FrameSize + k]
                = char((sheet.At(x, y) & 0x0F) | (sheet.At(x + 1, y) & 0x0F) << 4);
        }
    }
    return animation;
}

QRgb SheetColor(ScreenColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Each 8 × 8 tile of a sheet of more than 16 colours keeps its colours (colour
// 0 of any row apart) in one row of 16; empty when it does.
QString CheckTileRows(const IndexedPicture& sheet)
{
    // Only tiles that fit wholly inside the picture are walked, from the top-left. The first
    // problem found ends the check.
    for (int top = 0; top + 8 <= sheet.Height; top += 8)
        for (int left = 0; left + 8 <= sheet.Width; left += 8) {
            int row = -1;
            for (int y = top; y < top + 8; ++y)
                for (int x = left; x < left + 8; ++x) {
                    const int v = sheet.At(x, y);
                    // Checked before the row test so that a number beyond the palette, even in a
                    // palette of several rows, is reported as such rather than as a row mix.
                    if (v >= sheet.Colors.size())
                        return QStringLiteral("The image uses colour number %1 at pixel (%2, %3), beyond its "
                                              "palette. Nothing was changed.")
                            .arg(v)
                            .arg(x)
                            .arg(y);
                    // Colour 0 of any row (0, 16, 32, …) belongs to no row, so it neither sets nor
                    // breaks the tile's row.
                    if (v % 16 == 0)
                        continue;
                    // The first non-zero colour fixes the tile's row. For example, pixels 17 and
                    // 35 give rows 1 and 2, and the tile is refused.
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

int DoorSheetWidth(const DoorArrangement& door)
{
    return DoorFrameCount * door.Width();
}

int DoorSheetHeight(const DoorArrangement& door)
{
    return door.Height();
}

// BuildColorTable gets only these 16 words, so only row 0 of the table holds real colours; the
// rows beyond count their words as 0. Word 0 also becomes the backdrop. Both then go through the
// DoorColors overload.
IndexedPicture DoorAnimationToSheet(
    const QByteArray& animation, const DoorArrangement& door, const std::array<quint16, 16>& paletteWords)
{
    DoorColors colors;
    colors.Table = BuildColorTable(paletteWords);
    colors.Backdrop = GBAToRGB(paletteWords[0]);
    return DoorAnimationToSheet(animation, door, colors);
}

IndexedPicture DoorAnimationToSheet(
    const QByteArray& animation, const DoorArrangement& door, const DoorColors& colors)
{
    // The sheet's tiles are the door's: its shape numbers them, whatever the colours were made for.
    DoorColors shown = colors;
    // Overriding TilesPerFrame makes RowOfBlockTile number the block's tiles by this door's shape
    // rather than by the shape the colours were set up for.
    shown.TilesPerFrame = door.TilesPerFrame();
    const int lastRow = shown.LastRow();
    // With one used row the palette is just that row's 16 colours and the pixels keep 0..15.
    // Otherwise it holds rows 0..lastRow in order. For example, tiles on rows 0 and 2 give 48
    // entries, and colour 5 of a row-2 tile is written as 37.
    const bool oneRow = shown.UsedRows().size() == 1;
    QList<QRgb> palette;
    for (int row = oneRow ? lastRow : 0; row <= lastRow; ++row)
        for (ScreenColor c : shown.ShownRow(row))
            palette.append(SheetColor(c));
    IndexedPicture sheet(DoorSheetWidth(door), DoorSheetHeight(door), palette);
    for (int t = 0; t < door.BlockTiles(); ++t) {
        const QPoint place = SheetTilePlace(door, t);
        const int base = oneRow ? 0 : 16 * shown.RowOfBlockTile(t);
        for (int k = 0; k < FrameSize; ++k) {
            const qsizetype index = qsizetype(t) * FrameSize + k;
            // Bytes past the end of a short animation read as 0, so the sheet always has its full
            // size.
            const quint8 b = index < animation.size() ? quint8(animation[index]) : 0;
            const int x = place.x() + 2 * (k % 4);
            const int y = place.y() + k / 4;
            sheet.Set(x, y, quint8(base + (b & 0x0F)));
            sheet.Set(x + 1, y, quint8(base + (b >> 4)));
        }
    }
    return sheet;
}

DoorSheetBlock DoorAnimationFromSheet(const IndexedPicture& sheet, const DoorArrangement& door)
{
    DoorSheetBlock result;
    // Only a palette of whole rows takes the row check, for example 32 or 48 entries. A palette of
    // 20 entries goes to CheckSixteenColors and is refused there.
    const bool rowsOfSixteen = sheet.Colors.size() > 16 && sheet.Colors.size() % 16 == 0;
    result.Error = rowsOfSixteen ? CheckTileRows(sheet) : CheckSixteenColors(sheet);
    if (!result.Error.isEmpty())
        return result;
    // A sheet in the door's own shape gives the whole block directly, with no note.
    if (HasShapeOf(sheet, door)) {
        result.Animation = SheetBytes(sheet, door);
        return result;
    }
    // The older 48 × 32 sheet is unpacked in the legacy tile order. Its bytes then go through
    // FitDoorFile like a legacy binary file, which cuts them down or writes them into the start of
    // the block.
    if (HasShapeOf(sheet, LegacySheetArrangement))
        return FitDoorFile(SheetBytes(sheet, LegacySheetArrangement), door,
            QStringLiteral("The %1 × %2 sheet").arg(sheet.Width).arg(sheet.Height));
    // Any other size is refused, and the message names the size this door needs.
    result.Error
        = QStringLiteral("The sheet is %1 × %2 pixels, but this door's three frames of %3 × %4 pixels "
                         "(%5) need a sheet of %6 × %7 pixels. Nothing was changed.")
              .arg(sheet.Width)
              .arg(sheet.Height)
              .arg(door.Width())
              .arg(door.Height())
              .arg(door.ShapeText())
              .arg(DoorSheetWidth(door))
              .arg(DoorSheetHeight(door));
    return result;
}

// The caller writes Animation at the start of the door's block. Error and Note are never both set.
DoorSheetBlock FitDoorFile(const QByteArray& bytes, const DoorArrangement& door, const QString& what)
{
    const qint64 block = door.AnimationBytes();
    // An exact fit is taken whole and silently.
    if (bytes.size() == block)
        return { bytes, {}, {} };
    // Only the legacy size gets a second chance; any other length is refused with the door's exact
    // size.
    if (bytes.size() != LegacyDoorFileSize)
        return { {}, DoorFileSizeRefusal(bytes.size(), door, what), {} };
    // A block smaller than the legacy file takes only its first bytes. For example, a 1 × 1 block
    // of 384 bytes takes the first 384 of 768.
    if (block < LegacyDoorFileSize)
        return { bytes.left(block), {},
            QStringLiteral("%1 holds %2 bytes, the size Quenby once gave every door; this door's block (%3) "
                           "holds %4, so only its first %4 bytes are written.")
                .arg(what)
                .arg(LegacyDoorFileSize)
                .arg(door.ShapeText())
                .arg(block) };
    // A larger block takes all 768 bytes at its start; the caller leaves the rest of the block as
    // it was.
    return { bytes, {},
        QStringLiteral(
            "%1 holds %2 bytes, the size Quenby once gave every door; this door's block (%3) holds "
            "%4, so the file's bytes go into its first %2 and the rest of the block stays as it is.")
            .arg(what)
            .arg(LegacyDoorFileSize)
            .arg(door.ShapeText())
            .arg(block) };
}

QString DoorFileSizeRefusal(qint64 size, const DoorArrangement& door, const QString& what)
{
    return QStringLiteral(
        "%1 holds %2 bytes, but this door's animation (%3) is exactly %4 bytes (or %5 bytes "
        "in the format Quenby once gave every door). Nothing was imported.")
        .arg(what)
        .arg(size)
        .arg(door.ShapeText())
        .arg(door.AnimationBytes())
        .arg(LegacyDoorFileSize);
}

void WriteDoorSheetFile(const QString& path, const QByteArray& animation, const DoorArrangement& door,
    const std::array<quint16, 16>& paletteWords)
{
    // WriteIndexedPng reports failure as text; here that text is raised as EQuenbyFileError
    // instead.
    const QString fault = WriteIndexedPng(DoorAnimationToSheet(animation, door, paletteWords), path);
    if (!fault.isEmpty())
        throw EQuenbyFileError(fault);
}

void WriteDoorSheetFile(
    const QString& path, const QByteArray& animation, const DoorArrangement& door, const DoorColors& colors)
{
    const QString fault = WriteIndexedPng(DoorAnimationToSheet(animation, door, colors), path);
    if (!fault.isEmpty())
        throw EQuenbyFileError(fault);
}

// A file that cannot be read is raised as an exception. A file that is not an indexed PNG becomes
// an Error for the user, naming only the file's name, not its folder.
DoorSheetBlock ReadDoorSheetFile(const QString& path, const DoorArrangement& door)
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
    return DoorAnimationFromSheet(read.Picture, door);
}
