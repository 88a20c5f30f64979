// SPDX-License-Identifier: GPL-2.0-or-later
#include "MapGif.h"

#include "MapPlayback.h"
#include "gfx/WholeFile.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gif_lib.h>
#include <vector>

namespace {
// The GIF format stores the screen's width and height in 16 bits, so the area times the zoom must
// fit on each side. WriteMapGif checks this before it opens the encoder.
constexpr int MaxGifSide = 65535;
constexpr int ShortestDelay = 2; // hundredths; viewers show shorter ones as 10

// This is the output callback given to EGifOpen. giflib passes each encoded chunk here, and the
// chunk is appended to the QByteArray held as user data, so the whole GIF is built in memory.
// Returning length reports every byte as taken.
int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// Turns a frame count after First into GIF hundredths of a second at the game's rate, rounded to
// the nearest. Example: frame 1 gives 100 / 59.7275 = 1.674, so 2; frame 60 gives 100.46, so 100.
qint64 Hundredths(qint64 frame)
{
    return std::llround(double(frame) * 100.0 / GameFramesPerSecond);
}

// One picture of the GIF, written when the next one tells how long it stays.
struct TPendingFrame {
    // This is a copy of the changed part, so later playback cannot alter a frame that is still
    // waiting.
    QImage Pixels; // the changed rectangle, in picture pixels
    QPoint At; // its place in the area
    qint64 Start = 0; // in hundredths of a second
};

// A GIF frame's delay must be written with it, but the delay is only known when the next change
// comes, so one frame is held back. Call Begin first, then Show for each change with a start that
// never goes down, then End. The seen field follows what the GIF shows, so Put can leave unchanged
// pixels transparent.
class TMapGifWriter {
public:
    TMapGifWriter(GifFileType* gif, QRect area, int zoom)
        : gif(gif)
        , area(area)
        , zoom(zoom)
    {
    }

    bool Begin()
    {
        EGifSetGifVersion(gif, true);
        // The 8 is the colour resolution. There is no global colour table, because each frame
        // brings its own from Put.
        if (EGifPutScreenDesc(gif, area.width() * zoom, area.height() * zoom, 8, 0, nullptr) == GIF_ERROR)
            return false;
        // The "NETSCAPE2.0" block with a loop count of 0: play forever.
        static const GifByteType application[] = { 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0' };
        // The first byte 1 marks the loop sub-block, and the next two bytes hold the count, low
        // byte first.
        static const GifByteType loop[] = { 1, 0, 0 };
        return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR
            && EGifPutExtensionBlock(gif, sizeof application, application) != GIF_ERROR
            && EGifPutExtensionBlock(gif, sizeof loop, loop) != GIF_ERROR
            && EGifPutExtensionTrailer(gif) != GIF_ERROR;
    }

    // The picture's rectangle changed (in picture pixels) at time start.
    bool Show(const QImage& picture, QRect changed, qint64 start)
    {
        // A change that lies wholly outside the exported area writes nothing. The pending frame
        // then stays on screen longer.
        changed &= area;
        if (changed.isEmpty())
            return true;
        // The waiting frame is written now that its delay is known, and the new change takes its
        // place. The new frame is stored even if that write failed; the failure is still returned.
        const bool ok = !pending || Put(*pending, start - pending->Start);
        pending = TPendingFrame { picture.copy(changed), changed.topLeft() - area.topLeft(), start };
        return ok;
    }

    bool End(qint64 end)
    {
        // The last frame lasts until end, but never less than ShortestDelay. This keeps viewers
        // from replacing a too-short delay with 10.
        return !pending || Put(*pending, std::max<qint64>(end - pending->Start, ShortestDelay));
    }

private:
    // A pixel the GIF already shows is left transparent: unchanged runs cost next to nothing.
    bool Unchanged(const TPendingFrame& f, int x, int y) const
    {
        // The seen image is in area pixels, so the frame's offset At is added. Until the first
        // frame is written, seen is null and no pixel counts as unchanged, so the first frame is
        // fully opaque.
        return !seen.isNull() && seen.pixel(f.At.x() + x, f.At.y() + y) == f.Pixels.pixel(x, y);
    }

    bool Put(const TPendingFrame& f, qint64 delay)
    {
        QHash<QRgb, GifPixelType> index;
        std::vector<GifColorType> colours;
        const QImage& p = f.Pixels;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                // Alpha is forced to opaque here and again at the lookup below, so colours that
                // differ only in alpha share one entry.
                const QRgb c = p.pixel(x, y) | 0xFF000000u;
                // The cap of 255 keeps one index free for the transparent entry. A colour past the
                // cap gets no entry and is written as entry 0 below.
                if (!Unchanged(f, x, y) && !index.contains(c) && colours.size() < 255) {
                    index.insert(c, GifPixelType(colours.size()));
                    colours.push_back(
                        { GifByteType(qRed(c)), GifByteType(qGreen(c)), GifByteType(qBlue(c)) });
                }
            }
        // The transparent entry comes right after the frame's colours. Padding entries added after
        // it are never used.
        const auto transparent = GifPixelType(colours.size());
        colours.push_back({ 0, 0, 0 });
        // A GIF colour table has a power-of-two size from 2 to 256, so the smallest one that holds
        // the entries is chosen. Example: 5 colours plus transparent is 6, so 8; 255 plus 1 is
        // 256.
        int size = 2;
        while (size < int(colours.size()))
            size *= 2;
        colours.resize(size_t(size), GifColorType { 0, 0, 0 });
        ColorMapObject* map = GifMakeMapObject(size, colours.data());
        if (!map)
            return false;
        GraphicsControlBlock control {};
        // Each frame stays on screen, so the next partial frame draws over it and its transparent
        // pixels show what is below.
        control.DisposalMode = DISPOSE_DO_NOT;
        // The GIF delay field is 16 bits of hundredths.
        control.DelayTime = int(std::clamp<qint64>(delay, 0, 65535));
        control.TransparentColor = seen.isNull() ? NO_TRANSPARENT_COLOR : transparent;
        GifByteType controlBytes[4];
        const size_t controlSize = EGifGCBToExtension(&control, controlBytes);
        bool ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(controlSize), controlBytes) != GIF_ERROR
            && EGifPutImageDesc(
                   gif, f.At.x() * zoom, f.At.y() * zoom, p.width() * zoom, p.height() * zoom, false, map)
                != GIF_ERROR;
        GifFreeMapObject(map);
        // Each output row is built at zoomed width. The x / zoom and y / zoom terms map back to
        // picture pixels, so each pixel repeats zoom times in both directions; at zoom 3, x values
        // 0 to 2 all read pixel 0.
        std::vector<GifPixelType> line(size_t(p.width() * zoom));
        for (int y = 0; ok && y < p.height() * zoom; ++y) {
            for (int x = 0; x < p.width() * zoom; ++x)
                line[size_t(x)] = Unchanged(f, x / zoom, y / zoom)
                    ? transparent
                    : index.value(p.pixel(x / zoom, y / zoom) | 0xFF000000u, 0);
            // Rows are written in order, and the loop stops at the first failed write.
            ok = EGifPutLine(gif, line.data(), int(line.size())) != GIF_ERROR;
        }
        // The seen image is created at the first Put, at area size. Each frame is then painted
        // onto it at its place, so it matches the screen the next frame will be compared against.
        if (seen.isNull())
            seen = QImage(area.size(), QImage::Format_RGB32);
        QPainter(&seen).drawImage(f.At, p);
        return ok;
    }

    GifFileType* gif;
    QRect area;
    int zoom;
    // This holds the frame whose delay is not yet known. It is empty only before the first Show.
    std::optional<TPendingFrame> pending;
    QImage seen; // what the GIF shows after the pictures written, in area pixels
};

QString GifError(int code)
{
    // A code without a text shows as "?".
    const char* text = GifErrorString(code);
    return QStringLiteral("The animation could not be written: %1")
        .arg(QString::fromLatin1(text ? text : "?"));
}

// The first picture is shown whole at time 0. Each later frame's changed rectangles are joined
// into one bounding rectangle, which is written only once ShortestDelay has passed since the last
// write. Example: frame 1 (2 hundredths) is written at once; frame 2 (3) waits and joins frame 3
// (5).
bool PlayInto(TMapGifWriter& writer, TMapPlayback& playback, const TMapGifRequest& r)
{
    playback.AdvanceTo(r.First);
    if (!writer.Begin() || !writer.Show(playback.Picture(), playback.Picture().rect(), 0))
        return false;
    // With Frames at 1, the GIF is just the first picture, lasting Hundredths(1) = 2.
    const qint64 frames = std::clamp<qint64>(r.Frames, 1, TMapGifRequest::MaxFrames);
    QRect changed;
    qint64 shown = 0;
    for (qint64 f = 1; f < frames; ++f) {
        for (const QRect& rect : playback.AdvanceTo(r.First + f))
            changed |= rect;
        const qint64 now = Hundredths(f);
        if (!changed.isEmpty() && now - shown >= ShortestDelay) {
            if (!writer.Show(playback.Picture(), changed, now))
                return false;
            changed = QRect();
            shown = now;
        }
    }
    // The GIF's length is the time of all the covered frames.
    return writer.End(Hundredths(frames));
}
} // namespace

QString WriteMapGif(const QString& fileName, TMapPlayback& playback, const TMapGifRequest& request)
{
    // An empty request means the whole picture; otherwise the area is clipped to the picture.
    const QRect area
        = request.Area.isEmpty() ? playback.Picture().rect() : request.Area & playback.Picture().rect();
    if (area.isEmpty() || request.Zoom < 1)
        return QStringLiteral("There is no picture to write.");
    // The products are taken in qint64 so a large zoom cannot overflow int.
    if (qint64(area.width()) * request.Zoom > MaxGifSide || qint64(area.height()) * request.Zoom > MaxGifSide)
        return QStringLiteral("The map is too large for a GIF at this zoom.");
    // Playback is only moved forward here, so a start before the frame it shows is refused.
    if (request.First < playback.Frame())
        return QStringLiteral("The GIF cannot start before the frame shown.");
    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendGifBytes, &code);
    if (!gif)
        return GifError(code);
    TMapGifWriter writer(gif, area, request.Zoom);
    const bool written = PlayInto(writer, playback, request);
    // The error is read before EGifCloseFile, which frees gif. The file is closed even after a
    // failed write so the encoder is released, and the write error is reported first.
    const int writeError = gif->Error;
    int closeError = 0;
    const bool closed = EGifCloseFile(gif, &closeError) != GIF_ERROR;
    if (!written)
        return GifError(writeError);
    if (!closed)
        return GifError(closeError);
    // The file is replaced with the bytes only when both the write and the close succeeded.
    return ReplaceFileContents(fileName, bytes);
}

QString WriteMapPng(const QString& fileName, const QImage& picture, int zoom)
{
    // At zoom 1 the picture is not scaled. Otherwise FastTransformation enlarges each pixel into a
    // sharp zoom by zoom block.
    const QImage scaled = zoom == 1
        ? picture
        : picture.scaled(picture.size() * zoom, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return ReplaceFileWithPicture(fileName, scaled, "PNG");
}
