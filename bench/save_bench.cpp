// SPDX-License-Identifier: GPL-2.0-or-later
// Time of a Save Animations of a small change (one header and one frame of
// four tiles, written in place) on a 32 MiB ROM: as before, within the
// command's transaction (the journal), with the two editor snapshots of the
// undo history, and as the first change of a session, which copies the ROM
// into the backups folder first.
#include "AnimFixtures.h"
#include "BenchTiming.h"
#include "ConfigFixtures.h"
#include "anim/AnimSaving.h"
#include "anim/EditorSnapshot.h"
#include "anim/TilesetLoading.h"
#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "rom/Messages.h"
#include "rom/Rom.h"
#include "rom/RomBackup.h"

#include <QDir>
#include <QSettings>
#include <cstdio>
#include <memory>

namespace {

constexpr qint32 RomSize = 32 << 20;
constexpr qint32 TableAt = 0x2000;
constexpr int Runs = 20;

class NoSpace : public IFreeOffsetAsker {
public:
    qint32 AskFreeOffset(qint32, const QString&) override { return -1; }
};

RomBuilder BenchRom()
{
    RomBuilder image(RomSize);
    image.GameCode("BPRE");
    AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen);
    QList<FixtureAnim> anims;
    for (int a = 0; a < 4; ++a) {
        QList<qint32> frames;
        for (int s = 0; s < 4; ++s)
            frames << f.Frame(PatternBytes(4 * 32, a * 4 + s));
        anims << FixtureAnim { .framesTable = f.FramePointerTable(frames), .steps = 3, .tileAmount = 4 };
    }
    f.TilesetHeader(TableAt,
        { .tiles = f.Tiles(PatternBytes(0x1000, 99), false),
            .palettes = f.PaletteBlock(),
            .blocks = 0x1000,
            .anim = f.AnimTable(anims) });
    return image;
}

struct TBench {
    TestProgramDir dir;
    QString path;
    TRom rom;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    NoSpace asker;
    int change = 0;

    TBench()
    {
        path = dir.OpenRom(rom, BenchRom());
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        config->FirstTilesetHeader = TableAt;
        Load();
    }
    void Load()
    {
        state->Tileset.Number = -1;
        LoadTileset(*config, 0, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        LoadAnimData(rom, *state);
    }
    void Reopen()
    {
        rom.CloseFile();
        rom.FileName = path;
        rom.OpenFile();
    }
    // A new slot for animation 1 and new pixels in its first frame, as Apply and Save Tile leave them.
    void Edit()
    {
        ++change;
        state->Headers[1].Slot = quint8(change & 1);
        state->Anims[1].HeaderChanged = true;
        (*state->Anims[1].Frames[0])[0] = char(change);
        state->Anims[1].ImagesChanged = true;
    }
    void Save()
    {
        if (TAnimSaving(rom, *config, asker).SaveAnimations(*state) != TSaveResult::Saved)
            std::abort();
    }
};

} // namespace

int main()
{
    SetMessageSink([](MessageKind, const QString&) {});
    TBench b;

    const double plain = BestSeconds(Runs, [&] {
        b.Edit();
        b.Save();
    });
    const double journal = BestSeconds(Runs, [&] {
        b.Edit();
        TRomTransaction transaction(b.rom);
        b.Save();
        transaction.Commit();
    });
    const double snapshots = BestSeconds(Runs, [&] {
        b.Edit();
        const auto before = TakeSnapshot(*b.state, {});
        TRomTransaction transaction(b.rom);
        b.Save();
        transaction.Commit();
        const auto after = TakeSnapshot(*b.state, {});
    });

    // The first write of a session copies the ROM first; each run is a new session.
    QSettings settings(b.dir.Dir() + QStringLiteral("user.conf"), QSettings::IniFormat);
    double first = 1e9;
    for (int i = 0; i < Runs / 4; ++i) {
        b.Reopen();
        TRomBackup backup(settings, [](const QString&) { return false; });
        b.rom.BeforeFirstWrite = [&backup](TRom& r) { backup.BeforeFirstWrite(r.FileName); };
        first = std::min(first, BestSeconds(1, [&] {
            b.Edit();
            const auto before = TakeSnapshot(*b.state, {});
            TRomTransaction transaction(b.rom);
            b.Save();
            transaction.Commit();
            const auto after = TakeSnapshot(*b.state, {});
        }));
        b.rom.BeforeFirstWrite = nullptr;
        QDir(TRomBackup::FolderOf(b.path)).removeRecursively();
    }

    std::printf(
        "Save Animations of one header and one frame on a %d MiB ROM (best of %d):\n", RomSize >> 20, Runs);
    std::printf("  without journal or backup:                %8.3f ms\n", plain * 1e3);
    std::printf("  with the journal (one transaction):       %8.3f ms\n", journal * 1e3);
    std::printf("  journal and the two undo snapshots:       %8.3f ms\n", snapshots * 1e3);
    std::printf("  first save of a session, with the backup: %8.3f ms\n", first * 1e3);
    return 0;
}
