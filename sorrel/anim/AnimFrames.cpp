// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimFrames.h"

#include "HeaderEditing.h"

#include "gfx/AnimatedGif.h"
#include "gfx/ColorMatch.h"
#include "gfx/IndexedPng.h"
#include "gfx/IndexedTiles.h"
#include "gfx/PictureFormats.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>

namespace {
constexpr int FramePixels = 8;
// Also the upper clamp in MaxImportedSteps.
constexpr int TimerValues = 256; // the game's animation timer runs 0 to 255
constexpr int MaxFolderPictures = 1024;
constexpr qint64 MaxPictureSide = 65535;
// 2^26 is 67,108,864 pixels. It limits one picture and also the sum of all pictures in a folder.
constexpr qint64 MaxPicturePixels = qint64(1) << 26;

// A picture as colour numbers 0 to 15 of the shown palette.
struct TFramePictures {
    QList<TIndexedPicture> Pictures;
    // Counts pixels given the nearest palette colour, summed over every picture read. A non-empty
    // Error means Pictures must not be used.
    qint64 Approximated = 0;
    QString Error;
};

bool NumbersFitPalette(const TIndexedPicture& p)
{
    return std::all_of(p.Pixels.begin(), p.Pixels.end(), [](quint8 v) { return v < 16; });
}

// Indexed pictures keep their numbers when they are all palette numbers;
// others are matched by the colours their numbers stand for.
TIndexedPicture ToPaletteNumbers(
    const TIndexedPicture& p, bool indexed, const std::array<TRgb32, 16>& colors, qint64& approximated)
{
    // Indexed pictures whose numbers all fit the palette come back unchanged. Otherwise each
    // number becomes its colour, with numbers beyond the picture's colour table given colour value
    // 0, and the whole image is matched to the palette.
    if (indexed && NumbersFitPalette(p))
        return p;
    QImage image(p.Width, p.Height, QImage::Format_RGB32);
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) {
            const quint8 n = p.At(x, y);
            image.setPixel(x, y, ToQRgb(n < p.Colors.size() ? p.Colors[n] : 0));
        }
    return MatchPictureToPalette(image, colors, approximated);
}

QString PictureError(const QString& fileName, const QString& reason)
{
    return QStringLiteral("\"%1\" cannot be read: %2").arg(QFileInfo(fileName).fileName(), reason);
}

// One picture file (not a GIF) as palette numbers.
std::optional<TIndexedPicture> ReadOnePicture(
    const QString& fileName, const std::array<TRgb32, 16>& colors, qint64& approximated, QString& error)
{
    // PNGs go to the indexed reader first. A failed read stops here, an indexed one keeps its
    // numbers, and any other PNG falls through to the general loader.
    if (QFileInfo(fileName).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        const TIndexedPngRead read = ReadIndexedPng(fileName);
        if (read.Kind == TIndexedPngRead::TKind::Failed) {
            error = read.Error;
            return std::nullopt;
        }
        if (read.Kind == TIndexedPngRead::TKind::Indexed)
            return ToPaletteNumbers(read.Picture, true, colors, approximated);
    }
    const QImage image = LoadPicture(fileName);
    if (image.isNull()) {
        error = PictureError(fileName, QStringLiteral("it is no picture Sorrel reads"));
        return std::nullopt;
    }
    // Each side may be at most 65535 pixels and the area at most 2^26.
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide
        || qint64(image.width()) * image.height() > MaxPicturePixels) {
        error = PictureError(fileName, QStringLiteral("it is too large"));
        return std::nullopt;
    }
    return MatchPictureToPalette(image, colors, approximated);
}

TFramePictures ReadGif(const QString& fileName, const std::array<TRgb32, 16>& colors)
{
    TFramePictures result;
    const TGifRead gif = ReadAnimatedGif(fileName);
    if (!gif.Error.isEmpty()) {
        result.Error = gif.Error;
        return result;
    }
    for (const TIndexedPicture& frame : gif.Frames)
        result.Pictures << ToPaletteNumbers(frame, gif.Indexed, colors, result.Approximated);
    return result;
}

// The numbered pictures of a folder, 0 first; every number from 0 to the
// highest must be there once.
TFramePictures ReadFolder(const QString& folder, const std::array<TRgb32, 16>& colors)
{
    TFramePictures result;
    // One to four digits plus a picture suffix, matched without regard to case. "0007.png" and
    // "7.png" both give step 7 and so count as two pictures for one step.
    static const QRegularExpression numbered(
        QStringLiteral("^(\\d{1,4})\\.(png|bmp|dib|jpg|jpeg)$"), QRegularExpression::CaseInsensitiveOption);
    std::map<int, QString> files;
    // The list is sorted by name, but the map orders by number, so "10.png" comes after "9.png".
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (!m.hasMatch())
            continue;
        const int number = m.captured(1).toInt();
        if (files.count(number)) {
            result.Error = QStringLiteral("The folder holds two pictures for step %1: \"%2\" and \"%3\".")
                               .arg(number)
                               .arg(QFileInfo(files[number]).fileName(), name);
            return result;
        }
        files[number] = QDir(folder).filePath(name);
    }
    if (files.empty()) {
        result.Error = QStringLiteral("The folder \"%1\" holds no numbered pictures (0.png, 1.png, ...).")
                           .arg(QDir::toNativeSeparators(folder));
        return result;
    }
    if (int(files.size()) > MaxFolderPictures) {
        result.Error = QStringLiteral("The folder holds %1 numbered pictures, more than any animation has.")
                           .arg(files.size());
        return result;
    }
    int expected = 0;
    qint64 pixels = 0;
    // The map yields numbers in ascending order, so the first gap stops the read. With 0, 1 and 3
    // present, step 2 is reported as missing before "3.png".
    for (const auto& [number, file] : files) {
        if (number != expected) {
            result.Error = QStringLiteral("The folder has no picture for step %1 (before \"%2\").")
                               .arg(expected)
                               .arg(QFileInfo(file).fileName());
            return result;
        }
        const std::optional<TIndexedPicture> picture
            = ReadOnePicture(file, colors, result.Approximated, result.Error);
        // ReadOnePicture has already written the reason into result.Error. Pictures read so far
        // are dropped, so a failed folder gives no steps.
        if (!picture) {
            result.Pictures.clear();
            return result;
        }
        // The running total over the whole folder is checked after each picture.
        pixels += qint64(picture->Width) * picture->Height;
        if (pixels > MaxPicturePixels) {
            result.Pictures.clear();
            result.Error = QStringLiteral("The pictures of the folder are too large together (from \"%1\" on).")
                               .arg(QFileInfo(file).fileName());
            return result;
        }
        result.Pictures << *picture;
        ++expected;
    }
    return result;
}

// A frame from a picture of one step: arranged as the animation when it has
// its size, else its tiles in its own reading order.
QByteArray FrameFromPicture(const TIndexedPicture& picture, const TAnimData& d, QByteArray frame, QStringList& notes,
    int step)
{
    // frame arrives holding the step's current bytes. Resizing pads with zeros and keeps what is
    // there, so tiles the picture does not cover keep their pixels.
    frame.resize(d.FrameSize, '\0');
    const auto bytes = std::span(reinterpret_cast<quint8*>(frame.data()), size_t(frame.size()));
    if (picture.Width == d.Width * FramePixels && picture.Height == d.Height * FramePixels) {
        TakeTiles(picture, 0, 0, bytes, d.Width, d.Height);
        return frame;
    }
    // Integer division drops partial tiles at the right and bottom; a 20×12 picture gives 2×1
    // tiles. A note records how its tile count compares with the frame's.
    const int width = picture.Width / FramePixels;
    const int height = picture.Height / FramePixels;
    TakeTiles(picture, 0, 0, bytes, width, height);
    notes << QStringLiteral("step %1 (%2 x %3 pixels): %4")
                 .arg(step)
                 .arg(picture.Width)
                 .arg(picture.Height)
                 .arg(TileUseText(width * height, d.FrameSize / TGFX::TileBytes));
    return frame;
}

struct TCells {
    int Width = 0; // tiles
    int Height = 0;
    int Columns = 0;
    int Rows = 0;
};

// The arrangement of cells that divides the picture: the animation's own,
// else a row or a column of its tiles.
std::optional<TCells> CellsOf(const TIndexedPicture& picture, const TAnimData& d)
{
    const int tiles = d.FrameSize / TGFX::TileBytes;
    // Shapes are tried in this order: the animation's own, a row of all its tiles, then a column.
    // For a 2×2-tile animation and a 64×8 picture, the first fails on height, and the 4×1 row fits
    // as 2 columns by 1 row.
    const std::pair<int, int> shapes[] = { { d.Width, d.Height }, { tiles, 1 }, { 1, tiles } };
    for (const auto& [w, h] : shapes) {
        const int cellWidth = w * FramePixels;
        const int cellHeight = h * FramePixels;
        // A shape is taken only if the picture holds at least one cell and divides evenly into
        // cells in both directions.
        if (cellWidth <= 0 || cellHeight <= 0 || picture.Width < cellWidth || picture.Height < cellHeight
            || picture.Width % cellWidth != 0 || picture.Height % cellHeight != 0)
            continue;
        return TCells { w, h, picture.Width / cellWidth, picture.Height / cellHeight };
    }
    return std::nullopt;
}

bool CellIsBlank(const TIndexedPicture& picture, const TCells& cells, int cell)
{
    // Cells are numbered in reading order; with 3 columns, cell 4 is column 1, row 1.
    const int left = cell % cells.Columns * cells.Width * FramePixels;
    const int top = cell / cells.Columns * cells.Height * FramePixels;
    for (int y = top; y < top + cells.Height * FramePixels; ++y)
        for (int x = left; x < left + cells.Width * FramePixels; ++x)
            if (picture.At(x, y) != 0)
                return false;
    return true;
}

// A strip or grid: every cell a step, in reading order. Blank cells at the
// end of the last row of a grid fill the row (as in Sorrel's sheets) and are
// no steps.
QList<QByteArray> FramesFromCells(const TIndexedPicture& picture, const TCells& cells, const TAnimData& d)
{
    int count = cells.Columns * cells.Rows;
    // Trims blank cells from the end of a grid only, and never empties its last row. In a 3×3 grid
    // with cells 7 and 8 blank, count falls to 7; cell 6 stays even if blank, because the bound is
    // 2×3+1 = 7.
    while (cells.Rows > 1 && count > (cells.Rows - 1) * cells.Columns + 1 && CellIsBlank(picture, cells, count - 1))
        --count;
    QList<QByteArray> frames;
    for (int cell = 0; cell < count; ++cell) {
        QByteArray frame(d.FrameSize, '\0');
        const auto bytes = std::span(reinterpret_cast<quint8*>(frame.data()), size_t(frame.size()));
        TakeTiles(picture, cell % cells.Columns * cells.Width * FramePixels,
            cell / cells.Columns * cells.Height * FramePixels, bytes, cells.Width, cells.Height);
        frames << frame;
    }
    return frames;
}

QByteArray CurrentFrame(const TAnimData& d, int step)
{
    // Steps beyond the existing frames, or with no frame, start from zeros.
    return step < d.Frames.size() && d.Frames[step] ? *d.Frames[step] : QByteArray(d.FrameSize, '\0');
}

QString SizeText(const TIndexedPicture& p)
{
    return QStringLiteral("%1 x %2 pixels").arg(p.Width).arg(p.Height);
}
} // namespace

int MaxImportedSteps(const TAnimHeader& h)
{
    // For example, Speed 8 gives 0xFFFF >> 8 = 255, Speed 4 gives 4095 clamped to 256, Speed 12
    // gives 15, and Speed 16 or more gives 0, raised to 1.
    return std::clamp(0xFFFF >> std::min<int>(h.Speed, 16), 1, TimerValues);
}

TFramesRead ReadAnimationFrames(
    const QString& path, const TAnimHeader& h, const TAnimData& d, const std::array<TRgb32, 16>& colors)
{
    TFramesRead read;
    if (d.FrameSize <= 0 || d.Width == 0 || d.Height == 0) {
        read.Error = QStringLiteral("The animation has no tiles to take frames for.");
        return read;
    }
    const QFileInfo info(path);
    TFramePictures source;
    bool onePicture = false;
    // The source is judged in this order: a folder, a missing path, a .gif, then any other file as
    // one picture.
    if (info.isDir()) {
        source = ReadFolder(path, colors);
        read.Source = QStringLiteral("the folder %1").arg(info.fileName());
    } else if (!info.isFile()) {
        read.Error = QStringLiteral("\"%1\" does not exist.").arg(QDir::toNativeSeparators(path));
        return read;
    } else if (info.suffix().compare(QLatin1String("gif"), Qt::CaseInsensitive) == 0) {
        source = ReadGif(path, colors);
        read.Source = QStringLiteral("the GIF %1").arg(info.fileName());
    } else {
        QString error;
        // On failure the error goes into source.Error and Pictures stays empty, so the check below
        // returns before first() is reached.
        const std::optional<TIndexedPicture> picture = ReadOnePicture(path, colors, source.Approximated, error);
        if (picture)
            source.Pictures << *picture;
        source.Error = error;
        onePicture = true;
    }
    if (!source.Error.isEmpty()) {
        read.Error = source.Error;
        return read;
    }
    read.ApproximatedPixels = source.Approximated;
    if (onePicture) {
        const TIndexedPicture& picture = source.Pictures.first();
        // A single picture is cut into cells when one of CellsOf's shapes divides it; otherwise it
        // becomes one step built over frame 0.
        if (const std::optional<TCells> cells = CellsOf(picture, d)) {
            read.Frames = FramesFromCells(picture, *cells, d);
            read.Source = QStringLiteral("%1 (%2) as %3 of %4 x %5 tiles")
                              .arg(info.fileName(), SizeText(picture))
                              .arg(cells->Rows == 1 ? QStringLiteral("a row")
                                      : cells->Columns == 1 ? QStringLiteral("a column")
                                                            : QStringLiteral("a grid"))
                              .arg(cells->Width)
                              .arg(cells->Height);
        } else {
            read.Frames << FrameFromPicture(picture, d, CurrentFrame(d, 0), read.Notes, 0);
            read.Source = QStringLiteral("%1 (%2) as one step").arg(info.fileName(), SizeText(picture));
        }
    } else {
        for (int step = 0; step < source.Pictures.size(); ++step)
            read.Frames << FrameFromPicture(source.Pictures[step], d, CurrentFrame(d, step), read.Notes, step);
    }
    const int most = MaxImportedSteps(h);
    // The limit is checked after all frames are built. When it is exceeded, the frames are
    // cleared, so a caller gets either frames or an error.
    if (read.Frames.size() > most) {
        read.Error = QStringLiteral("%1 has %2 steps; at Speed %3 an animation has at most %4. Nothing was "
                                    "changed.")
                         .arg(read.Source)
                         .arg(read.Frames.size())
                         .arg(h.Speed)
                         .arg(most);
        read.Frames.clear();
    }
    return read;
}

void ApplyAnimationFrames(TAnimHeader& h, TAnimData& d, const QList<QByteArray>& frames)
{
    const qsizetype steps = frames.size();
    // The frames are written in place only when the step count is unchanged, every step has a
    // buffer, and steps sharing a buffer receive equal data. Steps 0 and 2 sharing one buffer stay
    // shared if frames[0] equals frames[2]; otherwise the steps are rebuilt.
    bool inPlace = steps == d.Frames.size();
    std::map<const QByteArray*, qsizetype> firstUse;
    for (qsizetype j = 0; inPlace && j < steps; ++j) {
        if (!d.Frames[j]) {
            inPlace = false;
            break;
        }
        const auto [it, added] = firstUse.emplace(d.Frames[j].get(), j);
        inPlace = added || frames[it->second] == frames[j];
    }
    // Marked changed on both paths.
    d.ImagesChanged = true;
    if (inPlace) {
        for (qsizetype j = 0; j < steps; ++j)
            *d.Frames[j] = frames[j];
        return;
    }
    // When rebuilding, isModular is set to the opposite of IsMaskStepCount, the step count is set,
    // and each step gets its own new buffer with its FramePtrs entry reset to 0.
    h.Set(AnimFlag::isModular, !IsMaskStepCount(int(steps)));
    SetStepCount(h, d, int(steps));
    for (qsizetype j = 0; j < steps; ++j) {
        d.Frames[j] = std::make_shared<QByteArray>(frames[j]);
        d.FramePtrs[j] = 0;
    }
}

QString FrameSourceOf(const QString& chosenFile)
{
    const QFileInfo info(chosenFile);
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    // A file named like "5.bmp" in a folder that also holds a "0.*" file stands for the whole
    // folder. For example, "frames/5.bmp" next to "frames/0.png" gives "frames"; any other file is
    // returned as chosen.
    if (!info.isFile() || !digits.match(info.completeBaseName()).hasMatch())
        return chosenFile;
    const QDir folder = info.absoluteDir();
    if (folder.entryList({ QStringLiteral("0.*") }, QDir::Files).isEmpty())
        return chosenFile;
    return folder.absolutePath();
}

QString ApproximatedPixelsText(qint64 approximated)
{
    // Empty when nothing was approximated, so callers can skip it.
    if (approximated == 0)
        return {};
    return QStringLiteral("%1 pixel%2 took the nearest palette colour.")
        .arg(approximated)
        .arg(approximated == 1 ? "" : "s");
}

QString TileUseText(int pictureTiles, int frameTiles)
{
    // There are three cases: no whole tile, at least the frame's count, or fewer. With 6 picture
    // tiles and a frame of 4, the text reads "its first 4 of 6 tiles".
    if (pictureTiles <= 0)
        return QStringLiteral("it holds no whole tile; the frame keeps its pixels");
    if (pictureTiles >= frameTiles)
        return QStringLiteral("its first %1 of %2 tiles, in its reading order, make the frame")
            .arg(frameTiles)
            .arg(pictureTiles);
    return QStringLiteral("its %1 tiles, in its reading order, make tiles 0 to %2 of the frame's %3; the "
                          "others keep their pixels")
        .arg(pictureTiles)
        .arg(pictureTiles - 1)
        .arg(frameTiles);
}

QString LoadedPictureNotes(qint64 approximated, int pictureTiles, int frameTiles)
{
    QStringList notes;
    if (const QString text = ApproximatedPixelsText(approximated); !text.isEmpty())
        notes << text;
    if (pictureTiles != frameTiles)
        notes << QStringLiteral("The picture has %1 tiles, the frame %2: %3.")
                     .arg(pictureTiles)
                     .arg(frameTiles)
                     .arg(TileUseText(pictureTiles, frameTiles));
    // The notes are joined with spaces; the result is empty when there is nothing to report.
    return notes.join(QLatin1Char(' '));
}

QString FramesImportSummary(const TFramesRead& read)
{
    // The summary always begins with the step count and the source, followed by the approximation
    // and tile-count notes when there are any.
    QStringList parts { QStringLiteral("%1 step%2 from %3.")
                            .arg(read.Frames.size())
                            .arg(read.Frames.size() == 1 ? "" : "s")
                            .arg(read.Source) };
    if (const QString approximated = ApproximatedPixelsText(read.ApproximatedPixels); !approximated.isEmpty())
        parts << approximated;
    if (!read.Notes.isEmpty())
        parts << QStringLiteral("Other tile count: ") + read.Notes.join(QStringLiteral("; ")) + QLatin1Char('.');
    return parts.join(QLatin1Char(' '));
}
