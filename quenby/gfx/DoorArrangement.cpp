// SPDX-License-Identifier: GPL-2.0-or-later
#include "gfx/DoorArrangement.h"

#include <QPainter>
#include <cmath>

namespace {
// The size byte's meaning in each game family; a value the game's door code
// does not test for falls to the shape that code then draws.
struct SizeByteRow {
    GameFamily Family;
    int SizeByte; // -1: every other value
    DoorArrangement Arrangement;
};
constexpr SizeByteRow SizeByteTable[] = {
    { GameFamily::FireRedLeafGreen, 0, { 1, 1 } },
    { GameFamily::FireRedLeafGreen, -1, { 1, 2 } },
    { GameFamily::Emerald, 2, { 2, 2 } },
    { GameFamily::Emerald, -1, { 1, 2 } },
};
constexpr DoorArrangement RubySapphireDoor { 1, 2 };

// The open door stays on show this long before the opening starts again.
constexpr qint64 OpenHoldMs = 1000;
} // namespace

int DoorArrangement::AnimationBytes() const
{
    return DoorAnimationFrames * FrameBytes();
}

int DoorArrangement::BlockTiles() const
{
    return DoorAnimationFrames * TilesPerFrame();
}

QPoint DoorArrangement::TilePlace(int tile) const
{
    const int block = tile / 4;
    const int inBlock = tile % 4;
    const int blockX = block / BlocksHigh;
    const int blockY = block % BlocksHigh;
    return { blockX * 16 + inBlock % 2 * 8, blockY * 16 + inBlock / 2 * 8 };
}

QString DoorArrangement::Description() const
{
    return QStringLiteral("%1 × %2 blocks (%3 × %4 pixels)")
        .arg(BlocksWide)
        .arg(BlocksHigh)
        .arg(Width())
        .arg(Height());
}

QString DoorArrangement::ShapeText() const
{
    return QStringLiteral("%1 × %2 %3")
        .arg(BlocksWide)
        .arg(BlocksHigh)
        .arg(BlocksWide * BlocksHigh == 1 ? QStringLiteral("block") : QStringLiteral("blocks"));
}

DoorArrangement DoorArrangementFor(const GameInfo& game, quint16 doorType)
{
    const int sizeByte = doorType >> 8;
    for (const SizeByteRow& row : SizeByteTable)
        if (row.Family == game.Family && (row.SizeByte == sizeByte || row.SizeByte < 0))
            return row.Arrangement;
    return RubySapphireDoor;
}

int DoorPlaybackFrame(qint64 ms)
{
    const double frameMs = DoorFrameScreenFrames * 1000.0 / GbaScreenFramesPerSecond;
    const double openingMs = DoorAnimationFrames * frameMs;
    const double inLoop = std::fmod(double(qMax<qint64>(ms, 0)), openingMs + OpenHoldMs);
    return qMin(DoorAnimationFrames - 1, int(inLoop / frameMs));
}

QImage DrawDoorFrame(const QByteArray& graphics, const DoorArrangement& arrangement, int frame,
    const ColorTable& table, const QColor& background)
{
    DoorColors colors;
    colors.Table = table;
    colors.Backdrop = ScreenColor(background.red() | background.green() << 8 | background.blue() << 16);
    return DrawDoorFrame(graphics, arrangement, frame, colors);
}

QImage DrawDoorFrame(
    const QByteArray& graphics, const DoorArrangement& arrangement, int frame, const DoorColors& colors)
{
    const QColor background = ToQColor(colors.Backdrop);
    QImage picture(arrangement.Width(), arrangement.Height(), QImage::Format_RGB32);
    picture.fill(background);
    // DrawTile lays tiles out eight to a row; each tile is drawn alone on a
    // scratch tile and copied to its place in the door.
    QImage tileImage(8, 8, QImage::Format_RGB32);
    QPainter painter(&picture);
    const qint64 first = qint64(frame) * arrangement.FrameBytes();
    for (int t = 0; t < arrangement.TilesPerFrame(); ++t) {
        const qint64 start = first + qint64(t) * 32;
        const QByteArray tile = start < graphics.size() ? graphics.mid(start, 32) : QByteArray();
        tileImage.fill(background);
        DrawTile(tileImage, 0, tile, colors.Table, colors.RowOfTile(t));
        painter.drawImage(arrangement.TilePlace(t), tileImage);
    }
    return picture;
}
