// SPDX-License-Identifier: GPL-2.0-or-later
#include "Lz77.h"

#include "rom/Messages.h"

namespace {
const QString BrokenSizeKey = QStringLiteral("101");
const QString BrokenSizeDefault = QStringLiteral("Error in den komprimierten Daten (Datengrösse = $FFFFFF).");
} // namespace

// Each Emit returns false when decoding must stop: the size is reached or the input has run out.
bool TCompDaten::EmitLiteral(qint32& out)
{
    if (!InputLeft(1))
        return false;
    Output[out++] = Input[Position++];
    return out < Size;
}

bool TCompDaten::EmitBackReference(qint32& out)
{
    if (!InputLeft(2))
        return false;
    const quint8 b1 = Input[Position];
    const quint8 b2 = Input[Position + 1];
    Position += 2;
    // The high nibble is the length minus 3, and the other 12 bits are the distance minus 1. With
    // b1 0x21 and b2 0x05, 5 bytes are copied from 262 bytes back.
    const qint32 length = (b1 >> 4) + 3;
    const qint32 distance = ((b1 & 0x0F) << 8 | b2) + 1;
    // The copy goes byte by byte, so a distance shorter than the length repeats what it has just
    // written. Distance 1 repeats the last byte length times.
    for (qint32 i = 0; i < length; ++i) {
        const qint32 from = out - distance;
        Output[out] = from >= 0 ? Output[from] : 0;
        if (++out >= Size)
            return false;
    }
    return true;
}

void TCompDaten::Decompress(const TLanguageText& text)
{
    // The size is the 24-bit little-endian number after the type byte. The broken value is checked
    // before the cut to MaxSize.
    Size = Input[1] | Input[2] << 8 | Input[3] << 16;
    if (Size == BrokenSize) {
        ShowError(text(BrokenSizeKey, BrokenSizeDefault));
        Size = 0;
        return;
    }
    Size = std::min(Size, MaxSize);
    Position = 4;
    qint32 out = 0;
    while (InputLeft(1)) {
        const quint8 flags = Input[Position++];
        // Flag bits are taken from the highest down. A set bit means a back-reference, and a clear
        // one means a literal byte.
        for (int bit = 7; bit >= 0; --bit) {
            const bool more = (flags >> bit) & 1 ? EmitBackReference(out) : EmitLiteral(out);
            if (!more) {
                Size = std::min(Size, out);
                return;
            }
        }
    }
    // This is reached when Position gets to the end of Input's buffer; Size then tells how many
    // bytes were produced.
    Size = std::min(Size, out);
}
