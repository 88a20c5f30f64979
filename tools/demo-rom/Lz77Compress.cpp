// SPDX-License-Identifier: GPL-2.0-or-later
#include "Lz77Compress.h"

#include <algorithm>

namespace {
// Compresses greedily: LongestMatch tries every allowed distance, and each position becomes a
// two-byte reference when its match reaches MinMatch, or else a literal, with eight items per flag
// byte.
constexpr int MinMatch = 3;
constexpr int MaxMatch = 18;
constexpr int MinDistance = 2;
constexpr int MaxDistance = 4096;

struct TMatch {
    int Length = 0;
    int Distance = 0;
};

TMatch LongestMatch(const QByteArray& data, int pos)
{
    TMatch best;
    const int maxLength = std::min(MaxMatch, int(data.size()) - pos);
    // The scan stops at pos, so a reference never reaches before the start of the data.
    for (int distance = MinDistance; distance <= std::min(MaxDistance, pos); ++distance) {
        int length = 0;
        while (length < maxLength && data[pos + length] == data[pos - distance + length])
            ++length;
        if (length > best.Length) {
            best = { length, distance };
            // A full-length match cannot be beaten, so the scan stops; on a tie the shorter
            // distance found first is kept.
            if (length == maxLength)
                break;
        }
    }
    return best;
}
} // namespace

QByteArray Lz77Compress(const QByteArray& data)
{
    QByteArray out;
    const quint32 size = quint32(data.size());
    out.append(char(0x10));
    out.append(char(size & 0xFF));
    out.append(char((size >> 8) & 0xFF));
    out.append(char((size >> 16) & 0xFF));

    int pos = 0;
    while (pos < data.size()) {
        const qsizetype flagAt = out.size();
        quint8 flags = 0;
        out.append(char(0));
        for (int bit = 0; bit < 8 && pos < data.size(); ++bit) {
            const TMatch match = LongestMatch(data, pos);
            if (match.Length >= MinMatch) {
                flags |= quint8(0x80 >> bit);
                // Packs length minus 3 into the high nibble and distance minus 1 into 12 bits:
                // length 5 at distance 300 gives d = 299 = 0x12B, so the bytes are 0x21 0x2B.
                const int d = match.Distance - 1;
                out.append(char(((match.Length - MinMatch) << 4) | (d >> 8)));
                out.append(char(d & 0xFF));
                pos += match.Length;
            } else {
                out.append(data[pos]);
                ++pos;
            }
        }
        // The flag byte is reserved first and filled once its block is done, and the last block
        // may hold fewer than eight items.
        out[flagAt] = char(flags);
    }
    while (out.size() % 4 != 0)
        out.append(char(0));
    return out;
}
