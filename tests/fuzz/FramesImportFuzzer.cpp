// SPDX-License-Identifier: GPL-2.0-or-later
// Import Frames from a file (an animated GIF, or a PNG strip or grid).
// Input: one byte choosing the file's kind and the animation's arrangement,
// then the file. Properties: the read raises nothing; a refusal has a reason
// and no frames; otherwise 1 to MaxImportedSteps frames of exactly the
// frame's size, and putting them into the animation gives it that many steps.
#include "FuzzSupport.h"

#include "anim/AnimFrames.h"
#include "anim/AnimModel.h"

#include <array>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static FuzzFiles files;
    const bool gif = (data[0] & 1) != 0;
    // Frames of 1, 4 (2 x 2) or 8 (8 x 1) tiles, at speed 0 to 7.
    static const int tileAmounts[] = { 1, 4, 8, 4 };
    const int tiles = tileAmounts[(data[0] >> 1) & 3];
    const QString name = files.Write(gif ? QStringLiteral("frames.gif") : QStringLiteral("frames.png"),
        FuzzBytes(data + 1, size - 1));

    TAnimHeader h;
    h.Speed = quint8((data[0] >> 3) & 7);
    h.SpeedMask = quint8((1 << h.Speed) - 1);
    h.TileAmount = quint16(tiles);
    h.Steps = 1;
    h.Set(AnimFlag::isModular, true);
    TAnimData d;
    const TAnimSize shape = AnimShape(h.TileAmount);
    d.Width = shape.Width;
    d.Height = shape.Height;
    d.FrameSize = tiles * 32;
    d.Frames = { std::make_shared<QByteArray>(d.FrameSize, '\x5A') };
    d.FramePtrs = { 0x08100000 };
    std::array<TRgb32, 16> colors {};
    for (int n = 0; n < 16; ++n)
        colors[size_t(n)] = TRgb32(n * 0x0F0D0B);

    FuzzMessages messages;
    const TFramesRead read = ReadAnimationFrames(name, h, d, colors);
    if (!read.Error.isEmpty()) {
        FUZZ_CHECK(read.Frames.isEmpty(), QStringLiteral("frames beside the refusal: ") + read.Error);
        return 0;
    }
    FUZZ_CHECK(!read.Frames.isEmpty() && read.Frames.size() <= MaxImportedSteps(h),
        QStringLiteral("%1 frames at speed %2").arg(read.Frames.size()).arg(h.Speed));
    for (const QByteArray& frame : read.Frames)
        FUZZ_CHECK(frame.size() == d.FrameSize, QStringLiteral("a frame of %1 bytes").arg(frame.size()));
    FUZZ_CHECK(read.ApproximatedPixels >= 0, QString());

    ApplyAnimationFrames(h, d, read.Frames);
    FUZZ_CHECK(h.StepCount() == read.Frames.size() && d.Frames.size() == read.Frames.size()
            && d.FramePtrs.size() == read.Frames.size(),
        QStringLiteral("%1 steps for %2 frames").arg(h.StepCount()).arg(read.Frames.size()));
    for (qsizetype j = 0; j < read.Frames.size(); ++j)
        FUZZ_CHECK(d.Frames[j] && *d.Frames[j] == read.Frames[j], QStringLiteral("step %1").arg(j));
    return 0;
}
