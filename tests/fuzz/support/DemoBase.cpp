// SPDX-License-Identifier: GPL-2.0-or-later
#include "DemoBase.h"

#include "DemoRom.h"

#include "FuzzSupport.h"
#include "anim/AnimModel.h"
#include "anim/RoutineInstall.h"
#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "rom/Rom.h"

#include <QtEndian>
#include <algorithm>
#include <map>
#include <memory>

namespace DemoBase {

namespace {

// These are the values LoadConfiguration finds in the demo ROM. ApplyConfiguration copies them
// into each run's configuration, so no run has to load the configuration itself.
struct Resolved {
    qint32 AddAnimStack, Part1, Part2, AnimateTiles, ModR0R1, MapHeaderRam, MapBankTable, FirstTilesetHeader;
    quint8 SuchByte;
    qint32 SuchBeginn, AnzTilesets;
};

const Resolved& Configuration()
{
    // The values are computed once, on the unpatched demo ROM. Any message, or an animate_tiles of
    // zero, fails the setup, so every caller gets values from a ROM that resolved.
    static const Resolved resolved = [] {
        FuzzMessages messages;
        TRom rom;
        OpenImage(rom, Image());
        TConfiguration config(rom, ShippedTexts());
        config.LoadConfiguration();
        if (!messages.Messages.isEmpty() || config.animate_tiles == 0)
            FuzzFailure(
                __FILE__, __LINE__, "LoadConfiguration", QStringLiteral("the demo ROM does not resolve"));
        return Resolved { config.AddAnimStack, config.AnimationsRoutine_Tileset_Part1,
            config.AnimationsRoutine_Tileset_Part2, config.animate_tiles, config.MOD_R0_R1,
            config.MapHeaderRAM, config.MapBankTable, config.FirstTilesetHeader, config.SuchByte,
            config.SuchBeginn, config.AnzTilesets };
    }();
    return resolved;
}

// Every free-space question gets the same offset as its answer.
class FixedAsker : public IFreeOffsetAsker {
public:
    explicit FixedAsker(qint32 offset)
        : offset(offset)
    {
    }
    qint32 AskFreeOffset(qint32, const QString&) override { return offset; }

private:
    qint32 offset;
};

} // namespace

const QByteArray& Image()
{
    // The demo ROM is built once, and every caller shares it through a const reference.
    static const QByteArray image = MakeDemoRom();
    return image;
}

const TSettingsTexts& ShippedTexts()
{
    static const TSettingsTexts texts {
        FuzzFiles::Read(QStringLiteral(FUZZ_PROGRAM_DIR "Ini/Sorrel.ini")),
        FuzzFiles::Read(QStringLiteral(FUZZ_PROGRAM_DIR "Ini/Sprachen/English.ini")),
    };
    // This check sits outside the one-time initialisation, so a missing settings file is reported
    // on every call.
    if (texts.Settings.isEmpty())
        FuzzFailure(__FILE__, __LINE__, "Sorrel.ini", QStringLiteral("the shipped settings file is missing"));
    return texts;
}

void ApplyConfiguration(TConfiguration& config)
{
    // Every field of Resolved is copied over what the configuration holds. The config therefore
    // needs no LoadConfiguration of its own, and runs on patched ROMs reuse the unpatched results.
    const Resolved& r = Configuration();
    config.AddAnimStack = r.AddAnimStack;
    config.AnimationsRoutine_Tileset_Part1 = r.Part1;
    config.AnimationsRoutine_Tileset_Part2 = r.Part2;
    config.animate_tiles = r.AnimateTiles;
    config.MOD_R0_R1 = r.ModR0R1;
    config.MapHeaderRAM = r.MapHeaderRam;
    config.MapBankTable = r.MapBankTable;
    config.FirstTilesetHeader = r.FirstTilesetHeader;
    config.SuchByte = r.SuchByte;
    config.SuchBeginn = r.SuchBeginn;
    config.AnzTilesets = r.AnzTilesets;
}

const QByteArray& InstalledImage()
{
    // The routine is installed once, at SuchBeginn, on a copy of the demo ROM. Any result other
    // than Installed fails the setup.
    static const QByteArray image = [] {
        FuzzMessages messages;
        TRom rom;
        OpenImage(rom, Image());
        TConfiguration config(rom, ShippedTexts());
        ApplyConfiguration(config);
        FixedAsker asker(config.SuchBeginn);
        auto state = std::make_unique<TTilesetAnimData>();
        if (TRoutineInstallation(rom, config, asker).InsertRoutineCommand(*state)
            != TInsertRoutineResult::Installed)
            FuzzFailure(
                __FILE__, __LINE__, "InsertRoutineCommand", QStringLiteral("the demo ROM does not install"));
        const QByteArrayView bytes = RomBytes(rom);
        // The bytes are copied out because the ROM they view is destroyed when the lambda returns.
        return QByteArray(bytes.data(), bytes.size());
    }();
    return image;
}

Patches ReadPatches(const uint8_t* data, size_t size, const QList<Region>& regions)
{
    Patches patches;
    size_t i = 0;
    while (i + 4 <= size) {
        const quint8 kind = data[i];
        // A kind byte of 0xF0 or more starts a five-byte word record. It holds the index kind-0xF0
        // and a little-endian 32-bit value, and a cut record ends the parse.
        if (kind >= 0xF0) {
            if (i + 5 > size)
                break;
            patches.Words.append({ kind - 0xF0, qint32(qFromLittleEndian<quint32>(data + i + 1)) });
            i += 5;
            continue;
        }
        // Otherwise the record picks a region by kind. For a region of 0x100 bytes, offset bytes
        // 0x34 0x12 give 0x1234 % 0x100 = 0x34, and a length byte of 0xFF is capped at 0xCC.
        const Region& region = regions[kind % regions.size()];
        const qint32 offset = qFromLittleEndian<quint16>(data + i + 1) % region.Size;
        const size_t length = std::min<size_t>({ data[i + 3], size - i - 4, size_t(region.Size - offset) });
        patches.Writes.append({ region.Start + offset, FuzzBytes(data + i + 4, length) });
        i += 4 + length;
    }
    return patches;
}

namespace {
// Each base, keyed by its address, has one mutable copy that lasts the whole program. The detach
// makes the copy own its data, so writes never reach the base.
QByteArray& BufferOf(const QByteArray& base)
{
    static std::map<const void*, QByteArray> buffers;
    QByteArray& buffer = buffers[&base];
    if (buffer.isEmpty()) {
        buffer = base;
        buffer.detach();
    }
    return buffer;
}
} // namespace

// Before each write, the bytes it covers are saved. std::copy checks no bounds, so every write
// must lie inside the buffer. Two live PatchedImage objects on the same base change one shared
// buffer.
PatchedImage::PatchedImage(const QByteArray& base, const Patches& patches)
    : buffer(BufferOf(base))
{
    for (const auto& [offset, bytes] : patches.Writes) {
        saved.append({ offset, buffer.mid(offset, bytes.size()) });
        std::copy(bytes.begin(), bytes.end(), buffer.begin() + offset);
    }
}

PatchedImage::~PatchedImage()
{
    // The saved bytes are put back in reverse order, so overlapping writes unwind to the original
    // bytes and the next run starts from the unchanged base.
    for (auto it = saved.crbegin(); it != saved.crend(); ++it)
        std::copy(it->second.begin(), it->second.end(), buffer.begin() + it->first);
}

} // namespace DemoBase
