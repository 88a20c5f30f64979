#include "AnimatedGif.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <gif_lib.h>
#include <vector>

namespace {
// The game advances its animation timer once a screen refresh.
constexpr double GbaFramesPerSecond = 59.73;
constexpr int MaxSpeed = 15; // 2^15 refreshes (9 minutes) a step; the delay field holds 16 bits
constexpr int MaxGifSide = 65535;

int AppendToBuffer(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QString GifError(int code)
{
    const char* text = GifErrorString(code);
    return QStringLiteral("The animation could not be written: %1")
        .arg(QString::fromLatin1(text ? text : "?"));
}

// Writes everything between the header and the trailer; false with *error set on failure.
bool PutFrames(GifFileType* gif, const QList<TIndexedPicture>& pictures, int delay, int zoom)
{
    const TIndexedPicture& first = pictures.first();
    const int width = first.Width * zoom;
    const int height = first.Height * zoom;
    std::vector<GifColorType> colors(16, GifColorType { 0, 0, 0 });
    for (int i = 0; i < 16 && i < first.Colors.size(); ++i) {
        const TRgb32 c = first.Colors[i];
        colors[i] = GifColorType { GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c) };
    }
    ColorMapObject* map = GifMakeMapObject(16, colors.data());
    if (!map)
        return false;
    EGifSetGifVersion(gif, true);
    const bool screen = EGifPutScreenDesc(gif, width, height, 4, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    if (!screen)
        return false;

    // The "NETSCAPE2.0" block with a loop count of 0: play forever.
    static const GifByteType application[] = { 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0' };
    static const GifByteType loop[] = { 1, 0, 0 };
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(gif, sizeof application, application) == GIF_ERROR
        || EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_ERROR
        || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return false;

    GraphicsControlBlock control {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delay;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType controlBytes[4];
    const size_t controlSize = EGifGCBToExtension(&control, controlBytes);

    std::vector<GifPixelType> line(size_t(width), 0);
    for (const TIndexedPicture& picture : pictures) {
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(controlSize), controlBytes) == GIF_ERROR
            || EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_ERROR)
            return false;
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
    const int s = std::clamp(speed, 0, MaxSpeed);
    const long delay = std::lround(100.0 * double(1 << s) / GbaFramesPerSecond);
    return int(std::clamp<long>(delay, 2, 65535));
}

QString WriteAnimatedGif(const QString& fileName, const QList<TIndexedPicture>& pictures, int delay, int zoom)
{
    if (pictures.isEmpty() || pictures.first().Width <= 0 || pictures.first().Height <= 0 || zoom < 1)
        return QStringLiteral("There is no picture to write.");
    const TIndexedPicture& first = pictures.first();
    for (const TIndexedPicture& p : pictures)
        if (p.Width != first.Width || p.Height != first.Height
            || p.Pixels.size() != size_t(p.Width) * size_t(p.Height))
            return QStringLiteral("The pictures of an animation must be of one size.");
    if (qint64(first.Width) * zoom > MaxGifSide || qint64(first.Height) * zoom > MaxGifSide)
        return QStringLiteral("The animation is too large for a GIF at this zoom.");

    QByteArray bytes;
    int code = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToBuffer, &code);
    if (!gif)
        return GifError(code);
    const bool written = PutFrames(gif, pictures, std::clamp(delay, 0, 65535), zoom);
    const int writeError = gif->Error;
    int closeError = 0;
    const bool closed = EGifCloseFile(gif, &closeError) != GIF_ERROR;
    if (!written)
        return GifError(writeError);
    if (!closed)
        return GifError(closeError);

    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("The animation could not be written to \"%1\": %2")
            .arg(fileName, file.errorString());
    return {};
}
