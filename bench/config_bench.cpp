// SPDX-License-Identifier: GPL-2.0-or-later
// Speed of the settings file's pattern search and of LoadConfiguration on a
// 32 MiB image, next to memmem/memchr over the same bytes in the same run.
// Prints figures; asserts nothing.
#include "BenchTiming.h"
#include "config/Configuration.h"
#include "config/OffsetEntries.h"
#include "config/PatternSearch.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// MB/s divides this size by 1e6 and by the time: 33,554,432 bytes in 10 ms gives about 3355 MB/s.
constexpr qint32 ImageSize = 32 * 1024 * 1024;
const QString Dir = QStringLiteral("/tmp/sorrel_config_bench/");

// ROM-like content: code and data (random bytes with many zeros) with runs of
// free space (0xFF), so the first byte of a pattern is common.
QByteArray MakeImage()
{
    QByteArray image(ImageSize, '\0');
    // A fixed xorshift seed means every run builds the same bytes, so the printed hit counts can
    // be compared between runs.
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (qint32 block = 0; block < ImageSize / 4096; ++block) {
        char* p = image.data() + qint64(block) * 4096;
        // Blocks 3, 10, 17 and so on (every seventh block of 4096 bytes) are all 0xFF. The others
        // come from the generator.
        if (block % 7 == 3) {
            memset(p, 0xFF, 4096);
            continue;
        }
        for (int i = 0; i < 4096; ++i) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            // When the low two bits of the state are zero the byte is 0, so about one byte in four
            // is zero. Otherwise the byte is bits 24 to 31 of the state.
            p[i] = (x & 3) == 0 ? char(0) : char(x >> 24);
        }
    }
    // Game code BPRE at 0xAC. Every settings section written below is marked spiele=BPR.
    memcpy(image.data() + 0xAC, "BPRE", 4);
    return image;
}

void Put(QByteArray& image, qint32 at, const QByteArray& bytes)
{
    image.replace(at, bytes.size(), bytes);
}
void PutPointer(QByteArray& image, qint32 at, qint32 offset)
{
    // The value stored is offset + 0x08000000, little-endian. For example, 0xF00100 is written as
    // the bytes 00 01 F0 08.
    qToLittleEndian<quint32>(0x08000000u + quint32(offset), image.data() + at);
}

// The machine is shared: subject and baseline run in turns, each keeping its best.
std::pair<double, double> BestOfBoth(
    int runs, const std::function<void()>& subject, const std::function<void()>& baseline)
{
    // Each BestSeconds(1, ...) is a single timed call. After runs rounds, a and b are each the
    // minimum of runs samples, starting from 1e9 as BestSeconds does.
    double a = 1e9, b = 1e9;
    for (int i = 0; i < runs; ++i) {
        a = std::min(a, BestSeconds(1, subject));
        b = std::min(b, BestSeconds(1, baseline));
    }
    return { a, b };
}

double MBps(double bytes, double seconds)
{
    return bytes / seconds / 1e6;
}

// The last column is this row's time over its baseline's time. For example, 12 ms against 4 ms
// prints 3.00x.
void Row(const char* what, double bytes, double seconds, double baseline)
{
    std::printf("  %-44s %8.1f MB/s  %7.2f ms  %5.2fx baseline time\n", what, MBps(bytes, seconds),
        seconds * 1e3, seconds / baseline);
}

// Anchor is planted in the image and is the bei= pattern of five settings sections. MapLookup is
// planted with a pointer right after it and is the nach= pattern.
const QByteArray Anchor = QByteArray::fromHex("10B5FFF78BFF144A1088013010801349");
const QByteArray MapLookup = QByteArray::fromHex("00040904034A800B80180068890B091808687047");

} // namespace

int main()
{
    // Line-buffered stdout makes each row appear as soon as it is printed, even when output goes
    // to a pipe.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    // Messages raised while searching or loading are printed inline, indented like the rows.
    SetMessageSink(
        [](MessageKind, const QString& text) { std::printf("  message: %s\n", qPrintable(text)); });
    QDir().mkpath(Dir + "Ini");

    // The searched-for things all lie in the last megabyte.
    QByteArray image = MakeImage();
    // e lies 0x80000 below the end, halfway into the last MiB.
    const qint32 e = ImageSize - 0x80000;
    Put(image, e, Anchor);
    // The map tables below 16 MiB: a pointer site must have 0x08 as its top byte.
    const qint32 chain = 0xF00000;
    PutPointer(image, chain, chain + 0x100); // map bank table -> bank 0 maps
    PutPointer(image, chain + 0x100, chain + 0x200); // -> map header
    PutPointer(image, chain + 0x200, chain + 0x300); // -> layout
    // The layout's field at +16 points at the fourth 24-byte entry after chain + 0x1000, that is,
    // at chain + 0x1000 + 72.
    PutPointer(image, chain + 0x300 + 16, chain + 0x1000 + 24 * 3);
    for (int n = 0; n < 8; ++n)
        PutPointer(image, chain + 0x1000 + 24 * n + 4, 0x100000);
    // The 24 bytes just before chain + 0x1000 are zeroed. The printout below expects
    // FirstTilesetHeader at chain + 0x1000, the first of the eight entries, not at the fourth one
    // the layout points to.
    memset(image.data() + chain + 0x1000 - 24, 0, 24);
    Put(image, ImageSize - 0x20000, MapLookup);
    // The pointer to the chain follows MapLookup directly, so it begins where the nach= pattern
    // ends.
    PutPointer(image, ImageSize - 0x20000 + MapLookup.size(), chain);
    const qint32 pointed = 0xABCDEF;
    // Because the pointer is near the end, a front-to-back memmem for its bytes passes over almost
    // the whole image.
    PutPointer(image, ImageSize - 0x100, pointed); // a pointer near the end
    const QString romPath = Dir + "bench.gba";
    {
        QFile f(romPath);
        // A short write also counts as failure, since a truncated image would lose the matches
        // planted near its end.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(image) != image.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(romPath));
            return 1;
        }
    }

    TRom rom;
    rom.FileName = romPath;
    rom.OpenFile();
    const double bytes = ImageSize;
    const int runs = 30;
    std::printf("Image: %s, %d MiB, matches in the last MiB\n\n", qPrintable(romPath), ImageSize >> 20);

    // Storing results in a volatile keeps the compiler from dropping memmem and memchr calls whose
    // results nothing else reads.
    volatile const void* sink = nullptr;
    const auto memmemOf = [&](const QByteArray& needle) {
        // needle is captured by value, so the returned function keeps its own copy after a
        // temporary argument such as QByteArray::fromHex's result is gone. image and sink are
        // captured by reference.
        return [&image, &sink, needle] {
            sink = memmem(image.constData(), size_t(image.size()), needle.constData(), size_t(needle.size()));
        };
    };
    const std::function<void()> memmem16 = memmemOf(Anchor);
    const double memmemTime = BestSeconds(runs, memmem16);
    // What an anchored scan does at least: stop at every 0x10, the anchor's first byte.
    qint64 hits = 0;
    const double memchrTime = BestSeconds(runs, [&] {
        hits = 0;
        const char* p = image.constData();
        const char* end = p + image.size();
        // Each search resumes one byte past a match, so hits counts every 0x10 byte in the image.
        while ((p = static_cast<const char*>(memchr(p, 0x10, size_t(end - p))))) {
            ++hits;
            ++p;
        }
    });
    // The same, but copying the image through TRom in 10240-byte windows, as the search once read the file.
    constexpr qint32 WindowSize = 10240;
    const double windowedTime = BestSeconds(runs, [&] {
        QByteArray window(WindowSize, '\0');
        // Windows advance by WindowSize - 15, so neighbours overlap by 15 bytes. A 16-byte anchor
        // crossing one window's end then lies whole inside the next window.
        for (qint32 pos = 0; pos < rom.FileLength; pos += WindowSize - 15) {
            const qint32 n = rom.ReadBlock(pos, window, WindowSize, true, true);
            if (memmem(window.constData(), size_t(n), Anchor.constData(), size_t(Anchor.size()))) {
                sink = window.constData();
                break;
            }
        }
    });
    (void)sink;
    std::printf("Baselines (in memory unless said otherwise; last column: time / memmem time):\n");
    Row("memmem, 16-byte pattern", bytes, memmemTime, memmemTime);
    char memchrLabel[64];
    std::snprintf(memchrLabel, sizeof memchrLabel, "memchr, every 0x10 (%lld hits)", (long long)hits);
    Row(memchrLabel, bytes, memchrTime, memmemTime);
    Row("TRom::ReadBlock in 10240-byte windows + memmem", bytes, windowedTime, memmemTime);

    std::printf("\nPatternSearch (the image through TRom::View):\n");
    const struct {
        const char* what;
        const char* pattern;
    } searches[] = {
        { "16 exact bytes (anchor of animate_tiles)", "10B5FFF78BFF144A1088013010801349" },
        { "exact, starting with FF", "FFF78BFF144A1088" },
        { "XX and ! items", "10B5XXF78BFF!00!FF1088" },
        { "starts with XX", "XXB5FFF78BFF144A" },
        { "map lookup + nach", "00040904034A800B80180068890B091808687047" },
        { "not present", "10B5FFF78BFF144A1088013010801348" },
        { "worst case: only 00 and FF, not present", "FFFFFFFFFF00FF00FF00" },
    };
    for (const auto& s : searches) {
        const QString text = QString::fromLatin1(s.pattern);
        // A new search object is made per pattern, and that one object serves all of the pattern's
        // timed runs.
        TPatternSearch search(rom);
        qint32 found = -2;
        // A pattern of exact bytes is compared with memmem of the same bytes.
        const bool exact = !text.contains(u'X') && !text.contains(u'!');
        const auto [t, baseline] = BestOfBoth(
            runs, [&] { found = search.StartSearch(text); },
            exact ? memmemOf(QByteArray::fromHex(text.toLatin1())) : memmem16);
        char label[128];
        std::snprintf(label, sizeof label, "%s -> %X", s.what, unsigned(found));
        Row(label, bytes, t, baseline);
    }
    std::printf("  (each row's baseline ran in turns with it: memmem of the same bytes for exact patterns,\n"
                "   the 16-byte memmem for the others)\n");

    // LoadConfiguration: seven entries, six of them searched for near the end.
    QFile settings(Dir + "Ini/Sorrel.ini");
    // Five sections use bei= with the same anchor and differ only in plus or minus. One uses
    // nach=, and MOD_R0_R1 has a fixed position.
    settings.open(QIODevice::WriteOnly | QIODevice::Truncate);
    settings.write(
        "[MapBankHeader]\nspiele=BPR\nnach=00040904034A800B80180068890B091808687047\n"
        "[animate_tiles]\nspiele=BPR\nbei=10B5FFF78BFF144A1088013010801349\nart=offset\n"
        "[AddAnimStack]\nspiele=BPR\nbei=10B5FFF78BFF144A1088013010801349\nminus=$B8\nart=offset\n"
        "[AnimationsRoutine_Tileset_Part1]\nspiele=BPR\nbei=10B5FFF78BFF144A1088013010801349\nplus=$92\nart="
        "offset\n"
        "[AnimationsRoutine_Tileset_Part2]\nspiele=BPR\nbei=10B5FFF78BFF144A1088013010801349\nplus=$CE\nart="
        "offset\n"
        "[MOD_R0_R1]\nspiele=BPR\nposition=$400000\nart=offset\n"
        "[MapHeaderRAM]\nspiele=BPR\nbei=10B5FFF78BFF144A1088013010801349\nplus=$A8\nart=offset\n");
    settings.close();
    // The configuration gets Dir, the folder whose Ini subfolder holds the file just written.
    TConfiguration config(rom, Dir);
    // The baseline is five memmem passes of the anchor, run in turns with LoadConfiguration. The
    // row then counts 5 * bytes against the measured time.
    const auto [loadTime, fiveMemmem] = BestOfBoth(
        runs, [&] { config.LoadConfiguration(); },
        [&] {
            for (int i = 0; i < 5; ++i)
                memmem16();
        });
    std::printf("\nLoadConfiguration (5 pattern searches near the end):\n");
    Row("5 scans of the image (vs 5 memmem passes)", 5 * bytes, loadTime, fiveMemmem);
    // animate_tiles is only printed; nothing checks it.
    std::printf("  FirstTilesetHeader %X (expected %X), animate_tiles %X\n",
        unsigned(config.FirstTilesetHeader), unsigned(chain + 0x1000), unsigned(config.animate_tiles));

    const TOffsetEntries& entries = config.OffsetEntries();
    qint32 site = 0;
    QByteArray pointerBytes(4, '\0');
    // These are the same four bytes PutPointer wrote at ImageSize - 0x100, so the baseline looks
    // for exactly the bytes FindPointerTo is after.
    qToLittleEndian<quint32>(0x08000000u + quint32(pointed), pointerBytes.data());
    const auto [pointerTime, pointerMemmem] = BestOfBoth(
        runs, [&] { site = entries.FindPointerTo(pointed); }, memmemOf(pointerBytes));
    std::printf("\nFindPointerTo:\n");
    char label[128];
    std::snprintf(label, sizeof label, "pointer to %X -> %X", unsigned(pointed), unsigned(site));
    Row(label, bytes, pointerTime, pointerMemmem);
    rom.CloseFile();
    // The file is closed first; removing the folder then deletes the image and the settings file.
    QDir(Dir).removeRecursively();
    return 0;
}
