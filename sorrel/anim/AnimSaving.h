// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "freespace/PlacementGuard.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

class IFreeOffsetAsker;
class TConfiguration;
class TRom;
struct TTilesetAnimData;

// Every header of a table holds the table's length in one byte.
constexpr qint32 MaxAnimations = 255;

// Appends an animation of one empty one-tile step, marked as changed in every
// way, so that the next save places it and rebuilds the table. Returns false,
// changing nothing, when the tileset has MaxAnimations already.
bool AddAnimation(TTilesetAnimData& state);

// Removes animation a; later ones move down. Frames it shares with other
// animations stay theirs. Returns false, changing nothing, when there is no
// animation a.
bool RemoveAnimation(TTilesetAnimData& state, qint32 a);

// How a save ended. Every result but Refused has shown its closing message.
enum class TSaveResult {
    Saved, // something was written
    NothingToSave,
    Aborted, // the user gave up choosing free space; what was written stays
    Refused, // the animations in memory belong to no loaded tileset; nothing written
};

// Writes what the change marks of the loaded tileset's animations name:
// edited pixels over the old frames, animations with new step counts or tile
// amounts into new space, edited headers in place, and a table of changed
// length into new space with the tileset header pointing at it. All new data
// of one save goes to one place, chosen by the user once and checked before
// it is written to; nothing at the old places is freed.
class TAnimSaving {
public:
    static constexpr const char* SavedMessage = "Changes saved successfull.";
    static constexpr const char* NothingMessage = "No changes made - nothing to save.";
    // A cancelled save is rolled back as a whole.
    static constexpr const char* AbortedMessage = "Save changes aborted. Nothing was written.";
    static constexpr const char* FramesCaption = "Imagedata of Anim "; // followed by the animation number
    static constexpr const char* TableCaption = "AnimHeader data";
    static constexpr const char* NoTilesetMessage
        = "No tileset is loaded, so there is nothing to save to. Load the tileset's animations again.";
    static constexpr const char* MismatchMessage
        = "The animations in memory do not match the loaded tileset. Load the tileset's animations again.";

    static constexpr const char* NoExactRoutineMessage
        = "The ROM has no extended animation routine any more, so the counter length cannot be saved.";

    TAnimSaving(TRom& rom, const TConfiguration& config, IFreeOffsetAsker& asker);

    // Raises the ROM image's errors for refused writes; the save ends there.
    TSaveResult SaveAnimations(TTilesetAnimData& state);

private:
    bool Saveable(const TTilesetAnimData& state) const;
    void GuardWrittenPlaces(const TTilesetAnimData& state);
    struct TPixelPlace;
    // Where the edited frames of animation i are written, by offset.
    QMap<qint32, TPixelPlace> PixelPlaces(const TTilesetAnimData& state, qint32 i) const;
    void WritePixels(TTilesetAnimData& state, qint32 i);
    // The frames and frame pointer table of animation i that moves.
    qint32 RelocationSize(const TTilesetAnimData& state, qint32 i) const;
    static QString NewDataCaption(const TTilesetAnimData& state, const QList<qint32>& moving, bool table);
    void Relocate(TTilesetAnimData& state, qint32 i, qint32 pos);
    void WriteHeaderInPlace(const TTilesetAnimData& state, qint32 i);
    void WriteTable(TTilesetAnimData& state, qint32 pos);
    void WriteCounterLength(TTilesetAnimData& state);
    void GiveUpOldTable(const TTilesetAnimData& state);
    qint32 AskSpace(qint32 size, const QString& caption);

    TRom& rom;
    const TConfiguration& config;
    TPlacementGuard guard;
};
