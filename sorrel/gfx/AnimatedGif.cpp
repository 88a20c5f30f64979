// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimatedGif.h"

#include "WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <gif_lib.h>
#include <vector>

namespace {
// The game advances its animation timer once a screen refresh.
constexpr double GbaFramesPerSecond = 59.73;
constexpr int MaxSpeed = 15; // 2^15 refreshes (9 minutes) a step; the delay field holds 16 bits
constexpr int MaxGifSide = 65535;

// giflib's write callback: EGifOpen stores the QByteArray pointer as UserData, so every block
// giflib writes is appended to that buffer in memory. Returning the full length tells giflib the
// whole block was taken.
int AppendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// A null text from GifErrorString is shown as "?" rather than passed to fromLatin1.
QString GifError(int code)
{
    const char* text = GifErrorString(code);
    return QStringLiteral("The animation could not be written: %1")
        .arg(QString::fromLatin1(text ? text : "?"));
}

// Writes everything between the header and the trailer; false with *error set on failure.
bool PutFrames(GifFileType* gif, const QList<TIndexedPicture>& pictures, int delay, int zoom)
{
    // The first picture sets the screen size and the one colour table of the whole file.
    // WriteAnimatedGif has already checked that every picture shares its size. For example, 32 ×
    // 16 pixels at zoom 3 gives a 96 × 48 screen.
    const TIndexedPicture& first = pictures.first();
    const int width = first.Width * zoom;
    const int height = first.Height * zoom;
    // The global table always has 16 entries, a power of two as a GIF table needs. A palette with
    // fewer colours is padded with black, and colours past the sixteenth are ignored.
    std::vector<GifColorType> colors(16, GifColorType { 0, 0, 0 });
    for (int i = 0; i < 16 && i < first.Colors.size(); ++i) {
        const TRgb32 c = first.Colors[i];
        // TRgb32 keeps red in bits 16-23, green in 8-15 and blue in 0-7. Each shift followed by
        // the byte cast picks out one channel.
        colors[i] = GifColorType { GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c) };
    }
    // A null map means the table could not be made. The map is freed whether or not the screen
    // descriptor is written, so neither path keeps it.
    ColorMapObject* map = GifMakeMapObject(16, colors.data());
    if (!map)
        return false;
    // Asks for a GIF89 header, since the application and graphics control extensions written below
    // belong to that version.
    EGifSetGifVersion(gif, true);
    // Writes colour resolution 4 and background colour number 0, with the 16-entry map as the
    // global table.
    const bool screen = EGifPutScreenDesc(gif, width, height, 4, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!screen)
        return false;

    // The "NETSCAPE2.0" block with a loop count of 0: play forever.
    static const GifByteType application[] = { 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0' };
    // Sub-block id 1, then the loop count as two little-endian bytes.
    static const GifByteType loop[] = { 1, 0, 0 };
    // On any failure giflib leaves the reason in gif->Error, and WriteAnimatedGif reads it from
    // there.
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(gif, sizeof application, application) == GIF_ERROR
        || EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_ERROR
        || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return false;

    // One control block serves every frame. Each frame covers the whole screen without
    // transparency, so no disposal is needed. Every frame shows for the same delay in hundredths
    // of a second.
    GraphicsControlBlock control {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const size_t controlSize = EGifGCBToExtension(&control, controlBytes);

    // One scan line buffer is reused for every row of every frame.
    std::vector<GifPixelType> line(size_t(width), 0);
    for (const TIndexedPicture& picture : pictures) {
        // Each frame is a full-screen image at 0,0 with no local table, so it uses the global
        // table written above.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(controlSize), controlBytes) == GIF_ERROR
            || EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
            return false;
        // Enlarges by repeating pixels. Output pixel (x, y) takes source pixel (x / zoom, y /
        // zoom), so at zoom 3, output columns 0 to 2 all read source column 0. The mask keeps
        // every number inside the 16-entry table.
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                line[size_t(x)] = picture.At(x / zoom, y / zoom) & 0x0F;
            if (EGifPutLine(gif, line.data(), width) == GIF_ERROR)
                return false;
        }
    }
    return true;
}
} // namespace

// Speed s advances a step every 2^s timer ticks, one tick a screen refresh:
// a step lasts 2^s / 59.73 seconds, that is 100 * 2^s / 59.73 hundredths,
// rounded (speed 1: 3.35 -> 3, speed 4: 26.8 -> 27). Viewers show delays
// below 2 as 10, so 2 is the shortest written.
int GifDelayFromSpeed(int speed)
{
    // Clamping to 0..15 keeps 1 << s small and the result inside the 16-bit delay field. Speed 15
    // gives lround(100 × 32768 / 59.73) = 54860, and speed 0 gives 1.67, rounded to 2.
    const int s = std::clamp(speed, 0, MaxSpeed);
    const long delay = std::lround(100.0 * double(1 << s) / GbaFramesPerSecond);
    return int(std::clamp<long>(delay, 2, 65535));
}

QString WriteAnimatedGif(const QString& fileName, const QList<TIndexedPicture>& pictures, int delay, int zoom)
{
    // These refusals come before anything is encoded, so the file on disk is untouched.
    if (pictures.isEmpty() || pictures.first().Width <= 0 || pictures.first().Height <= 0 || zoom < 1)
        return QStringLiteral("There is no picture to write.");
    const TIndexedPicture& first = pictures.first();
    // Pixels must hold exactly Width × Height numbers, because PutFrames reads every position of
    // every picture.
    for (const TIndexedPicture& p : pictures)
        if (p.Width != first.Width || p.Height != first.Height
            || p.Pixels.size() != size_t(p.Width) * size_t(p.Height))
            return QStringLiteral("The pictures of an animation must be of one size.");
    // The products are taken in 64 bits so they cannot overflow. For example, 200 pixels wide at
    // zoom 400 is 80000 and is refused.
    if (qint64(first.Width) * zoom > MaxGifSide || qint64(first.Height) * zoom > MaxGifSide)
        return QStringLiteral("The animation is too large for a GIF at this zoom.");

    // The whole GIF is encoded into this buffer through AppendToBuffer. The file is only touched
    // after encoding and closing both succeed.
    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToBuffer, &code);
    if (!gif)
        return GifError(code);
    const bool written = PutFrames(gif, pictures, std::clamp(delay, 0, 65535), zoom);
    // The write error is read before closing because EGifCloseFile frees the handle. The handle is
    // closed even after a failed write, and a write error is reported ahead of a close error.
    const int writeError = gif->Error;
    int closeError = 0;
    const bool closed = EGifCloseFile(gif, &closeError) != GIF_ERROR;
    if (!written)
        return GifError(writeError);
    if (!closed)
        return GifError(closeError);

    // Only here does the file on disk change.
    return ReplaceFileContents(fileName, bytes);
}

namespace {
// Bounds for a file read from outside: screens and frame counts beyond any animation's.
constexpr int MaxReadSide = 4096;
constexpr int MaxReadFrames = 1024;
constexpr qint64 MaxReadFileBytes = 8 * 1024 * 1024;
// 2^26 is 67,108,864 pixels in all frames together. For example, 1024 frames of 256 × 256 reach
// the limit exactly and are allowed.
constexpr qint64 MaxReadPixels = qint64(1) << 26; // of all pictures together

QString GifReadError(const QString& fileName, const QString& reason)
{
    return QStringLiteral("\"%1\" cannot be read as a GIF: %2").arg(fileName, reason);
}

// A null map gives an empty list. Each entry is packed into the TRgb32 channel layout.
QList<TRgb32> TableColors(const ColorMapObject* map)
{
    QList<TRgb32> colors;
    for (int i = 0; map && i < map->ColorCount; ++i)
        colors << (TRgb32(map->Colors[i].Red) << 16 | TRgb32(map->Colors[i].Green) << 8 | map->Colors[i].Blue);
    return colors;
}

// The screen as colour numbers of one table: canvas pixels index the table
// in force; with several tables, each frame is turned into its own colours.
struct TGifCanvas {
    // Both vectors hold Width × Height entries, row by row. Both are kept current for every file,
    // and Snapshot reads the one that fits the file.
    int Width = 0;
    int Height = 0;
    std::vector<TRgb32> Colors; // per pixel, for files with several tables
    std::vector<quint8> Numbers; // per pixel, for files with one table
};

// Draws one frame's rectangle at its Left/Top offset onto what earlier frames left. Pixels outside
// the screen, and pixels of the frame's transparent number, are skipped. With no transparency the
// number is NO_TRANSPARENT_COLOR, which no byte equals. Numbers past the table's end are drawn as
// black (0).
void PaintImage(TGifCanvas& canvas, const SavedImage& image, const ColorMapObject* map, int transparent)
{
    const GifImageDesc& d = image.ImageDesc;
    const QList<TRgb32> colors = TableColors(map);
    for (int y = 0; y < d.Height; ++y)
        for (int x = 0; x < d.Width; ++x) {
            const int cx = d.Left + x;
            const int cy = d.Top + y;
            const int index = image.RasterBits[size_t(y) * size_t(d.Width) + size_t(x)];
            if (cx < 0 || cy < 0 || cx >= canvas.Width || cy >= canvas.Height || index == transparent)
                continue;
            const size_t at = size_t(cy) * size_t(canvas.Width) + size_t(cx);
            canvas.Numbers[at] = quint8(index);
            canvas.Colors[at] = index < colors.size() ? colors[index] : 0;
        }
}

// Disposal to background: the frame's rectangle, clipped to the screen, returns to the background
// number and colour.
void ClearImageArea(TGifCanvas& canvas, const GifImageDesc& d, quint8 background, TRgb32 backgroundColor)
{
    for (int y = std::max(d.Top, 0); y < std::min(d.Top + d.Height, canvas.Height); ++y)
        for (int x = std::max(d.Left, 0); x < std::min(d.Left + d.Width, canvas.Width); ++x) {
            canvas.Numbers[size_t(y) * size_t(canvas.Width) + size_t(x)] = background;
            canvas.Colors[size_t(y) * size_t(canvas.Width) + size_t(x)] = backgroundColor;
        }
}

// With one table the file's numbers are copied as they are. Otherwise numbers follow first
// appearance, scanning row by row. For example, colours A B A C become 0 1 0 2. A 257th colour
// yields an empty picture, which ReadAnimatedGif reports as damage.
TIndexedPicture Snapshot(const TGifCanvas& canvas, bool indexed, const QList<TRgb32>& table)
{
    if (indexed) {
        TIndexedPicture picture(canvas.Width, canvas.Height, table);
        picture.Pixels = canvas.Numbers;
        return picture;
    }
    // Each distinct colour gets a number; the caller matches the colours.
    TIndexedPicture picture(canvas.Width, canvas.Height, {});
    QHash<TRgb32, quint8> numbers;
    for (size_t i = 0; i < canvas.Colors.size(); ++i) {
        const TRgb32 c = canvas.Colors[i];
        auto found = numbers.find(c);
        if (found == numbers.end()) {
            if (picture.Colors.size() >= 256)
                return TIndexedPicture(); // more colours than a GIF frame holds: damaged
            found = numbers.insert(c, quint8(picture.Colors.size()));
            picture.Colors << c;
        }
        picture.Pixels[i] = *found;
    }
    return picture;
}
} // namespace

// Checks run from cheapest to costliest: file size, open, screen size, full decode, then frame
// count and total pixels. Frames are composed only after all of these pass.
TGifRead ReadAnimatedGif(const QString& fileName)
{
    TGifRead result;
    // giflib sizes each picture from the file's own numbers: a file far larger
    // than any animation's is refused before it is decoded.
    if (QFileInfo(fileName).size() > MaxReadFileBytes) {
        result.Error = GifReadError(fileName, QStringLiteral("the file is too large"));
        return result;
    }
    int code = 0;
    GifFileType* gif = DGifOpenFileName(QFile::encodeName(fileName).constData(), &code);
    if (!gif) {
        result.Error = GifReadError(fileName, QString::fromLatin1(GifErrorString(code)));
        return result;
    }
    // Closes the decoder on every return after a successful open, including each early refusal
    // below.
    const auto close = qScopeGuard([gif] {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    });
    // The screen is checked before DGifSlurp, so no frame is decoded for an oversized screen.
    if (gif->SWidth <= 0 || gif->SHeight <= 0 || gif->SWidth > MaxReadSide || gif->SHeight > MaxReadSide) {
        result.Error = GifReadError(fileName, QStringLiteral("its screen is %1 x %2 pixels").arg(gif->SWidth).arg(gif->SHeight));
        return result;
    }
    if (DGifSlurp(gif) == GIF_ERROR) {
        result.Error = GifReadError(fileName, QString::fromLatin1(GifErrorString(gif->Error)));
        return result;
    }
    // This bounds the composed frames. For example, 1024 frames of 4096 × 4096 far exceed 2^26
    // pixels and are refused.
    if (gif->ImageCount <= 0 || gif->ImageCount > MaxReadFrames
        || qint64(gif->ImageCount) * gif->SWidth * gif->SHeight > MaxReadPixels) {
        result.Error = GifReadError(fileName,
            QStringLiteral("it holds %1 pictures of %2 x %3 pixels").arg(gif->ImageCount).arg(gif->SWidth).arg(gif->SHeight));
        return result;
    }
    // The file counts as indexed only with a global table of at most 16 colours and no frame
    // carrying its own table.
    bool oneTable = gif->SColorMap && gif->SColorMap->ColorCount <= 16;
    for (int i = 0; i < gif->ImageCount; ++i)
        oneTable = oneTable && !gif->SavedImages[i].ImageDesc.ColorMap;
    const QList<TRgb32> table = TableColors(gif->SColorMap);

    TGifCanvas canvas;
    canvas.Width = gif->SWidth;
    canvas.Height = gif->SHeight;
    const size_t pixels = size_t(canvas.Width) * size_t(canvas.Height);
    // The screen starts filled with the background number. Its colour is black when the number
    // lies past the table.
    const quint8 background = quint8(gif->SBackGroundColor);
    const TRgb32 backgroundColor = background < table.size() ? table[background] : 0;
    canvas.Numbers.assign(pixels, background);
    canvas.Colors.assign(pixels, backgroundColor);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // Transparency is preset to none, so a frame without a control block draws every pixel.
        GraphicsControlBlock control {};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif, i, &control);
        // A frame's own table wins over the global one.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        // A copy from before this frame is kept for DISPOSE_PREVIOUS, which puts the screen back
        // as it was once the frame has been shown.
        const TGifCanvas before = canvas;
        PaintImage(canvas, image, map, control.TransparentColor);
        // The frame is recorded before disposal, since disposal only changes what the next frame
        // is drawn onto.
        const TIndexedPicture frame = Snapshot(canvas, oneTable, table);
        if (frame.Width == 0) {
            result.Error = GifReadError(fileName, QStringLiteral("picture %1 is damaged").arg(i));
            // Frames is cleared so that a refusal never comes with partial frames.
            result.Frames.clear();
            return result;
        }
        result.Frames << frame;
        // Other disposal modes leave the canvas as painted for the next frame.
        if (control.DisposalMode == DISPOSE_BACKGROUND)
            ClearImageArea(canvas, image.ImageDesc, background, backgroundColor);
        else if (control.DisposalMode == DISPOSE_PREVIOUS)
            canvas = before;
    }
    result.Indexed = oneTable;
    return result;
}
