// SPDX-License-Identifier: GPL-2.0-or-later
// Load Animations and Save Animations on the demo ROM after Insert Routine,
// with fuzzed patches (tileset table, header tables, frame tables, frames).
// The first byte chooses the tileset. Properties:
//  - loading ends or raises one of the program's errors, in bounded memory;
//  - what it loaded is what the ROM holds: the animation count of the first
//    header, each step's frame pointer from the frame table, and each frame's
//    bytes at its pointer;
//  - saving right after loading, with nothing changed, writes nothing and
//    asks for no space; the ROM is the same at the end.
#include "DemoBase.h"
#include "DemoLayout.h"
#include "FuzzSupport.h"

#include "anim/AnimModel.h"
#include "anim/AnimSaving.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QtEndian>
#include <memory>

namespace {

constexpr qint32 Rom(quint32 address)
{
    return qint32(address & 0x01FFFFFF);
}

class NoSpace : public IFreeOffsetAsker {
public:
    int Asked = 0;
    qint32 AskFreeOffset(qint32, const QString&) override
    {
        ++Asked;
        return -1;
    }
};

quint32 WordAt(const QByteArray& image, qint64 pos)
{
    if (pos < 0 || pos + 4 > image.size())
        return 0;
    return qFromLittleEndian<quint32>(image.constData() + pos);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    DemoBase::InstalledImage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QList<DemoBase::Region> regions {
        { Rom(DEMO_TILESET_TABLE), DEMO_TILESET_COUNT * 24 },
        { Rom(DEMO_FREE_SPACE), 0x600 }, // part 2 and the header tables
        { Rom(DEMO_ANIM_DATA), 0x100 },
        { Rom(DEMO_FRAME_IMAGES), 0x2000 },
    };
    const qint32 n = data[0] % (DEMO_TILESET_COUNT + 2);
    const DemoBase::Patches patches = DemoBase::ReadPatches(data + 1, size - 1, regions);
    const DemoBase::PatchedImage patched(DemoBase::InstalledImage(), patches);
    const QByteArray& image = patched.Bytes();

    FuzzMessages messages;
    TRom rom;
    OpenImage(rom, image);
    TConfiguration config(rom, DemoBase::ShippedTexts());
    DemoBase::ApplyConfiguration(config);
    auto state = std::make_unique<TTilesetAnimData>();
    try {
        LoadTileset(config, n, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        LoadAnimData(rom, *state);
    } catch (const EVarkoError&) {
        FUZZ_CHECK(SameBytes(RomBytes(rom), image), QStringLiteral("a refused load changed the ROM"));
        return 0;
    }

    const qint32 table = state->Tileset.AnimOffset;
    const int amount = table == 0 ? 0 : quint8(image[table + 15]);
    FUZZ_CHECK(state->Count == amount,
        QStringLiteral("%1 animations, the table says %2").arg(state->Count).arg(amount));
    FUZZ_CHECK(state->Anims.size() == state->Count && state->Headers.size() >= state->Count, QString());
    for (int i = 0; i < state->Count; ++i) {
        const TAnimHeader& h = state->Headers[i];
        const TAnimData& d = state->Anims[i];
        FUZZ_CHECK(d.FramePtrs.size() == h.StepCount() && d.Frames.size() == h.StepCount(),
            QStringLiteral("animation %1: %2 steps").arg(i).arg(d.Frames.size()));
        FUZZ_CHECK(d.FrameSize == h.TileAmount * 32, QString());
        const qint64 framesTable = h.FramesPtr & 0x07FFFFFF;
        for (int j = 0; j < d.Frames.size(); ++j) {
            const quint32 pointer = WordAt(image, framesTable + 4 * j);
            FUZZ_CHECK(
                d.FramePtrs[j] == pointer, QStringLiteral("animation %1 step %2: pointer").arg(i).arg(j));
            const qint64 at = pointer & 0x07FFFFFF;
            FUZZ_CHECK(d.Frames[j] && d.Frames[j]->size() >= d.FrameSize
                    && SameBytes(QByteArrayView(*d.Frames[j]).first(d.FrameSize),
                        QByteArrayView(image).sliced(at, d.FrameSize)),
                QStringLiteral("animation %1 step %2: frame bytes").arg(i).arg(j));
        }
    }

    NoSpace asker;
    TSaveResult result = TSaveResult::Refused;
    try {
        result = TAnimSaving(rom, config, asker).SaveAnimations(*state);
    } catch (const EVarkoError& e) {
        FUZZ_CHECK(false, QStringLiteral("saving nothing raised: ") + e.Message());
    }
    FUZZ_CHECK(result == TSaveResult::NothingToSave && asker.Asked == 0,
        QStringLiteral("saving right after loading: result %1, %2 questions")
            .arg(int(result))
            .arg(asker.Asked));
    FUZZ_CHECK(SameBytes(RomBytes(rom), image),
        QStringLiteral("loading and saving changed the ROM: ") + FirstDifference(RomBytes(rom), image));
    return 0;
}
