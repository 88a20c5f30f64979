// SPDX-License-Identifier: GPL-2.0-or-later
#include "Lz77Compressor.h"

#include <QHash>
#include <stdexcept>

Lz77Stream::Lz77Stream(quint32 size, quint8 type)
{
    // The header is the type byte, then the uncompressed size as 24 bits, low byte first; larger
    // sizes lose their top bits.
    done.append(char(type));
    done.append(char(size & 0xFF));
    done.append(char((size >> 8) & 0xFF));
    done.append(char((size >> 16) & 0xFF));
}

void Lz77Stream::Add(const QByteArray& block, bool backReference)
{
    // group.size() is this block's index within its group of 8, so the flag must be set before the
    // append; block k uses bit 0x80 >> k.
    if (backReference)
        flags |= quint8(0x80 >> group.size());
    group.append(block);
    // A full group of 8 is flushed as one flag byte followed by its blocks.
    if (group.size() == 8) {
        done.append(char(flags));
        for (const QByteArray& b : group)
            done.append(b);
        group.clear();
        flags = 0;
    }
}

Lz77Stream& Lz77Stream::Literal(quint8 value)
{
    Add(QByteArray(1, char(value)), false);
    return *this;
}

Lz77Stream& Lz77Stream::Literals(const QByteArray& values)
{
    for (char v : values)
        Literal(quint8(v));
    return *this;
}

Lz77Stream& Lz77Stream::BackReference(int distance, int length)
{
    if (distance < 1 || distance > 4096 || length < 3 || length > 18)
        throw std::invalid_argument("LZ77 back-reference out of range");
    // Distance-1 fills 12 bits and length-3 fills 4; e.g. distance 5, length 10 gives bytes 0x70
    // 0x04.
    const int d = distance - 1;
    QByteArray block;
    block.append(char(((length - 3) << 4) | (d >> 8)));
    block.append(char(d & 0xFF));
    Add(block, true);
    return *this;
}

QByteArray Lz77Stream::Bytes() const
{
    QByteArray out = done;
    // An unfinished group is written with its flags on a copy, so Add can still continue the
    // stream after Bytes.
    if (!group.isEmpty()) {
        out.append(char(flags));
        for (const QByteArray& b : group)
            out.append(b);
    }
    return out;
}

QByteArray Lz77Compress(const QByteArray& data, quint8 type)
{
    Lz77Stream stream(quint32(data.size()), type);
    const auto* bytes = reinterpret_cast<const quint8*>(data.constData());
    const int n = int(data.size());
    // Earlier positions by their first three bytes, newest last.
    QHash<quint32, QList<int>> starts;
    auto key
        = [&](int pos) { return quint32(bytes[pos]) << 16 | quint32(bytes[pos + 1]) << 8 | bytes[pos + 2]; };
    auto remember = [&](int from, int to) {
        // Only positions with three bytes after them are indexed, so the last two positions never
        // start a match.
        for (int p = from; p < to && p + 2 < n; ++p)
            starts[key(p)].append(p);
    };
    int pos = 0;
    while (pos < n) {
        int bestLength = 0, bestDistance = 0;
        if (pos + 2 < n) {
            const QList<int>& candidates = starts.value(key(pos));
            // Candidates are stored in ascending order, so the reverse walk tries the nearest
            // first and stops at the first one beyond 4096 bytes back.
            for (auto it = candidates.crbegin(); it != candidates.crend() && pos - *it <= 4096; ++it) {
                int length = 0;
                // A match may run on into the bytes being encoded; in "aaaa…", position 1 matches
                // position 0 at distance 1 for up to 18 bytes.
                while (length < 18 && pos + length < n && bytes[pos + length] == bytes[*it + length])
                    ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = pos - *it;
                    if (length == 18)
                        break;
                }
            }
        }
        // Matches shorter than 3 become a single literal.
        const int step = bestLength >= 3 ? bestLength : 1;
        if (bestLength >= 3)
            stream.BackReference(bestDistance, bestLength);
        else
            stream.Literal(bytes[pos]);
        // Every covered position, including those inside a match, is indexed only after the
        // search, so a position is never its own candidate.
        remember(pos, pos + step);
        pos += step;
    }
    return stream.Bytes();
}
