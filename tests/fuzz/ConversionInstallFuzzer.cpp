// SPDX-License-Identifier: GPL-2.0-or-later
// The conversion of the game's animation routines and Insert Routine, on the
// demo ROM with fuzzed patches (its tileset table, its animation code, the
// demo's tileset routines and frame tables, the free space) and fuzzed
// configuration words, free-space answers and the answer to the question
// whether to place data over bytes that are not free. Properties:
//  - Insert Routine ends with one of its results or one of the program's
//    errors, in bounded time (libFuzzer's -timeout) and memory;
//  - any end but Installed leaves the ROM exactly as it was;
//  - Installed writes only part 1 at animate_tiles, part 2 and the header
//    block in the space the user chose, the two start-up calls and the
//    tilesets' AnimPtr fields, leaves the installed signature, and a second
//    Insert Routine refuses without writing.
#include "DemoBase.h"
#include "DemoLayout.h"
#include "FuzzSupport.h"

#include "anim/AnimModel.h"
#include "anim/RoutineBytes.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetHeader.h"
#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "rom/Errors.h"
#include "rom/Rom.h"

#include <QScopeGuard>
#include <memory>

namespace {

constexpr qint32 Rom(quint32 address)
{
    return qint32(address & 0x01FFFFFF);
}

// Free-space answers from the input, then the place the settings name, then cancel.
class Asker : public IFreeOffsetAsker {
public:
    QList<qint32> Answers;
    QList<QPair<qint32, qint32>> Asked; // size, answer
    qint32 AskFreeOffset(qint32 size, const QString&) override
    {
        const qint32 answer = Answers.isEmpty() ? -1 : Answers.takeFirst();
        Asked.append({ size, answer });
        return answer;
    }
};

struct Range {
    qint64 Start, End;
};

bool Inside(qint64 pos, const QList<Range>& ranges)
{
    for (const Range& r : ranges)
        if (pos >= r.Start && pos < r.End)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InitFuzzedQt(argc, argv);
    DemoBase::Image();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QList<DemoBase::Region> regions {
        { Rom(DEMO_TILESET_TABLE), DEMO_TILESET_COUNT * 24 },
        { Rom(DEMO_ANIM_CORE), Rom(DEMO_TILESET_ROUTINES) - Rom(DEMO_ANIM_CORE) },
        { Rom(DEMO_TILESET_ROUTINES), 0x400 },
        { Rom(DEMO_ANIM_DATA), 0x100 },
        { Rom(DEMO_FREE_SPACE), 0x800 },
    };
    const DemoBase::Patches patches = DemoBase::ReadPatches(data, size, regions);
    const DemoBase::PatchedImage patched(DemoBase::Image(), patches);
    const QByteArray& image = patched.Bytes();

    FuzzMessages messages;
    TRom rom;
    OpenImage(rom, image);
    TConfiguration config(rom, DemoBase::ShippedTexts());
    DemoBase::ApplyConfiguration(config);
    Asker asker;
    qint32* const fields[] = { &config.AddAnimStack, &config.AnimationsRoutine_Tileset_Part1,
        &config.AnimationsRoutine_Tileset_Part2, &config.animate_tiles, &config.MOD_R0_R1,
        &config.MapHeaderRAM, &config.FirstTilesetHeader, &config.AnzTilesets };
    bool confirm = false; // the answer to "place it over bytes that are not free?"
    for (const auto& [field, value] : patches.Words) {
        if (field < 8)
            *fields[field] = value;
        else if (field == 8)
            asker.Answers.append(value);
        else
            confirm = value & 1;
    }
    const QuestionSink previousQuestions
        = SetQuestionSink([confirm](const QString&, bool) { return confirm; });
    const auto restoreQuestions = qScopeGuard([&] { SetQuestionSink(previousQuestions); });
    asker.Answers.append(config.SuchBeginn);

    auto state = std::make_unique<TTilesetAnimData>();
    TInsertRoutineResult result = TInsertRoutineResult::Aborted;
    bool raised = false;
    try {
        result = TRoutineInstallation(rom, config, asker).InsertRoutineCommand(*state);
    } catch (const EVarkoError&) {
        raised = true;
    }
    if (raised || result != TInsertRoutineResult::Installed) {
        FUZZ_CHECK(SameBytes(RomBytes(rom), image),
            QStringLiteral("Insert Routine %1 and changed the ROM: %2")
                .arg(raised ? QStringLiteral("raised") : QStringLiteral("refused"),
                    FirstDifference(RomBytes(rom), image)));
        return 0;
    }

    // Where an installation may write.
    FUZZ_CHECK(!asker.Asked.isEmpty(), QStringLiteral("installed without asking for space"));
    const auto [space, part2] = asker.Asked.back();
    QList<Range> allowed {
        { config.animate_tiles, qint64(config.animate_tiles) + TableRoutine::Part1Size },
        { part2, qint64(part2) + space },
        { config.AnimationsRoutine_Tileset_Part1, qint64(config.AnimationsRoutine_Tileset_Part1) + 4 },
        { config.AnimationsRoutine_Tileset_Part2, qint64(config.AnimationsRoutine_Tileset_Part2) + 4 },
    };
    for (qint32 n = 0; n <= config.AnzTilesets && n < 0x10000; ++n) {
        const qint64 field
            = TilesetHeaderOffset(config.FirstTilesetHeader, rom.RomType, n) + AnimPtrPosition(rom.RomType);
        allowed.append({ field, field + 4 });
    }
    const QByteArrayView after = RomBytes(rom);
    FUZZ_CHECK(after.size() == image.size(), QStringLiteral("the ROM changed its size"));
    for (const qsizetype i : Differences(after, image))
        FUZZ_CHECK(Inside(i, allowed), QStringLiteral("Insert Routine wrote at %1").arg(i, 0, 16));
    FUZZ_CHECK(
        rom.ReadHexString(config.animate_tiles + TableRoutine::SignatureOffset, TableRoutine::SignatureLength)
            == QLatin1String(TableRoutine::InstalledRoutineSignature),
        QStringLiteral("no installed signature"));

    // The second command must stop at the signature, before any write.
    rom.BeforeEachWrite = [](qint32 pos, qint32 count) {
        FUZZ_CHECK(false,
            QStringLiteral("the refused second installation wrote %1 bytes at %2")
                .arg(count)
                .arg(pos, 0, 16));
    };
    asker.Answers = { config.SuchBeginn };
    auto again = std::make_unique<TTilesetAnimData>();
    FUZZ_CHECK(TRoutineInstallation(rom, config, asker).InsertRoutineCommand(*again)
            == TInsertRoutineResult::NotOwnRoutine,
        QStringLiteral("installed twice"));
    return 0;
}
