// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimatedTestGame.h"
#include "anim/AnimSaving.h"
#include "anim/TilesetLoading.h"

#include <QtEndian>

// The animated test game (FireRed: AnimPtr at byte 16 of a tileset header)
// with FreeSize bytes of 0xFF at FreeStart, loaded as Load Animations does.
class SavingTest : public ::testing::Test {
protected:
    static constexpr qint32 FreeSize = 0x4000;

    void SetUp() override
    {
        FreeStart = (game.image.Size() + 0xFF) & ~0xFF;
        game.image.Fill(FreeStart, FreeSize, char(0xFF));
        dir.WriteSettings(FireRedSettings());
        path = dir.OpenRom(rom, game.image);
        config = std::make_unique<TConfiguration>(rom, dir.Dir());
        config->LoadConfiguration();
        ASSERT_TRUE(messages.Messages.isEmpty());
    }

    void Load(int tileset)
    {
        LoadTileset(*config, tileset, state->Tileset, state->Palette);
        state->Count = ReadAnimHeaders(rom, state->Headers, state->Tileset);
        LoadAnimData(rom, *state);
        loaded = Bytes();
    }
    TSaveResult Save()
    {
        messages.Messages.clear();
        return TAnimSaving(rom, *config, asker).SaveAnimations(*state);
    }
    QByteArray Bytes() const { return ReadWholeFile(path); }

    // Where the test game keeps things, read from the file by hand.
    static quint32 WordIn(const QByteArray& bytes, qint32 at)
    {
        return qFromLittleEndian<quint32>(bytes.constData() + at);
    }
    static qint32 AnimPtrSite(int tileset) { return TilesetHeaderAt(MapChainLayout(), tileset) + 16; }
    qint32 TableOf(int tileset) const { return qint32(WordIn(loaded, AnimPtrSite(tileset)) & 0x07FFFFFF); }
    // Offset of frame pointer j of animation i of the loaded table.
    qint32 FramePtrAt(int tileset, int i, int j) const
    {
        const qint32 table = qint32(WordIn(loaded, TableOf(tileset) + 16 * i) & 0x07FFFFFF);
        return qint32(WordIn(loaded, table + 4 * j) & 0x07FFFFFF);
    }
    QStringList Infos() const { return messages.Infos(); }

    AnimatedTestGame game;
    qint32 FreeStart = 0;
    TestProgramDir dir;
    QString path;
    MessageRecorder messages;
    TRom rom;
    std::unique_ptr<TConfiguration> config;
    ScriptedFreeOffsetAsker asker;
    std::unique_ptr<TTilesetAnimData> state = std::make_unique<TTilesetAnimData>();
    QByteArray loaded; // the file right after Load
};

// A 16-byte animation header written by hand.
inline QByteArray HeaderBytes(quint32 framesPtr, quint8 speed, quint8 specialStep, quint8 mask, quint8 slot,
    quint16 startTile, quint16 steps, quint16 tileAmount, quint8 flags, quint8 animAmount)
{
    QByteArray b(16, '\0');
    qToLittleEndian(framesPtr, b.data());
    b[4] = char(speed);
    b[5] = char(specialStep);
    b[6] = char(mask);
    b[7] = char(slot);
    qToLittleEndian(startTile, b.data() + 8);
    qToLittleEndian(steps, b.data() + 10);
    qToLittleEndian(tileAmount, b.data() + 12);
    b[14] = char(flags);
    b[15] = char(animAmount);
    return b;
}

inline QByteArray WordBytes(quint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian(value, b.data());
    return b;
}
