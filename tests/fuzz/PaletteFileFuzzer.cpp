// SPDX-License-Identifier: GPL-2.0-or-later
// Palette files. The first byte chooses the format (".pal", ".act", ".tpl",
// ".gpl"), the second the palette range; the rest is the file. Properties:
//  - a binary file reads as a plain decoding of its bytes says (a short file
//    leaves the colours it does not hold alone; ".tpl" needs its header);
//  - whatever was read, writing it in the same format and reading that file
//    back gives the same sixteen palettes.
#include "FuzzSupport.h"

#include "gfx/ConvertError.h"
#include "gfx/Palette.h"
#include "rom/Errors.h"

#include <algorithm>

namespace {

const char* const Extensions[] = { ".pal", ".act", ".tpl", ".gpl" };

// Every colour distinct, so a colour read into the wrong place shows.
TPalette StartPalette()
{
    TPalette palette;
    for (int p = 0; p < TPalette::PaletteCount; ++p)
        for (int n = 0; n < TPalette::ColorCount; ++n)
            palette.Colors[p][n] = TRgb32(0x101 * p + 0x10000 * n + 7);
    return palette;
}

bool Same(const TPalette& a, const TPalette& b, QString& where)
{
    for (int p = 0; p < TPalette::PaletteCount; ++p)
        for (int n = 0; n < TPalette::ColorCount; ++n)
            if (a.Colors[p][n] != b.Colors[p][n]) {
                where = QStringLiteral("palette %1 colour %2: %3 / %4")
                            .arg(p)
                            .arg(n)
                            .arg(a.Colors[p][n], 6, 16)
                            .arg(b.Colors[p][n], 6, 16);
                return false;
            }
    return true;
}

TPalette ReferenceBinary(const QByteArray& file, const QString& ext, int first, int last)
{
    TPalette expected = StartPalette();
    QByteArray bytes = file;
    if (ext == QLatin1String(".tpl")) {
        if (!bytes.startsWith(QByteArray("TLP\0", 4)))
            return expected;
        bytes.remove(0, 4);
    }
    const bool pal = ext == QLatin1String(".pal");
    const int bpc = pal ? 4 : 3;
    qsizetype at = 0;
    for (int p = std::max(first, 0); p <= std::min(last, 15); ++p)
        for (int n = 0; n < 16; ++n, at += bpc) {
            if (at + bpc > bytes.size())
                return expected;
            const auto b = [&](int i) { return TRgb32(quint8(bytes[at + i])); };
            expected.Colors[p][n] = pal ? (b(2) << 16 | b(1) << 8 | b(0)) : (b(0) << 16 | b(1) << 8 | b(2));
        }
    return expected;
}

// Reads name into a fresh start palette; false when the reading raised its error.
bool Load(TPalette& palette, const QString& name, int first, int last)
{
    palette = StartPalette();
    try {
        palette.LoadFromFile(name, first, last, BuiltInText);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static FuzzFiles files;
    FuzzMessages messages;
    const QString ext = QString::fromLatin1(Extensions[data[0] % 4]);
    // Ranges reach one past each end, which the reading clamps.
    const int first = int(data[1] & 0x0F) - (data[1] & 0x40 ? 1 : 0);
    const int last = first + (data[1] >> 4) + (data[1] & 0x80 ? 1 : 0);
    const QByteArray file = FuzzBytes(data + 2, size - 2);

    TPalette read;
    const QString inName = files.Write(QStringLiteral("in") + ext, file);
    const bool readAll = Load(read, inName, first, last);
    QString where;
    if (ext != QLatin1String(".gpl"))
        FUZZ_CHECK(
            Same(read, ReferenceBinary(file, ext, first, last), where), ext + QLatin1Char(' ') + where);
    if (!readAll)
        return 0;

    const QString outName = files.Path(QStringLiteral("out") + ext);
    read.SaveToFile(outName, first, last, BuiltInText);
    TPalette again;
    FUZZ_CHECK(Load(again, outName, first, last), QStringLiteral("a written %1 file does not read").arg(ext));
    // ".gpl" holds GBA colour words: a colour off their grid comes back on it.
    if (ext == QLatin1String(".gpl"))
        for (int p = std::max(first, 0); p <= std::min(last, 15); ++p)
            for (TRgb32& c : read.Colors[p])
                c = GbaToRgb(RgbToGba(c));
    FUZZ_CHECK(Same(read, again, where), ext + QStringLiteral(" after writing: ") + where);
    return 0;
}
