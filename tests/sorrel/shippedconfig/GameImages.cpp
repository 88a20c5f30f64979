// SPDX-License-Identifier: GPL-2.0-or-later
#include "GameImages.h"

#include "ConfigFixtures.h"
#include "RomBuilder.h"

#include <QRandomGenerator>
#include <cstring>

namespace {
// Turns hex digit pairs, spaces allowed between them, into bytes: "AB CD" gives the two bytes 0xAB
// and 0xCD.
QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The first 22 bytes of E in the unchanged game (its first 16 are the anchor
// the settings search for; the six after it tell that nothing is installed).
const char* const UpdateTilesetAnimationsStart = "10B5FFF78BFF144A1088013010801349 0004000C0988";
// Written in full at v.Umodsi3, and its first five bytes again 0x100 bytes before it.
const char* const UmodsiStart = "002958D00123884200D2F74610B401242407A14204D2814202D209011B01F8E7";
// Twenty bytes written at GetMapHeaderByGroupAndId; the pointer to the map groups goes right after
// them, at +0x14, which is where ShippedSettingsTest expects the MapBankHeader entry to resolve.
const char* const GetMapHeaderCode = "00040904034A800B80180068890B091808687047";

// _InitPrimary/_InitSecondaryTilesetAnimation: size 0x3C, literal pool at +0x2C.
void PutInitCallbackRoutine(
    RomBuilder& image, const TGameVersion& v, qint32 at, bool secondary, const QByteArray& call)
{
    image.Bytes(at, Hex("00B5")); // push {lr}
    image.Bytes(at + 0x16, Hex(secondary ? "4069" : "0069")); // ldr r0,[r0,#0x14 / #0x10]: the tileset
    image.Bytes(at + 0x1C, Hex(v.FireRedLayout ? "0069" : "4069")); // ldr r0,[r0,#callback]
    image.Bytes(at + 0x22, call); // bl _call_via_r0
    image.Bytes(at + 0x26, Hex("01BC0047")); // pop {r0}; bx r0
    // The secondary routine uses the counter four bytes further on; the first two literals are a
    // counter and the halfword after it.
    const quint32 counter = v.AnimCounterRam + (secondary ? 4 : 0);
    image.Word(at + 0x2C, counter);
    image.Word(at + 0x30, counter + 2);
    // Primary takes AnimCounterRam + 0x0A and secondary + 0x0E, the same values as the fifth and
    // sixth literal words written after the start in BuildGameImage.
    image.Word(at + 0x34, v.AnimCounterRam + (secondary ? 0x0E : 0x0A));
    // The MapHeaderRAM entry resolves to InitPrimaryTilesetAnimation + 0x38 in both loads, and the
    // test reads this word back as v.MapHeaderRam.
    image.Word(at + 0x38, v.MapHeaderRam);
}
} // namespace

// Addresses from the games' symbol files (see the project's notes on the game layouts).
const TGameVersion GameVersions[9] = {
    { "Ruby rev0", "AXVE", 0, 0x072EDC, 0x072E24, 0x072F4C, 0x072F88, 0x1E082C, 0x1E0F08, 0x053310, 0x308588,
        0x286CF4, 58, 0x0202E828, 0x030006C2, Hex("6DF15DFC"), Hex("6DF13FFC"), false },
    { "Ruby rev1", "AXVE", 1, 0x072EFC, 0x072E44, 0x072F6C, 0x072FA8, 0x1E0844, 0x1E0F20, 0x053330, 0x3085A0,
        0x286D0C, 58, 0x0202E828, 0x030006C2, Hex("6DF159FC"), Hex("6DF13BFC"), false },
    { "Sapphire rev0", "AXPE", 0, 0x072EE0, 0x072E28, 0x072F50, 0x072F8C, 0x1E07BC, 0x1E0E98, 0x053310,
        0x308518, 0x286C84, 58, 0x0202E828, 0x030006C2, Hex("6DF123FC"), Hex("6DF105FC"), false },
    { "Sapphire rev1", "AXPE", 1, 0x072F00, 0x072E48, 0x072F70, 0x072FAC, 0x1E07D4, 0x1E0EB0, 0x053330,
        0x308530, 0x286C9C, 58, 0x0202E828, 0x030006C2, Hex("6DF11FFC"), Hex("6DF101FC"), false },
    { "FireRed rev0", "BPRE", 0, 0x06FFBC, 0x06FF04, 0x07002C, 0x070068, 0x1E3BA8, 0x1E4684, 0x055238,
        0x3526A8, 0x2D4A94, 68, 0x02036DFC, 0x03000FAE, Hex("73F1ABFD"), Hex("73F18DFD"), true },
    { "FireRed rev1", "BPRE", 1, 0x06FFD0, 0x06FF18, 0x070040, 0x07007C, 0x1E3C18, 0x1E46F4, 0x05524C,
        0x352718, 0x2D4B04, 68, 0x02036DFC, 0x03000FAE, Hex("73F1D9FD"), Hex("73F1BBFD"), true },
    { "LeafGreen rev0", "BPGE", 0, 0x06FFBC, 0x06FF04, 0x07002C, 0x070068, 0x1E3B84, 0x1E4660, 0x055238,
        0x352688, 0x2D4A74, 68, 0x02036DFC, 0x03000FAE, Hex("73F199FD"), Hex("73F17BFD"), true },
    { "LeafGreen rev1", "BPGE", 1, 0x06FFD0, 0x06FF18, 0x070040, 0x07007C, 0x1E3BF4, 0x1E46D0, 0x05524C,
        0x3526F8, 0x2D4AE4, 68, 0x02036DFC, 0x03000FAE, Hex("73F1C7FD"), Hex("73F1A9FD"), true },
    { "Emerald", "BPEE", 0, 0x0A0A38, 0x0A0980, 0x0A0AA8, 0x0A0AE4, 0x2E70D0, 0x2E7BE0, 0x084A90, 0x486578,
        0x3DF704, 75, 0x02037318, 0x03000F36, Hex("46F201FB"), Hex("46F2E3FA"), false },
};

RomBuilder BuildGameImage(const TGameVersion& v)
{
    constexpr qint32 Size = 0x500000;
    // Seeded only by the revision, so each build of one version gives the same bytes, and versions
    // of equal revision share their noise.
    QRandomGenerator noise(0x5EED + v.Revision);
    QByteArray bytes(Size, '\0');
    // Size is a multiple of four, so each generated 32-bit value fills exactly one word.
    for (qint32 i = 0; i < Size; i += 4) {
        const quint32 w = noise.generate();
        memcpy(bytes.data() + i, &w, 4);
    }
    RomBuilder image(0);
    image.Bytes(0, bytes);
    image.GameCode(v.Code, "POKEMON TEST", v.Revision);

    // E and the two start-up routines that follow it.
    image.Bytes(v.UpdateTilesetAnimations, Hex(UpdateTilesetAnimationsStart));
    // Six literal words at +0x58: for i = 0..3 the counter plus 0, 2, 4, 6; for i = 4 and 5 plus
    // 0x0A and 0x0E.
    for (int i = 0; i < 6; ++i)
        image.Word(v.UpdateTilesetAnimations + 0x58 + 4 * i,
            v.AnimCounterRam + (i < 4 ? 2 * i : 0x0A + 4 * (i - 4)));
    PutInitCallbackRoutine(image, v, v.InitPrimaryTilesetAnimation, false, v.PrimaryCallbackCall);
    PutInitCallbackRoutine(image, v, v.InitSecondaryTilesetAnimation, true, v.SecondaryCallbackCall);
    // The target that the bl at +0x22 of both init routines must reach, as
    // TheCallbackCallsAreTheGamesCalls decodes.
    image.Bytes(v.CallViaR0, Hex("0047C046")); // bx r0; nop

    // The division routine shares its first five bytes with the remainder routine.
    image.Bytes(v.Umodsi3 - 0x100, Hex(UmodsiStart).left(5) + Hex("2301D0"));
    // Written after the block 0x100 bytes earlier so that the five shared bytes appear at both
    // places.
    image.Bytes(v.Umodsi3, Hex(UmodsiStart));

    image.Bytes(v.GetMapHeaderByGroupAndId, Hex(GetMapHeaderCode));
    image.Pointer(v.GetMapHeaderByGroupAndId + 0x14, v.MapGroups);

    // The bank table, bank 0's map list, the map header and the layout follow MapGroups at
    // 0x100-byte steps.
    MapChainLayout chain;
    chain.mapBankTable = v.MapGroups;
    chain.bank0Maps = v.MapGroups + 0x100;
    chain.mapHeader = v.MapGroups + 0x200;
    chain.layout = v.MapGroups + 0x300;
    chain.tilesetTable = v.TilesetTable;
    chain.tilesetCount = v.TilesetCount;
    chain.primaryTileset = MapPrimaryTileset(v);
    chain.tileData = v.TilesetTable + 0x10000;
    // Zeroes the 24 bytes before the table, so that nothing read just before the first header can
    // pass for one.
    image.Fill(v.TilesetTable - 24, 24, '\0'); // what precedes the table is no tileset header
    BuildMapChain(image, chain);
    return image;
}

// Its first 16 bytes equal the first 16 of UpdateTilesetAnimationsStart, so the anchor is still
// found after it is written; the bytes at 16..21 differ, which
// ResolveEveryEntryBeforeAndAfterTheRoutineIsInstalled checks.
QByteArray RoutinePart1()
{
    return Hex("10 B5 FF F7 8B FF 14 4A 10 88 01 30 10 80 13 49"
               "00 00 01 21 09 02 88 42 01 D3 00 20 10 80 10 4C"
               "20 88 01 30 20 80 0F 49 00 00 01 21 09 02 88 42"
               "01 D3 00 20 20 80 03 4C 00 F0 03 F8 10 BC 01 BC"
               "00 47 20 47 00 00 A0 08 00 00 00 00 00 00 00 00"
               "00 00 00 00 00 00 00 00");
}
