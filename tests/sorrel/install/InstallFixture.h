// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimFixtures.h"
#include "ConfigFixtures.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "anim/AnimModel.h"
#include "anim/RoutineInstall.h"
#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "rom/Rom.h"

#include <QList>
#include <QtEndian>
#include <QPair>
#include <gtest/gtest.h>
#include <memory>

// Answers the free-space question from a queue (-1 when it is empty).
class ScriptedAsker : public IFreeOffsetAsker {
public:
    QList<qint32> Answers;
    QList<QPair<qint32, QString>> Asked;
    qint32 AskFreeOffset(qint32 size, const QString& caption) override;
};

// Where the test game keeps what Insert Routine touches. The entries of the
// settings file resolve to EntryPositions (animate_tiles = 0x4300, ...).
namespace InstallLayout {
constexpr qint32 RomSize = 0x10000;
constexpr qint32 FreeSpace = 0xA000; // 0xFF up to FrameData
constexpr qint32 FrameData = 0xC000; // frame tables and frames of the fixtures
constexpr qint32 Graphics = 0x7000; // what the tiles, palettes and blocks pointers lead to
constexpr quint32 Counter1 = 0x03001000; // the game's timers, named by its literal words
constexpr quint32 Counter2 = 0x03001002;
constexpr quint32 MapHeaderRam = 0x02000100; // the word at MapHeaderRAM
constexpr quint8 Free = 0xFF;
} // namespace InstallLayout

// A test game of one game type with its own animate_tiles routine (the
// game's signature at +16, its timer literals at +0x58 to +0x67), the
// routines part 1 and part 2 call (each just returns), the two start-up calls
// and a tileset table whose AnimPtr fields hold the game's start-up routines.
class InstallFixture : public ::testing::Test {
protected:
    // code: "BPRE", "BPEE" or "AXVE".
    void Build(const QByteArray& code, qint32 tilesetCount);
    // Writes the image, the settings (AnzTilesets = tilesetCount - 1) and
    // loads the configuration as Load Rom does.
    void Open();

    // The AnimPtr field of tileset n as the game type places it.
    qint32 AnimPtrAt(qint32 n) const;
    // The ROM file as it is now.
    QByteArray FileBytes() const;

    bool InsertRoutine(const TAnimHeaderArray& headers, const QList<qint32>& counts);
    TInsertRoutineResult InsertRoutineCommand();

    QByteArray code;
    TRomType romType = TRomType::FireRedLeafGreen;
    qint32 tilesetCount = 0;
    EntryPositions entries;
    MapChainLayout chain;
    RomBuilder image { InstallLayout::RomSize };
    std::unique_ptr<AnimFixtureBuilder> data;

    TestProgramDir dir;
    QString path;
    TRom rom;
    MessageRecorder messages;
    ScriptedAsker asker;
    std::unique_ptr<TConfiguration> config;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
};

// The game's own routine at animate_tiles up to its literal words.
QByteArray OwnRoutineBytes();
// A header as a test writes it.
TAnimHeader Anim(qint32 framesTable, quint8 speed, quint8 mask, quint8 slot, quint16 startTile, quint16 steps,
    quint16 tileAmount, quint8 flags = 0, quint8 specialStep = 0);
// The same AnimAmount in each header of a tileset.
TAnimHeaderArray Table(TAnimHeaderArray headers);
// The little-endian word of a ROM image at a position.
inline quint32 WordAt(const QByteArray& bytes, qint32 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
