// SPDX-License-Identifier: GPL-2.0-or-later
#include "GBATileEditor.h"

#include "TileEditorError.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QString ControlTitle = QStringLiteral("GBATileEditor");
// Grid lines run far past any dot size the control is given.
constexpr int GridLineEnd = 10024;

// Byte k of a 4bpp tile holds the pixels at column 2 * (k mod 4), row k div 4:
// the left one in its low nibble.
int ColumnOfByte(int k)
{
    return 2 * (k % 4);
}
int RowOfByte(int k)
{
    return k / 4;
}
} // namespace

GBATileEditor::GBATileEditor(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    ApplySize();
}

void GBATileEditor::CheckColorIndex(int iPals) const
{
    // Errors are raised as ETileEditorError carrying the control's title, where the index is
    // checked.
    if (iPals < 0 || iPals >= ColorCount)
        throw ETileEditorError(ErrTooManyColors, QStringLiteral("You only have 16 colors!"), ControlTitle);
}

quint32 GBATileEditor::Colors(int iPals) const
{
    CheckColorIndex(iPals);
    return colors[iPals];
}

void GBATileEditor::SetColors(int iPals, quint32 newColor)
{
    CheckColorIndex(iPals);
    colors[iPals] = newColor;
    emit PropertyChanged(QStringLiteral("Colors"));
}

void GBATileEditor::SetBorderStyle(qint16 New_BorderStyle)
{
    // Only values above 1 are refused; 0 and negative values are kept. Any value other than 1
    // draws no border.
    if (New_BorderStyle > 1)
        throw ETileEditorError(
            ErrBorderStyle, QStringLiteral("Borderstyle can't be higher than 1."), ControlTitle);
    borderStyle = New_BorderStyle;
    emit PropertyChanged(QStringLiteral("BorderStyle"));
    ApplySize();
}

void GBATileEditor::SetDotSize(qint16 New_DotSize)
{
    dotSize = New_DotSize;
    emit PropertyChanged(QStringLiteral("DotSize"));
    ApplySize();
}

void GBATileEditor::SetEnabled(bool New_Enabled)
{
    setEnabled(New_Enabled);
    emit PropertyChanged(QStringLiteral("Enabled"));
}

void GBATileEditor::SetROMAddress(qint32 New_ROMAddress)
{
    romAddress = New_ROMAddress;
    emit PropertyChanged(QStringLiteral("ROMAddress"));
}

void GBATileEditor::SetPenColor(quint8 New_PenColor)
{
    penColor = New_PenColor;
    emit PropertyChanged(QStringLiteral("PenColor"));
}

void GBATileEditor::SetFilename(const QString& New_Filename)
{
    filename = New_Filename;
    emit PropertyChanged(QStringLiteral("Filename"));
}

void GBATileEditor::SetShowGrid(bool New_ShowGrid)
{
    showGrid = New_ShowGrid;
    emit PropertyChanged(QStringLiteral("ShowGrid"));
}

void GBATileEditor::SetPalette(const Palette& NewPal)
{
    // Unlike SetColors, this emits no PropertyChanged and does not redraw; the host calls Refresh
    // to show the new colours.
    colors = NewPal;
}

quint8 GBATileEditor::Dot(int column, int row) const
{
    // Out-of-range coordinates read as colour 0 instead of failing.
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return 0;
    return grid[column][row];
}

QColor GBATileEditor::ScreenColor(quint8 colorNumber) const
{
    // A colour number the set does not have draws black.
    const quint32 c = colorNumber < ColorCount ? colors[colorNumber] : 0;
    // Unpacks red in the low byte, green next and blue in the third byte: 0x0000FF gives pure red.
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

void GBATileEditor::ApplySize()
{
    // Negative dot sizes count as 0, leaving only the border. The control is square at Columns
    // dots a side, so rows 8 to 15 of the canvas lie outside it.
    const int side = qMax(0, int(dotSize)) * Columns + 2 * BorderWidth();
    setFixedSize(side, side);
    Refresh();
}

void GBATileEditor::FillDot(int column, int row)
{
    // Draws into the off-screen canvas only; update() must follow for the change to appear.
    QPainter painter(&canvas);
    painter.fillRect(column * dotSize, row * dotSize, dotSize, dotSize, ScreenColor(grid[column][row]));
}

void GBATileEditor::DrawGrid()
{
    if (!showGrid || canvas.isNull())
        return;
    QPainter painter(&canvas);
    painter.setPen(QColor(255, 255, 255));
    for (int i = 1; i < Columns; ++i)
        painter.drawLine(i * dotSize, 0, i * dotSize, GridLineEnd);
    for (int j = 1; j < Rows; ++j)
        painter.drawLine(0, j * dotSize, GridLineEnd, j * dotSize);
}

void GBATileEditor::Refresh()
{
    const int dot = qMax(0, int(dotSize));
    // At least 1x1, because a zero dot size would otherwise give a null image. The canvas is Rows
    // dots tall, twice what the control shows.
    canvas = QImage(qMax(1, dot * Columns), qMax(1, dot * Rows), QImage::Format_RGB32);
    canvas.fill(Qt::black);
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < Rows; ++r)
            FillDot(c, r);
    DrawGrid();
    update();
}

void GBATileEditor::paintEvent(QPaintEvent*)
{
    // The canvas keeps what was drawn; painting only shows it.
    QPainter painter(this);
    if (borderStyle == 1) {
        painter.fillRect(rect(), palette().window());
        painter.setPen(palette().dark().color());
        painter.drawLine(0, 0, width() - 1, 0);
        painter.drawLine(0, 0, 0, height() - 1);
        painter.setPen(palette().shadow().color());
        painter.drawLine(1, 1, width() - 2, 1);
        painter.drawLine(1, 1, 1, height() - 2);
        painter.setPen(palette().light().color());
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    }
    const int b = BorderWidth();
    // Clipping keeps the canvas's hidden lower rows from drawing over the bottom border.
    painter.setClipRect(b, b, width() - 2 * b, height() - 2 * b);
    painter.drawImage(b, b, canvas);
}

void GBATileEditor::mousePressEvent(QMouseEvent* event)
{
    // The tag switches on press and release so the host can tell whether a drag is under way.
    pressed = true;
    tag = QStringLiteral("^_^");
    PaintAt(event->buttons(), event->position().toPoint());
}

void GBATileEditor::mouseMoveEvent(QMouseEvent* event)
{
    PaintAt(event->buttons(), event->position().toPoint());
}

void GBATileEditor::mouseReleaseEvent(QMouseEvent*)
{
    pressed = false;
    tag = QStringLiteral("-_-");
}

void GBATileEditor::PaintAt(Qt::MouseButtons buttons, QPoint position)
{
    // A zero or negative dot size has no dots to hit, and skipping it also avoids dividing by
    // zero.
    if (!pressed || dotSize <= 0)
        return;
    const QPoint inside = position - QPoint(BorderWidth(), BorderWidth());
    // Floor division: a point left of or above the canvas is outside it.
    const int column = inside.x() < 0 ? -1 : inside.x() / dotSize;
    // Example: dot size 16 with border 2, a click at (35, 10) gives inside (33, 8), so column 2,
    // row 0.
    const int row = inside.y() < 0 ? -1 : inside.y() / dotSize;
    // Rows 8 to 15 pass this check, so a drag with the pointer outside the control below it can
    // still paint the hidden rows.
    if (column < 0 || column >= Columns || row < 0 || row >= Rows)
        return;
    // Only the right button alone erases to colour 0; left and right held together paint with the
    // pen.
    grid[column][row] = buttons == Qt::RightButton ? 0 : penColor;
    FillDot(column, row);
    DrawGrid();
    update();
    emit Changed();
}

bool GBATileEditor::LoadTileData()
{
    QByteArray bytes(TileBytes, '\0');
    QFile file(filename);
    // A negative address skips the file entirely and shows a blank tile.
    const bool read = romAddress >= 0 && file.open(QIODevice::ReadOnly);
    if (read && file.seek(romAddress)) {
        const QByteArray got = file.read(TileBytes);
        // A short read near the end of the file leaves the remaining bytes as zero.
        bytes.replace(0, got.size(), got);
    }
    for (int k = 0; k < TileBytes; ++k) {
        const auto b = quint8(bytes[k]);
        // Each byte fills two neighbouring dots: the low nibble on the left, the high nibble on
        // the right.
        grid[ColumnOfByte(k)][RowOfByte(k)] = b & 0x0F;
        grid[ColumnOfByte(k) + 1][RowOfByte(k)] = b >> 4;
    }
    Refresh();
    return read;
}

QByteArray GBATileEditor::TileData() const
{
    // Only k below 32 is packed, so rows 8 to 15 never reach the bytes.
    QByteArray bytes(TileBytes, '\0');
    for (int k = 0; k < TileBytes; ++k) {
        const int c = ColumnOfByte(k), r = RowOfByte(k);
        bytes[k] = char(((grid[c + 1][r] & 0x0F) << 4) | (grid[c][r] & 0x0F));
    }
    return bytes;
}

bool GBATileEditor::SaveTileData()
{
    const QByteArray bytes = TileData();
    // The check that the file exists stops ReadWrite from creating a new file.
    if (romAddress < 0 || filename.isEmpty() || !QFileInfo(filename).isFile())
        return false;
    QFile file(filename);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(romAddress))
        return false;
    // Success needs all 32 bytes written and the flush to go through.
    return file.write(bytes) == TileBytes && file.flush();
}

void GBATileEditor::ClearTileData()
{
    // Clears all 16 rows, including the hidden ones.
    grid = {};
    Refresh();
}

QVariantMap GBATileEditor::WriteProperties() const
{
    QVariantMap bag;
    auto store = [&bag](const char* name, const QVariant& value, const QVariant& fallback) {
        // Values equal to their default are left out, so an untouched control stores an empty map.
        if (value != fallback)
            bag.insert(QString::fromLatin1(name), value);
    };
    store("BorderStyle", int(borderStyle), int(DefaultBorderStyle));
    store("DotSize", int(dotSize), int(DefaultDotSize));
    store("Enabled", Enabled(), DefaultEnabled);
    store("ROMAddress", romAddress, DefaultROMAddress);
    store("PenColor", int(penColor), int(DefaultPenColor));
    store("Filename", filename, QString());
    store("ShowGrid", showGrid, DefaultShowGrid);
    return bag;
}

void GBATileEditor::ReadProperties(const QVariantMap& bag)
{
    // Each setter emits PropertyChanged. A stored BorderStyle above 1 throws here, before the
    // remaining properties are read.
    SetBorderStyle(qint16(bag.value("BorderStyle", int(DefaultBorderStyle)).toInt()));
    SetDotSize(qint16(bag.value("DotSize", int(DefaultDotSize)).toInt()));
    SetEnabled(bag.value("Enabled", DefaultEnabled).toBool());
    SetROMAddress(qint32(bag.value("ROMAddress", DefaultROMAddress).toLongLong()));
    SetPenColor(quint8(bag.value("PenColor", int(DefaultPenColor)).toUInt()));
    SetFilename(bag.value("Filename", QString()).toString());
    SetShowGrid(bag.value("ShowGrid", DefaultShowGrid).toBool());
}
