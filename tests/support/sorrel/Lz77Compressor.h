// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>

// Writes LZ77 streams in the GBA BIOS format for tests: a type byte, the
// 24-bit size, then a flag byte before every eight blocks (bit 7 first,
// 1 = back-reference). Hand-written streams for edge cases:
//   Lz77Stream s(0x30);
//   s.Literal(0xAB).BackReference(1, 18);
//   QByteArray bytes = s.Bytes();
class Lz77Stream {
public:
    explicit Lz77Stream(quint32 size, quint8 type = 0x10);

    Lz77Stream& Literal(quint8 value);
    Lz77Stream& Literals(const QByteArray& values);
    // distance 1..4096, length 3..18
    Lz77Stream& BackReference(int distance, int length);

    // The stream so far; an unfinished group is closed with its unused flag bits 0.
    QByteArray Bytes() const;

private:
    QByteArray done;
    QList<QByteArray> group;
    quint8 flags = 0;
    void Add(const QByteArray& block, bool backReference);
};

// A greedy compressor: the whole of data as one stream.
QByteArray Lz77Compress(const QByteArray& data, quint8 type = 0x10);
