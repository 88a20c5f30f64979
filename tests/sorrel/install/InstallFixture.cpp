// SPDX-License-Identifier: GPL-2.0-or-later
#include "InstallFixture.h"

#include "anim/TilesetHeader.h"

using namespace InstallLayout;

// Records every question so that the tests can compare sizes and captions. An empty queue answers
// -1, which the installer treats as a cancelled choice.
qint32 ScriptedAsker::AskFreeOffset(qint32 size, const QString& caption)
{
    Asked.append({ size, caption });
    return Answers.isEmpty() ? -1 : Answers.takeFirst();
}

// The result is 0x58 bytes, ending exactly where Build writes the timer literals at +0x58.
QByteArray OwnRoutineBytes()
{
    // Anything but the installed routine, with the game's six bytes at +16.
    QByteArray bytes(0x58, char(0xC5));
    bytes.replace(16, 6, QByteArray::fromHex("0004000C0988"));
    return bytes;
}

void InstallFixture::Build(const QByteArray& gameCode, qint32 count)
{
    code = gameCode;
    // BPEE gives Emerald, any other code starting with BP gives FireRed/LeafGreen, and everything
    // else (such as AXVE) gives Ruby/Sapphire.
    romType = code == "BPEE"    ? TRomType::Emerald
        : code.startsWith("BP") ? TRomType::FireRedLeafGreen
                                : TRomType::RubySapphire;
    tilesetCount = count;
    chain.tilesetCount = count;
    image.GameCode(code);
    // The free space from 0xA000 up to FrameData is filled with 0xFF, which the tests compare
    // against to detect stray writes.
    image.Fill(FreeSpace, FrameData - FreeSpace, char(Free));
    BuildConfiguredRom(image, entries, chain);

    const qint32 E = entries.animateTiles;
    image.Bytes(E, OwnRoutineBytes());
    // Four literal words: each counter followed by that counter plus 0x10.
    image.Word(E + 0x58, Counter1).Word(E + 0x5C, Counter1 + 0x10);
    image.Word(E + 0x60, Counter2).Word(E + 0x64, Counter2 + 0x10);
    const quint16 bxLr = 0x4770;
    // 0x4770 is THUMB bx lr, so each call into these places returns at once.
    image.Halfword(E - 0xE4, bxLr).Halfword(entries.addAnimStack, bxLr).Halfword(entries.modR0R1, bxLr);
    image.Word(entries.mapHeaderRam, MapHeaderRam);
    // BL instructions of the game that start each tileset's routine.
    image.Word(entries.tilesetPart1, 0xF8C2F7FF).Word(entries.tilesetPart2, 0xF8D4F7FF);

    data = std::make_unique<AnimFixtureBuilder>(image, romType, FrameData);
    // Each tileset's AnimPtr gets its own odd value (0x6001, 0x6011, ...), so a field that was
    // rewritten, or left alone, can be told apart.
    for (qint32 n = 0; n < count; ++n)
        data->TilesetHeader(TilesetHeaderOffset(chain.tilesetTable, romType, n),
            { .tiles = Graphics,
                .palettes = Graphics,
                .blocks = Graphics,
                .anim = 0x6001 + 0x10 * n,
                .attr = Graphics + 0x100 });
}

void InstallFixture::Open()
{
    // The section name uses the first three letters of the code, for example Version:BPR.
    const QString version = QStringLiteral("Version:") + QString::fromLatin1(code.left(3));
    IniSections settings = FixedEntries(QString::fromLatin1(code.left(3)), entries);
    // AnzTilesets is the number of the last tileset, so five tilesets are written as 4.
    settings << IniSection { version, { { "AnzTilesets", QString::number(tilesetCount - 1) } } };
    dir.WriteSettings(settings);
    path = dir.OpenRom(rom, image);
    config = std::make_unique<TConfiguration>(rom, dir.Dir());
    config->LoadConfiguration();
    // SetUp stops here if loading recorded any message, and prints the errors.
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Errors().join(" | ").toStdString();
    ASSERT_EQ(config->FirstTilesetHeader, chain.tilesetTable);
    ASSERT_EQ(config->animate_tiles, entries.animateTiles);
}

qint32 InstallFixture::AnimPtrAt(qint32 n) const
{
    // The AnimPtr field sits 16 bytes into a FireRed/LeafGreen header and 20 bytes into a header
    // of the other types.
    return TilesetHeaderOffset(chain.tilesetTable, romType, n)
        + (romType == TRomType::FireRedLeafGreen ? 16 : 20);
}

QByteArray InstallFixture::FileBytes() const
{
    return ReadWholeFile(path);
}

bool InstallFixture::InsertRoutine(const TAnimHeaderArray& headers, const QList<qint32>& counts)
{
    return TRoutineInstallation(rom, *config, asker).InsertRoutine(headers, qint32(headers.size()), counts);
}

TInsertRoutineResult InstallFixture::InsertRoutineCommand()
{
    return TRoutineInstallation(rom, *config, asker).InsertRoutineCommand(*state);
}

TAnimHeader Anim(qint32 framesTable, quint8 speed, quint8 mask, quint8 slot, quint16 startTile, quint16 steps,
    quint16 tileAmount, quint8 flags, quint8 specialStep)
{
    // The frame table offset becomes a GBA ROM address through the 0x08000000 base. AnimAmount
    // stays 0 until Table fills it in.
    return { 0x08000000u + quint32(framesTable), speed, specialStep, mask, slot, startTile, steps, tileAmount,
        flags, 0 };
}

TAnimHeaderArray Table(TAnimHeaderArray headers)
{
    // Every header gets the size of its own table, so a table of four headers holds 4 in each.
    for (TAnimHeader& h : headers)
        h.AnimAmount = quint8(headers.size());
    return headers;
}
