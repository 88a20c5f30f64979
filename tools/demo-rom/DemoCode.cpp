// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoCode.h"

#include "DemoLayout.h"

namespace {
// Generated at build time from asm/*.S (see CMakeLists.txt).
const unsigned char AnimCore[] = {
#include "AnimCore.inc"
};
// Like AnimCore, each array gets its bytes and its size from its generated .inc file, and sizeof
// later reads that size.
const unsigned char TilesetRoutines[] = {
#include "TilesetRoutines.inc"
};
const unsigned char CallVia[] = {
#include "CallVia.inc"
};
const unsigned char UModSi3[] = {
#include "UModSi3.inc"
};
const unsigned char UDivSi3[] = {
#include "UDivSi3.inc"
};
const unsigned char MapHeader[] = {
#include "MapHeader.inc"
};

// The view does not copy; it stays valid because the arrays have static storage.
QByteArrayView View(const unsigned char* bytes, qsizetype size)
{
    return QByteArrayView(reinterpret_cast<const char*>(bytes), size);
}
} // namespace

// Each Address comes from DemoLayout.h, and WriteCode in DemoRom.cpp writes the blobs' bytes there
// in this order.
QList<TDemoCodeBlob> DemoCodeBlobs()
{
    return {
        { "tileset animation core", DEMO_ANIM_CORE, View(AnimCore, sizeof AnimCore) },
        { "tileset routines", DEMO_TILESET_ROUTINES, View(TilesetRoutines, sizeof TilesetRoutines) },
        { "call via register", DEMO_CALL_VIA_R0, View(CallVia, sizeof CallVia) },
        { "unsigned modulo", DEMO_UMODSI3, View(UModSi3, sizeof UModSi3) },
        { "unsigned division", DEMO_UDIVSI3, View(UDivSi3, sizeof UDivSi3) },
        { "map header lookup", DEMO_GET_MAP_HEADER, View(MapHeader, sizeof MapHeader) },
    };
}
