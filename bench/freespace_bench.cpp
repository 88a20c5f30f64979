// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the free space search over a whole 32 MiB image (a size that is
// never found, so every byte is looked at), next to memchr passes over the
// same bytes in memory. Prints figures; asserts nothing.
#include "BenchTiming.h"
#include "freespace/FreeSpaceSearch.h"
#include "rom/Rom.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr qint32 ImageSize = 32 * 1024 * 1024;
const QString Dir = QStringLiteral("/tmp/sorrel_freespace_bench/");

// ROM-like content: random bytes with many zeros and 0xFF, short free runs of
// both fillers every few kilobytes, none as long as the searched size.
QByteArray MakeImage()
{
    QByteArray image(ImageSize, '\0');
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (qint32 i = 0; i < ImageSize; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        const int kind = int(x & 7);
        image[i] = kind == 0 ? char(0) : kind == 1 ? char(0xFF) : char(x >> 24);
    }
    for (qint32 at = 0x1000; at + 600 < ImageSize; at += 5000)
        memset(image.data() + at, (at / 5000) % 2 ? 0xFF : 0x00, 500);
    memcpy(image.data() + 0xAC, "BPRE", 4);
    return image;
}

void Row(const char* what, double seconds, double baseline)
{
    std::printf("  %-40s %8.1f MB/s  %7.2f ms  %5.2fx baseline time\n", what, ImageSize / seconds / 1e6,
        seconds * 1e3, seconds / baseline);
}
} // namespace

int main()
{
    QDir().mkpath(Dir);
    const QString path = Dir + QStringLiteral("image.gba");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeImage()) != ImageSize) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    TRom rom;
    rom.FileName = path;
    rom.OpenFile();

    const QByteArrayView view = rom.View();
    volatile const void* sink = nullptr;
    // One memchr pass over as many bytes, none of them the one looked for.
    const QByteArray zeros(ImageSize, '\0');
    const double baseline
        = BestSeconds(5, [&] { sink = memchr(zeros.constData(), 1, size_t(zeros.size())); });
    (void)sink;
    std::printf("Free space search over %d MiB (best of 5 runs)\n", ImageSize / (1024 * 1024));
    Row("one memchr pass (baseline)", baseline, baseline);
    for (const quint8 filler : { quint8(0xFF), quint8(0x00) }) {
        // What any search must do at least: stop at every filler byte.
        qint64 hits = 0;
        const double every = BestSeconds(5, [&] {
            hits = 0;
            const char* p = view.data();
            const char* end = p + view.size();
            while ((p = static_cast<const char*>(memchr(p, filler, size_t(end - p))))) {
                ++hits;
                ++p;
            }
        });
        char memchrWhat[64];
        std::snprintf(
            memchrWhat, sizeof memchrWhat, "memchr stopping at every $%02X (%lld)", filler, (long long)hits);
        Row(memchrWhat, every, baseline);
        qint32 found = 0;
        const double seconds = BestSeconds(5, [&] {
            TFreeSpaceQuery query { 0, filler, 600, qint32(ImageSize) };
            found = qint32(FindFreeSpace(rom, query).offsets.size());
        });
        char what[64];
        std::snprintf(what, sizeof what, "search for 600 x $%02X (%d found)", filler, found);
        Row(what, seconds, baseline);
    }
    rom.CloseFile();
    QFile::remove(path);
    QDir().rmdir(Dir);
    return 0;
}
