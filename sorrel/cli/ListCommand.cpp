// SPDX-License-Identifier: GPL-2.0-or-later
// list ROM TILESET: the tileset's animation headers, as Load Animations reads them.
#include "CliAnimations.h"
#include "CliContext.h"
#include "Commands.h"

#include "anim/AnimModel.h"
#include "anim/TilesetHeader.h"
#include "config/Configuration.h"
#include "gameview/GamePalettes.h"

#include <QJsonArray>
#include <memory>

// The typed value is resolved by LoadAnimations, so the tileset number printed comes from the
// state, not from typedTileset.
void ListCommand(TCliContext& c, const QString& romPath, qint32 typedTileset)
{
    c.OpenForReading(romPath);
    // Two 64 KiB tile buffers: too large for the stack.
    const auto state = std::make_unique<TTilesetAnimData>();
    // -1 selects no single animation. The returned flag decides whether the pointer counts as a
    // table or as the start-up code.
    const bool readOnly = LoadAnimations(c, typedTileset, *state, -1, true);
    const qint32 tileset = state->Tileset.Number;

    const qint32 header = c.Config->TilesetHeaderAt(tileset);
    const qint32 table = state->Tileset.AnimOffset;
    c.Result[QStringLiteral("tileset")] = tileset;
    c.Result[QStringLiteral("tilesetHeader")] = header;
    // Before Insert Routine the animation pointer leads to the game's start-up routine.
    c.Result[QStringLiteral("animationTable")] = table == 0 || readOnly ? QJsonValue() : QJsonValue(table);
    c.Result[QStringLiteral("startupRoutine")] = table != 0 && readOnly ? QJsonValue(table) : QJsonValue();
    c.Result[QStringLiteral("count")] = state->Count;
    c.Print(QStringLiteral("tileset %1 (header at %2): %3 animation%4%5")
                .arg(tileset)
                .arg(Hex(header))
                .arg(state->Count)
                .arg(state->Count == 1 ? QString() : QStringLiteral("s"))
                .arg(table == 0 ? QStringLiteral(", no table")
                        : readOnly ? QStringLiteral(", the game's code at %1").arg(Hex(table))
                                   : QStringLiteral(", table at %1").arg(Hex(table))));
    // The metatiles are read once and reused for every animation's palette-slot count.
    const QList<TMetatile> metatiles = MetatilesOf(*c.Config, state->Tileset);
    QJsonArray animations;
    for (qint32 i = 0; i < state->Count; ++i) {
        const QList<TPaletteSlotUse> slotUses = PaletteSlotsOf(metatiles, state->Headers.at(i));
        QJsonObject animation = AnimationObject(i, state->Headers.at(i), state->Anims.at(i));
        animation[QStringLiteral("paletteSlots")] = PaletteSlotsObject(slotUses);
        animations.append(animation);
        // Each animation's line is followed by its palette-slot use on the next line.
        c.Print(AnimationText(i, state->Headers.at(i), state->Anims.at(i)) + QLatin1Char('\n')
            + PaletteSlotsText(slotUses));
    }
    c.Result[QStringLiteral("animations")] = animations;
}
