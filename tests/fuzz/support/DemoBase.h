// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <cstddef>
#include <cstdint>

class TConfiguration;
struct TSettingsTexts;

// The demo ROM (a 16 MiB FireRed-shaped game made of the demo's own code and
// drawings) as the base of the ROM targets: made once per process, with the
// configuration the shipped settings file resolves for it.
namespace DemoBase {

const QByteArray& Image();
// The demo after Insert Routine (part 2 and the header tables at SuchBeginn).
const QByteArray& InstalledImage();

// The shipped settings and language files, read once.
const TSettingsTexts& ShippedTexts();

// Copies what LoadConfiguration found on the demo into config, without
// searching the 16 MiB again.
void ApplyConfiguration(TConfiguration& config);

// A stretch of the image that patches may change.
struct Region {
    qint32 Start;
    qint32 Size;
};

// What the fuzzer changes, read from the input: records of a region number,
// a 16-bit offset into it and up to 255 bytes. Region numbers >= 0xF0 set a
// configuration word instead (SetWords, value little-endian).
struct Patches {
    QList<QPair<qint32, QByteArray>> Writes; // image offset, bytes
    QList<QPair<int, qint32>> Words; // record kind - 0xF0, value
};
Patches ReadPatches(const uint8_t* data, size_t size, const QList<Region>& regions);

// The base image with the patches applied, in one buffer per base kept for
// the whole process and put back when this is destroyed: a fresh 16 MiB copy
// per input would cost more than the command under test. Destroy it after
// every TRom opened on Bytes().
class PatchedImage {
public:
    PatchedImage(const QByteArray& base, const Patches& patches);
    ~PatchedImage();
    PatchedImage(const PatchedImage&) = delete;
    PatchedImage& operator=(const PatchedImage&) = delete;

    const QByteArray& Bytes() const { return buffer; }

private:
    QByteArray& buffer;
    QList<QPair<qint32, QByteArray>> saved; // offset, bytes before the patch
};

} // namespace DemoBase
