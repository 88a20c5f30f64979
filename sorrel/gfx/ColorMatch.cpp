// SPDX-License-Identifier: GPL-2.0-or-later
#include "ColorMatch.h"

namespace {
// Squared distance between the RGB channels. For example, (10,0,0) against (13,4,0) gives 9 + 16 =
// 25.
int ColorDistance(TRgb32 a, TRgb32 b)
{
    const int red = int((a >> 16) & 0xFF) - int((b >> 16) & 0xFF);
    const int green = int((a >> 8) & 0xFF) - int((b >> 8) & 0xFF);
    const int blue = int(a & 0xFF) - int(b & 0xFF);
    return red * red + green * green + blue * blue;
}
} // namespace

TColorMatch MatchPaletteColor(TRgb32 color, const std::array<TRgb32, 16>& colors, bool evenPixel)
{
    int best = 0;
    int bestDistance = -1;
    // Even pixels scan colours 15 down to 0, odd pixels 0 up to 15. Because only a strictly
    // smaller distance replaces the best, ties go to the first number scanned.
    for (int i = 0; i < 16; ++i) {
        const int n = evenPixel ? 15 - i : i;
        const int distance = ColorDistance(color & 0xFFFFFF, colors[size_t(n)] & 0xFFFFFF);
        if (bestDistance < 0 || distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    // Exact only when the distance is 0.
    return TColorMatch { quint8(best), bestDistance == 0 };
}

TIndexedPicture MatchPictureToPalette(
    const QImage& image, const std::array<TRgb32, 16>& colors, qint64& approximated)
{
    // Conversion drops alpha. approximated is only added to, never reset, so the caller sets its
    // start.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    TIndexedPicture picture(rgb.width(), rgb.height(), QList<TRgb32>(colors.begin(), colors.end()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Even columns are the left pixel of a byte.
            const TColorMatch match = MatchPaletteColor(FromQRgb(line[x]), colors, x % 2 == 0);
            picture.Set(x, y, match.ColorNr);
            approximated += match.Exact ? 0 : 1;
        }
    }
    return picture;
}
