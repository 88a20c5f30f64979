// SPDX-License-Identifier: GPL-2.0-or-later
// Reading and writing TPalette in the four palette file formats.
#include "ConvertError.h"
#include "Palette.h"

#include "rom/Errors.h"
#include "rom/Messages.h"

#include <QFile>
#include <QtEndian>

namespace {

enum class TPaletteFormat { Pal, Act, Tpl, Gpl, Unknown };

struct TKeyedText {
    const char* Key;
    const char16_t* Default;
    // The key is Latin-1 and the default is UTF-16. Both become QStrings on each call, and the
    // language text decides which message comes back.
    QString In(const TLanguageText& text) const
    {
        return text(QString::fromLatin1(Key), QString::fromUtf16(Default));
    }
};

const TKeyedText SaveFailed { "47", u"Fehler beim Speichern der Datei." };
const TKeyedText ReadFormatUnknown { "102", u"Format not supported." };
const TKeyedText WriteFormatUnknown { "102", u"Format nicht unterstützt." };
const TKeyedText WrongHeader { "103", u"Error in Palette file." };
// This message is shown as it stands, without a lookup in the language file.
const QString CannotOpen = QStringLiteral("BrindleError(11): The file could not be open.");

const QByteArray TplHeader("TLP\0", 4);
const QByteArray GplHeader("[APE Palette]");
// Binary files other than .pal are padded up to this many palettes of 48 bytes each (16 colours of
// 3 bytes).
constexpr int PalettesInPaddedFile = 16;

// Case-sensitive on purpose: "x.PAL" is not a palette file.
TPaletteFormat FormatOf(const QString& name)
{
    // For a name shorter than four characters, right(4) is the whole name, which matches no
    // extension and gives Unknown.
    const QString ext = name.right(4);
    if (ext == QLatin1String(".pal"))
        return TPaletteFormat::Pal;
    if (ext == QLatin1String(".act"))
        return TPaletteFormat::Act;
    if (ext == QLatin1String(".tpl"))
        return TPaletteFormat::Tpl;
    if (ext == QLatin1String(".gpl"))
        return TPaletteFormat::Gpl;
    return TPaletteFormat::Unknown;
}

int BytesPerColor(TPaletteFormat format)
{
    // A .pal colour has a fourth, zero byte, so a palette takes 64 bytes there and 48 in the other
    // binary formats.
    return format == TPaletteFormat::Pal ? 4 : 3;
}

// ".pal" stores blue, green, red, 0; ".act" and ".tpl" red, green, blue.
TRgb32 DecodeColor(TPaletteFormat format, const uchar* b)
{
    // The result is 0xRRGGBB with a zero top byte, whatever the fourth .pal byte holds.
    if (format == TPaletteFormat::Pal)
        return TRgb32(b[2]) << 16 | TRgb32(b[1]) << 8 | b[0];
    return TRgb32(b[0]) << 16 | TRgb32(b[1]) << 8 | b[2];
}

void EncodeColor(TPaletteFormat format, TRgb32 c, QByteArray& out)
{
    // Each char() keeps the low byte of its shift, so the top byte of c is never written.
    const char r = char(c >> 16), g = char(c >> 8), b = char(c);
    if (format == TPaletteFormat::Pal)
        out.append(b).append(g).append(r).append('\0');
    else
        out.append(r).append(g).append(b);
}

struct TRange {
    int First, Last;
};

TRange Clamped(int first, int last)
{
    // A range with First above Last makes every palette loop below run zero times.
    return { std::max(first, 0), std::min(last, TPalette::PaletteCount - 1) };
}

// The gpl number of a colour is its GBA word with the two bytes swapped.
quint16 SwapBytes(quint16 v)
{
    // 0x1F00 becomes 0x001F and 0x001F becomes 0x1F00. Swapping twice gives the value back, so
    // reading undoes EncodeGpl's swap.
    return quint16(v << 8 | v >> 8);
}

quint16 ParseGplLine(const QByteArray& line)
{
    QByteArray number = line;
    // Only leading blanks are removed. A trailing blank or any other text makes toLongLong fail,
    // and the line raises EConvertError.
    while (number.startsWith(' ') || number.startsWith('\t'))
        number.remove(0, 1);
    bool ok = false;
    const qlonglong value = number.toLongLong(&ok);
    if (!ok)
        throw EConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(QString::fromLatin1(line)));
    // Only the low 16 bits of the number count, so 65567 (0x1001F) is read like 31.
    return SwapBytes(quint16(value & 0xFFFF));
}

QByteArray ReadTextLine(QFile& file)
{
    // At the end of the file readLine gives an empty line, which ParseGplLine rejects. A .gpl with
    // too few lines therefore raises EConvertError.
    QByteArray line = file.readLine();
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

void LoadBinary(
    TPalette& palette, QFile& file, TPaletteFormat format, TRange range, const TLanguageText& text)
{
    // The four header bytes are read first, so the first palette starts right after them. Any
    // other header stops the load with no colour changed.
    if (format == TPaletteFormat::Tpl && file.read(4) != TplHeader) {
        ShowError(WrongHeader.In(text));
        return;
    }
    const int colorBytes = BytesPerColor(format);
    for (int p = range.First; p <= range.Last; ++p) {
        // Palettes are read in turn from the start of the colour data, so file palette 0 goes to
        // range.First. Loading 4..5 from a .act takes its bytes 0..95.
        const QByteArray bytes = file.read(qint64(colorBytes) * TPalette::ColorCount);
        // A short file leaves the colours it does not hold as they were.
        const int colors = int(bytes.size()) / colorBytes;
        // Integer division ignores a colour cut off at the end: 47 bytes give 15 colours and leave
        // the last 2 bytes unused.
        for (int n = 0; n < colors; ++n)
            palette.Colors[p][n]
                = DecodeColor(format, reinterpret_cast<const uchar*>(bytes.constData()) + n * colorBytes);
    }
}

void LoadGpl(TPalette& palette, const QString& name, TRange range, const TLanguageText& text)
{
    QFile file(name);
    // Unlike the binary formats, a .gpl that cannot be opened raises EInOutError instead of
    // showing a message.
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\": %2").arg(name, file.errorString()));
    // The first line must equal the header exactly once its line ends are stripped.
    if (ReadTextLine(file) != GplHeader) {
        ShowError(WrongHeader.In(text));
        return;
    }
    // Colours are set as they are read, so an EConvertError midway leaves the earlier colours of
    // the range already loaded.
    for (int p = range.First; p <= range.Last; ++p)
        for (int n = 0; n < TPalette::ColorCount; ++n)
            palette.Colors[p][n] = GbaToRgb(ParseGplLine(ReadTextLine(file)));
}

QByteArray EncodeBinary(const TPalette& palette, TPaletteFormat format, TRange range)
{
    QByteArray out;
    if (format == TPaletteFormat::Tpl)
        out.append(TplHeader);
    for (int p = range.First; p <= range.Last; ++p)
        for (TRgb32 c : palette.Colors[p])
            EncodeColor(format, c, out);
    if (format != TPaletteFormat::Pal) {
        // Saving palettes 0..3 to a .act gives 4 * 48 colour bytes and 12 * 48 zero bytes, 768 in
        // all. A .tpl adds its 4 header bytes.
        const int padding = PalettesInPaddedFile - (range.Last - range.First + 1);
        out.append(QByteArray(qint64(std::max(padding, 0)) * 48, '\0'));
    }
    return out;
}

QByteArray EncodeGpl(const TPalette& palette, TRange range)
{
    // Each colour is one line: a blank, the swapped GBA word in decimal, then CRLF. This is the
    // form ParseGplLine reads back.
    QByteArray out = GplHeader + "\r\n";
    for (int p = range.First; p <= range.Last; ++p)
        for (TRgb32 c : palette.Colors[p])
            out += ' ' + QByteArray::number(SwapBytes(RgbToGba(c))) + "\r\n";
    return out;
}

} // namespace

void TPalette::LoadFromFile(const QString& name, int first, int last, const TLanguageText& text)
{
    const TPaletteFormat format = FormatOf(name);
    const TRange range = Clamped(first, last);
    // The format is checked before any file is opened.
    if (format == TPaletteFormat::Unknown) {
        ShowError(ReadFormatUnknown.In(text));
        return;
    }
    if (format == TPaletteFormat::Gpl) {
        LoadGpl(*this, name, range, text);
        return;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(CannotOpen);
        return;
    }
    LoadBinary(*this, file, format, range, text);
}

void TPalette::SaveToFile(const QString& name, int first, int last, const TLanguageText& text) const
{
    const TPaletteFormat format = FormatOf(name);
    const TRange range = Clamped(first, last);
    if (format == TPaletteFormat::Unknown) {
        ShowError(WriteFormatUnknown.In(text));
        return;
    }
    // isText picks the encoder and also how an open failure is reported: a .gpl raises
    // EInOutError, while the binary formats show message 47.
    const bool isText = format == TPaletteFormat::Gpl;
    const QByteArray bytes = isText ? EncodeGpl(*this, range) : EncodeBinary(*this, format, range);
    QFile file(name);
    if (file.exists())
        file.remove();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (isText)
            throw EInOutError(QStringLiteral("Cannot create file \"%1\": %2").arg(name, file.errorString()));
        ShowError(SaveFailed.In(text));
        return;
    }
    // A full disk shows only at the flush; a file cut short is not left behind.
    const bool whole = file.write(bytes) == bytes.size() && file.flush();
    // When no error is reported but not every byte went out, the disk is taken to be full. The
    // partly written file is closed and removed before the exception.
    if (!whole || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString()
                                                                     : QStringLiteral("the disk is full");
        file.close();
        file.remove();
        throw EInOutError(QStringLiteral("Cannot write file \"%1\": %2").arg(name, reason));
    }
}
