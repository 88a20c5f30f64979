// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "LanguageText.h"

#include <QtGlobal>
#include <vector>

// Work object of one LZ77 decompression (the GBA BIOS format: type byte,
// 24-bit size, then flag bytes each followed by eight blocks).
class TCompDaten {
public:
    static constexpr qint32 BufferSize = 0x20001;
    static constexpr qint32 MaxSize = 0x20000;
    static constexpr qint32 BrokenSize = 0xFFFFFF;

    std::vector<quint8> Input = std::vector<quint8>(BufferSize); // the stream, header included
    std::vector<quint8> Output = std::vector<quint8>(BufferSize);
    qint32 Size = 0; // bytes of Output that hold the result
    qint32 Position = 0; // next byte of Input to read

    // Expands Input into Output. The type byte is not examined; a size above
    // 0x20000 is cut to it. The size 0xFFFFFF shows the language file's
    // message "101" and gives an empty result. A stream that runs out of
    // Input before its size stops there, and Size tells how far it came; a
    // back-reference to before the first output byte copies zeros.
    void Decompress(const TLanguageText& text);

private:
    bool InputLeft(qint32 count) const { return Position + count <= BufferSize; }
    bool EmitLiteral(qint32& out);
    bool EmitBackReference(qint32& out);
};
