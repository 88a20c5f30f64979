// SPDX-License-Identifier: GPL-2.0-or-later
// LZ77 (GBA BIOS format). The first byte chooses the property:
//  even: the bytes after it are a stream; Decompress must stay within its
//        buffers and give what a plain reading of the format gives;
//  odd:  the bytes after it are data; compressing and decompressing them,
//        on their own and through TGFX::Unpack, gives them back.
#include "FuzzSupport.h"
#include "Lz77Compressor.h"

#include "gfx/Gfx.h"
#include "gfx/Lz77.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The format read the simplest way: the size (0xFFFFFF gives nothing, more
// than 0x20000 is cut), then flag bytes, bit 7 first; a back-reference copies
// byte by byte from distance + 1 back, zeros before the start; the stream
// ends at its size or where the input ends, a block cut off gives nothing.
std::vector<quint8> ReferenceDecompress(const quint8* input, qsizetype length)
{
    std::vector<quint8> out;
    if (length < 4)
        return out;
    qint64 size = input[1] | input[2] << 8 | input[3] << 16;
    if (size == TCompDaten::BrokenSize)
        return out;
    size = std::min<qint64>(size, TCompDaten::MaxSize);
    out.reserve(size);
    const auto full = [&] { return qint64(out.size()) >= size; };
    qsizetype pos = 4;
    while (!full() && pos < length) {
        const quint8 flags = input[pos++];
        for (int bit = 7; bit >= 0 && !full(); --bit) {
            if (!(flags >> bit & 1)) {
                if (pos >= length)
                    return out;
                out.push_back(input[pos++]);
                continue;
            }
            if (pos + 1 >= length)
                return out;
            const int count = (input[pos] >> 4) + 3;
            const qsizetype distance = ((input[pos] & 0x0F) << 8 | input[pos + 1]) + 1;
            pos += 2;
            for (int i = 0; i < count && !full(); ++i)
                out.push_back(qsizetype(out.size()) >= distance ? out[out.size() - distance] : 0);
        }
    }
    return out;
}

QByteArray Result(const TCompDaten& work)
{
    return QByteArray(reinterpret_cast<const char*>(work.Output.data()), work.Size);
}

void CheckDecompress(const QByteArray& stream)
{
    FuzzMessages messages;
    auto work = std::make_unique<TCompDaten>();
    // The stream fills the buffer from the start; the rest stays zero as in a new object.
    const qsizetype used = std::min<qsizetype>(stream.size(), TCompDaten::BufferSize);
    std::copy_n(stream.constData(), used, reinterpret_cast<char*>(work->Input.data()));
    work->Decompress(BuiltInText);
    FUZZ_CHECK(work->Size >= 0 && work->Size <= TCompDaten::MaxSize, QString::number(work->Size));
    FUZZ_CHECK(
        work->Position >= 0 && work->Position <= TCompDaten::BufferSize, QString::number(work->Position));
    const std::vector<quint8> expected = ReferenceDecompress(work->Input.data(), TCompDaten::BufferSize);
    FUZZ_CHECK(qsizetype(expected.size()) == work->Size
            && std::equal(expected.begin(), expected.end(), work->Output.begin()),
        QStringLiteral("size %1, reference size %2").arg(work->Size).arg(expected.size()));
    const bool broken = stream.size() >= 4 && stream.mid(1, 3) == QByteArray("\xFF\xFF\xFF", 3);
    FUZZ_CHECK(messages.Errors() == (broken ? 1 : 0), QStringLiteral("%1 errors").arg(messages.Errors()));
}

void CheckRoundTrip(const QByteArray& data)
{
    const QByteArray stream = Lz77Compress(data);
    if (stream.size() > TCompDaten::BufferSize)
        return;
    auto work = std::make_unique<TCompDaten>();
    std::copy(stream.begin(), stream.end(), reinterpret_cast<char*>(work->Input.data()));
    work->Decompress(BuiltInText);
    FUZZ_CHECK(Result(*work) == data, QStringLiteral("%1 bytes back of %2").arg(work->Size).arg(data.size()));

    // The tile buffer keeps what fits and zeroes the rest of its W x H image.
    if (stream.size() > TGFX::DataSize)
        return;
    auto gfx = std::make_unique<TGFX>();
    gfx->Data.fill(0xEE);
    std::copy(stream.begin(), stream.end(), reinterpret_cast<char*>(gfx->Data.data()));
    gfx->Compressed = true;
    gfx->Unpack(BuiltInText);
    const qsizetype kept = std::min<qsizetype>(data.size(), TGFX::DataSize);
    FUZZ_CHECK(std::equal(data.begin(), data.begin() + kept, reinterpret_cast<const char*>(gfx->Data.data())),
        QStringLiteral("Unpack changed the data"));
    const qsizetype image = qsizetype(gfx->WidthInTiles) * gfx->HeightInTiles * TGFX::TileBytes;
    FUZZ_CHECK(std::all_of(gfx->Data.begin() + kept, gfx->Data.begin() + std::max(kept, image),
                   [](quint8 b) { return b == 0; }),
        QStringLiteral("Unpack left bytes of the stream in the image"));
    FUZZ_CHECK(!gfx->Compressed, QString());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray rest = FuzzBytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        CheckDecompress(rest);
    else if (rest.size() <= TCompDaten::MaxSize)
        CheckRoundTrip(rest);
    return 0;
}
