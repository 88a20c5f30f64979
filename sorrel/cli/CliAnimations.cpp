// SPDX-License-Identifier: GPL-2.0-or-later
#include "CliAnimations.h"

#include "CliContext.h"
#include "CliErrors.h"

#include "anim/AnimModel.h"
#include "anim/ConvertedAnimations.h"
#include "anim/InstalledRoutine.h"
#include "anim/RoutineInstall.h"
#include "anim/TilesetLoading.h"
#include "anim/TimingNotes.h"
#include "config/Configuration.h"
#include "gameview/GamePalettes.h"
#include "rom/Errors.h"
#include "rom/Messages.h"

#include <QJsonArray>
#include <QStringList>

namespace {
QString PointerText(quint32 pointer)
{
    return QStringLiteral("0x") + QString::number(pointer, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

QStringList FlagNames(quint8 flags)
{
    static const struct {
        quint8 Bit;
        const char* Name;
    } names[] = { { AnimFlag::isModular, "isModular" }, { AnimFlag::isPalette, "isPalette" },
        { AnimFlag::isRotation, "isRotation" }, { AnimFlag::hasSpezPart, "hasSpezPart" },
        { AnimFlag::isSpezPart, "isSpezPart" } };
    QStringList set;
    for (const auto& n : names)
        if (flags & n.Bit)
            set << QLatin1String(n.Name);
    return set;
}
} // namespace

// A secondary tileset is drawn with the palettes of the primary the maps
// pair it with most, as the game shows it.
void LoadGamePalettes(const TConfiguration& config, TTilesetAnimData& state)
{
    if (state.Tileset.Header.Secondary == 0)
        return;
    try {
        LoadPrimaryPalettesOfPair(config, MostUsedPrimaryOf(config, state.Tileset.Number), state.Palette);
    } catch (const ENotAPointer&) {
        // A primary whose header holds no pointers has no palettes to lend.
    }
}

QJsonArray PaletteSlotsObject(const QList<TPaletteSlotUse>& uses)
{
    QJsonArray slotUses;
    for (const TPaletteSlotUse& use : uses)
        slotUses.append(
            QJsonObject { { QStringLiteral("slot"), use.Slot }, { QStringLiteral("uses"), use.Uses } });
    return slotUses;
}

QString PaletteSlotsText(const QList<TPaletteSlotUse>& uses)
{
    if (uses.isEmpty())
        return QStringLiteral("  palette slots: none (no metatile shows its tiles)");
    QStringList parts;
    for (const TPaletteSlotUse& use : uses)
        parts << QStringLiteral("%1 (%2 use%3)").arg(use.Slot).arg(use.Uses).arg(use.Uses == 1 ? "" : "s");
    return QStringLiteral("  palette slots: ") + parts.join(QStringLiteral(", "));
}

[[noreturn]] void Refuse(const QString& text)
{
    ShowError(text);
    throw ECommandRefused(text);
}

bool RoutineInstalled(TRom& rom, const TConfiguration& config)
{
    const TInstalledRoutine routine = RecognizeRoutine(rom, config.animate_tiles);
    return routine == TInstalledRoutine::Table || routine == TInstalledRoutine::Exact;
}

qint32 TilesetNamed(TCliContext& c, qint64 typed)
{
    if (typed < c.Config->TilesetCount())
        return qint32(typed);
    if (const qint32 n = c.Config->TilesetNumberAt(qint32(typed)); n >= 0)
        return n;
    if (typed > MaxTilesetNumber)
        Refuse(QStringLiteral("No tileset header of this ROM lies at %1; its tilesets are 0 to %2, or the "
                              "offset of one of their headers.")
                   .arg(Hex(typed))
                   .arg(c.Config->TilesetCount() - 1));
    return qint32(typed);
}

bool LoadAnimations(TCliContext& c, qint32 typedTileset, TTilesetAnimData& state, qint32 anim, bool readOnly)
{
    const qint32 tileset = TilesetNamed(c, typedTileset);
    // Before, the tileset's animation pointer is the game's own routine, not a header table.
    const bool converted = !RoutineInstalled(c.Rom, *c.Config);
    if (converted && !readOnly)
        Refuse(
            QStringLiteral("The table-driven routine is not installed in this ROM, so its animations cannot "
                           "be changed. Run \"sorrel-cli install\" first."));
    try {
        LoadTileset(*c.Config, tileset, state.Tileset, state.Palette);
    } catch (const ENotAPointer&) {
        Refuse(QStringLiteral("Tileset %1 cannot be loaded: its header holds no pointers. This ROM has %2 "
                              "tilesets in standard.")
                   .arg(tileset)
                   .arg(c.Config->AnzTilesets + 1));
    }
    LoadGamePalettes(*c.Config, state);
    if (converted) {
        const qint32 left = LoadConvertedAnimations(c.Rom, *c.Config, state);
        c.Result[QStringLiteral("readOnly")] = true;
        c.Print(QStringLiteral("read-only: the table-driven routine is not installed; these are the animations "
                               "Insert Routine (\"sorrel-cli install\") finds in the game's code.%1")
                    .arg(left == 0 ? QString()
                                   : QStringLiteral(" %1 more read there have no frames in the file.").arg(left)));
    } else {
        c.Result[QStringLiteral("readOnly")] = false;
        state.Count = ReadAnimHeaders(c.Rom, state.Headers, state.Tileset);
        LoadAnimData(c.Rom, state);
    }
    if (anim >= state.Count)
        Refuse(state.Count == 0
                ? QStringLiteral("Tileset %1 has no animations.").arg(tileset)
                : QStringLiteral("Tileset %1 has animations 0 to %2; there is no animation %3.")
                      .arg(tileset)
                      .arg(state.Count - 1)
                      .arg(anim));
    if (anim >= 0)
        state.Selected = quint16(anim);
    return converted;
}

QJsonObject AnimationObject(qint32 index, const TAnimHeader& h, const TAnimData& d)
{
    QJsonArray pointers;
    for (quint32 p : d.FramePtrs)
        pointers.append(qint64(p));
    return QJsonObject {
        { QStringLiteral("index"), index },
        { QStringLiteral("framesPtr"), qint64(h.FramesPtr) },
        { QStringLiteral("speed"), h.Speed },
        { QStringLiteral("specialStep"), h.SpecialStep },
        { QStringLiteral("speedMask"), h.SpeedMask },
        { QStringLiteral("slot"), h.Slot },
        { QStringLiteral("startTile"), h.StartTile },
        { QStringLiteral("steps"), h.Steps },
        { QStringLiteral("stepCount"), h.StepCount() },
        { QStringLiteral("tileAmount"), h.TileAmount },
        { QStringLiteral("flags"), h.Flags },
        { QStringLiteral("flagNames"), QJsonArray::fromStringList(FlagNames(h.Flags)) },
        { QStringLiteral("animAmount"), h.AnimAmount },
        { QStringLiteral("framePtrs"), pointers },
    };
}

QString AnimationText(qint32 index, const TAnimHeader& h, const TAnimData& d)
{
    QStringList pointers;
    for (quint32 p : d.FramePtrs)
        pointers << PointerText(p);
    const QStringList flags = FlagNames(h.Flags);
    return QStringLiteral("anim %1:\n"
                          "  frames table  %2\n"
                          "  speed %3  special step %4  speed mask %5  slot %6\n"
                          "  start tile %7  tile amount %8\n"
                          "  steps %9 (stored %10, %11)\n"
                          "  flags $%12%13  anim amount %14\n"
                          "  frame pointers: %15")
        .arg(index)
        .arg(PointerText(h.FramesPtr))
        .arg(h.Speed)
        .arg(h.SpecialStep)
        .arg(h.SpeedMask)
        .arg(h.Slot)
        .arg(h.StartTile)
        .arg(h.TileAmount)
        .arg(h.StepCount())
        .arg(h.Steps)
        .arg(h.Has(AnimFlag::isModular) ? QStringLiteral("modular") : QStringLiteral("AND mask"))
        .arg(QString::number(h.Flags, 16).toUpper().rightJustified(2, QLatin1Char('0')))
        .arg(flags.isEmpty() ? QString()
                             : QStringLiteral(" (") + flags.join(QStringLiteral(", ")) + QLatin1Char(')'))
        .arg(h.AnimAmount)
        .arg(pointers.isEmpty() ? QStringLiteral("none") : pointers.join(QLatin1Char(' ')));
}

// The converted animations the table-driven routine runs with another
// timing than the game's own code, as the window lists them.
void ReportTimingNotes(TCliContext& c, const QList<TTimingNote>& notes)
{
    QJsonArray list;
    if (!notes.isEmpty())
        c.Print(QStringLiteral("timing notes:"));
    for (const TTimingNote& note : notes) {
        QJsonArray animations;
        QStringList numbers;
        for (qint32 a : note.Animations) {
            animations.append(a);
            numbers << QString::number(a);
        }
        list.append(QJsonObject { { QStringLiteral("tileset"), note.Tileset },
            { QStringLiteral("animations"), animations }, { QStringLiteral("reason"), note.Reason },
            { QStringLiteral("effect"), note.Effect } });
        c.Print(QStringLiteral("  tileset %1, %2 %3: %4 %5")
                    .arg(note.Tileset)
                    .arg(numbers.size() == 1 ? QStringLiteral("anim") : QStringLiteral("anims"))
                    .arg(numbers.join(QStringLiteral(", ")))
                    .arg(note.Reason, note.Effect));
    }
    c.Result[QStringLiteral("timingNotes")] = list;
}
