// SPDX-License-Identifier: GPL-2.0-or-later
#include "AnimSaving.h"

#include "AnimModel.h"
#include "ExactRoutine.h"
#include "InstalledRoutine.h"
#include "TilesetHeader.h"
#include "TilesetLoading.h"

#include "config/Configuration.h"
#include "freespace/FreeOffsetAsker.h"
#include "rom/Errors.h"
#include "rom/GbaAddress.h"
#include "rom/Messages.h"
#include "rom/Rom.h"

#include <QMap>
#include <QSet>
#include <QStringList>
#include <QtEndian>

namespace {

bool WritesFrames(const TAnimData& d)
{
    return d.ImagesChanged || d.StepsChanged || d.SizeChanged;
}

bool Relocates(const TAnimData& d)
{
    return d.StepsChanged || d.SizeChanged;
}

// Exactly frameSize bytes of a frame: a frame shared with an animation of
// another tile amount may be longer or shorter than this one's frames.
QByteArray FrameBytes(const TFrame& frame, qint32 frameSize)
{
    QByteArray bytes = frame ? frame->left(frameSize) : QByteArray();
    if (bytes.size() < frameSize)
        bytes.append(frameSize - bytes.size(), '\0');
    return bytes;
}

QByteArray HeaderBytes(const TAnimHeader& h)
{
    const auto bytes = EncodeAnimHeader(h);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

bool AddAnimation(TTilesetAnimData& state)
{
    if (state.Count >= MaxAnimations)
        return false;
    const qsizetype before = state.Count;
    state.Count = quint16(state.Count + 1);
    state.Headers.resize(before);
    state.Anims.resize(before);

    TAnimHeader h;
    h.Speed = 4;
    h.SpeedMask = 1;
    h.Steps = 1;
    h.TileAmount = 1;
    h.Flags = AnimFlag::isModular; // one step
    state.Headers.append(h);

    TAnimData d;
    d.FramePtrs = { 0 };
    d.FrameSize = 32;
    d.Frames = { std::make_shared<QByteArray>(d.FrameSize, '\0') };
    d.VramAddress = 0x06000000;
    d.Height = 1;
    d.Width = 1;
    d.ImagesChanged = d.StepsChanged = d.SizeChanged = d.HeaderChanged = true;
    state.Anims.append(d);

    state.CountChanged = true;
    return true;
}

bool RemoveAnimation(TTilesetAnimData& state, qint32 a)
{
    if (a < 0 || a >= state.Count || a >= state.Anims.size() || a >= state.Headers.size())
        return false;
    // Frames are shared pointers: those of other animations stay alive for them.
    state.Anims.removeAt(a);
    state.Headers.removeAt(a);
    state.Count = quint16(state.Count - 1);
    state.Headers.resize(state.Count);
    state.Anims.resize(state.Count);
    state.CountChanged = true;
    return true;
}

TAnimSaving::TAnimSaving(TRom& rom, const TConfiguration& config, IFreeOffsetAsker& asker)
    : rom(rom)
    , config(config)
    , guard(rom, config.SuchByte, asker)
{
}

TSaveResult TAnimSaving::SaveAnimations(TTilesetAnimData& state)
{
    if (!Saveable(state))
        return TSaveResult::Refused;
    GuardWrittenPlaces(state);
    bool changed = false;
    // First, so that a routine gone since loading stops the save before anything is written.
    if (state.CounterLengthChanged) {
        WriteCounterLength(state);
        changed = true;
    }
    if (state.CountChanged)
        for (qint32 i = 0; i < state.Count; ++i)
            state.Headers[i].AnimAmount = quint8(state.Count);

    // One question for everything this save places: the moved frames, then the table.
    const bool newTable = state.CountChanged && state.Count > 0;
    QList<qint32> moving;
    qint32 newSize = newTable ? state.Count * TAnimHeader::Size : 0;
    for (qint32 i = 0; i < state.Count; ++i)
        if (Relocates(state.Anims.at(i))) {
            moving << i;
            newSize += RelocationSize(state, i);
        }
    qint32 next = 0;
    if (newSize > 0) {
        if (newTable)
            GiveUpOldTable(state);
        next = AskSpace(newSize, NewDataCaption(state, moving, newTable));
        if (next == -1)
            return TSaveResult::Aborted;
        rom.CheckChangePos(next);
        rom.CheckChangeEnd(qint64(next) + newSize);
    }

    for (qint32 i = 0; i < state.Count; ++i) {
        TAnimData& d = state.Anims[i];
        if (Relocates(d)) {
            const qint32 size = RelocationSize(state, i);
            Relocate(state, i, next);
            next += size;
            changed = true;
        } else if (d.ImagesChanged) {
            WritePixels(state, i);
            changed = true;
        }
        if (!state.CountChanged && d.HeaderChanged) {
            WriteHeaderInPlace(state, i);
            changed = true;
        }
        d.ImagesChanged = d.StepsChanged = d.SizeChanged = d.HeaderChanged = false;
    }

    if (state.CountChanged) {
        WriteTable(state, newTable ? next : 0);
        changed = true;
    }
    ShowInfo(QString::fromLatin1(changed ? SavedMessage : NothingMessage));
    return changed ? TSaveResult::Saved : TSaveResult::NothingToSave;
}

// Writing animations of one tileset through another tileset's slot would
// damage both, so a state that cannot be the loaded tileset's is refused
// before anything is written.
bool TAnimSaving::Saveable(const TTilesetAnimData& state) const
{
    if (state.Tileset.Number < 0) {
        ShowError(QString::fromLatin1(NoTilesetMessage));
        return false;
    }
    bool matches = state.Anims.size() == state.Count && state.Headers.size() >= state.Count;
    // Headers are rewritten in place only in a table that was loaded.
    if (!state.CountChanged && state.Count > 0 && state.Tileset.AnimOffset == 0)
        matches = false;
    // Loading reads the table at AnimOffset before anything else of the
    // animations: where it cannot be read, the animations in memory are left
    // from the tileset loaded before.
    if (matches && state.Tileset.AnimOffset != 0) {
        try {
            TAnimHeaderArray table;
            ReadAnimHeaders(rom, table, state.Tileset);
        } catch (const EVarkoError&) {
            matches = false;
        }
    }
    for (qint32 i = 0; matches && i < state.Count; ++i) {
        const TAnimData& d = state.Anims.at(i);
        const qint32 steps = state.Headers.at(i).StepCount();
        if (WritesFrames(d) && d.Frames.size() != steps)
            matches = false;
        if (d.ImagesChanged && !Relocates(d) && d.FramePtrs.size() != steps)
            matches = false;
    }
    if (!matches)
        ShowError(QString::fromLatin1(MismatchMessage));
    return matches;
}

struct TAnimSaving::TPixelPlace {
    TFrame Frame;
    qint32 Size = 0;
};

// New blocks must stay off every place this save writes besides them: the
// tileset header, the table when headers are rewritten in it, and the frames
// rewritten in place.
void TAnimSaving::GuardWrittenPlaces(const TTilesetAnimData& state)
{
    guard.Reset();
    const qint32 tileset = state.Tileset.Number;
    bool headersInPlace = false;
    for (qint32 i = 0; i < state.Count; ++i) {
        const TAnimData& d = state.Anims.at(i);
        headersInPlace = headersInPlace || d.HeaderChanged || Relocates(d);
        if (d.ImagesChanged && !Relocates(d)) {
            const auto places = PixelPlaces(state, i);
            for (auto it = places.cbegin(); it != places.cend(); ++it)
                guard.Protect(it.key(), it->Size, QStringLiteral("the frames of Anim %1").arg(i));
        }
    }
    if (state.CountChanged)
        guard.Protect(config.TilesetHeaderAt(tileset), TTilesetHeader::Size,
            QStringLiteral("the header of tileset %1").arg(tileset));
    else if (headersInPlace)
        guard.Protect(state.Tileset.AnimOffset, TAnimHeader::Size * state.Count,
            QStringLiteral("the animation headers of tileset %1").arg(tileset));
    if (state.CounterLengthChanged)
        if (const auto exact = FindExactRoutine(rom, config)) {
            if (exact->FirstVersion)
                guard.Protect(exact->Part2 + ExactRoutine::FirstVersionPart2Size - 4, 4,
                    QStringLiteral("the counter lengths of the animation routine"));
            else
                guard.Protect(config.TilesetHeaderAt(tileset) + ExactRoutine::TilesetLengthField, 2,
                    QStringLiteral("the counter length of tileset %1").arg(tileset));
        }
}

// The loaded tileset's own length; under the routine's first version, which
// has one per side, its side's (the other side keeps its length).
void TAnimSaving::WriteCounterLength(TTilesetAnimData& state)
{
    const auto exact = FindExactRoutine(rom, config);
    if (!exact || !state.HasExactRoutine)
        throw EDataError(QString::fromLatin1(NoExactRoutineMessage));
    if (!exact->FirstVersion) {
        if (!WriteTilesetCounterLength(rom, config, state.Tileset.Number, state.CounterLength))
            throw EDataError(QString::fromLatin1(NoExactRoutineMessage));
        state.Tileset.Header.Reserved = state.CounterLength; // a header written later keeps it
        state.CounterLengthChanged = false;
        return;
    }
    TCounterLengths lengths = exact->Lengths;
    (state.Tileset.Header.Secondary != 0 ? lengths.Secondary : lengths.Primary) = state.CounterLength;
    WriteCounterLengths(rom, config, lengths);
    state.CounterLengthChanged = false;
}

// The edited frames go back over the old ones. A frame array that another
// animation shows at another place (after that one was moved) is written
// there too: in memory the edit is that animation's as well. Every place is
// written once and checked before the first write.
void TAnimSaving::WritePixels(TTilesetAnimData& state, qint32 i)
{
    TAnimData& d = state.Anims[i];
    d.FrameSize = qint32(state.Headers.at(i).TileAmount) * 32;
    const auto places = PixelPlaces(state, i);
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        rom.CheckChangePos(it.key());
        rom.CheckChangeEnd(qint64(it.key()) + it->Size);
    }
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        rom.WriteBlock(it.key(), FrameBytes(it->Frame, it->Size));
}

QMap<qint32, TAnimSaving::TPixelPlace> TAnimSaving::PixelPlaces(const TTilesetAnimData& state, qint32 i) const
{
    const TAnimData& d = state.Anims.at(i);
    const qint32 frameSize = qint32(state.Headers.at(i).TileAmount) * 32;
    QSet<const QByteArray*> edited;
    for (const TFrame& frame : d.Frames)
        edited.insert(frame.get());
    QMap<qint32, TPixelPlace> places;
    for (qint32 k = 0; k < state.Count; ++k) {
        const TAnimData& other = state.Anims.at(k);
        for (qint32 j = 0; j < other.Frames.size() && j < other.FramePtrs.size(); ++j) {
            if (!edited.contains(other.Frames[j].get()) || (k != i && other.FramePtrs[j] == 0))
                continue;
            const qint32 offset = GbaAddress::GamePakOffsetOf(other.FramePtrs[j]);
            const qint32 size = k == i ? frameSize : other.FrameSize;
            TPixelPlace& place = places[offset];
            if (!place.Frame || size > place.Size)
                place = { other.Frames[j], size };
        }
    }
    return places;
}

namespace {
// The distinct frames of animation d in step order: the index of each step's frame among them.
QList<qint32> DistinctFrameIndex(const TAnimData& d, qint32 steps, QList<const QByteArray*>* distinctOut = nullptr)
{
    QList<const QByteArray*> distinct;
    QList<qint32> frameIndex;
    for (qint32 j = 0; j < steps; ++j) {
        const QByteArray* frame = d.Frames[j].get();
        qint32 at = frame ? qint32(distinct.indexOf(frame)) : -1;
        if (at < 0) {
            at = qint32(distinct.size());
            distinct.append(frame);
        }
        frameIndex.append(at);
    }
    if (distinctOut)
        *distinctOut = distinct;
    return frameIndex;
}
} // namespace

qint32 TAnimSaving::RelocationSize(const TTilesetAnimData& state, qint32 i) const
{
    const qint32 steps = state.Headers.at(i).StepCount();
    QList<const QByteArray*> distinct;
    DistinctFrameIndex(state.Anims.at(i), steps, &distinct);
    return qint32(distinct.size()) * qint32(state.Headers.at(i).TileAmount) * 32 + 4 * steps;
}

// "Imagedata of Anim 2" or "AnimHeader data" when the save places one block;
// with more, what they are, all going to the one place.
QString TAnimSaving::NewDataCaption(const TTilesetAnimData& state, const QList<qint32>& moving, bool table)
{
    QStringList parts;
    for (qint32 i : moving)
        parts << QString::fromLatin1(FramesCaption) + QString::number(i);
    if (table)
        parts << QString::fromLatin1(TableCaption);
    if (parts.size() == 1)
        return parts.front();
    return QStringLiteral("New data of tileset %1 (%2)").arg(state.Tileset.Number).arg(parts.join(QStringLiteral(", ")));
}

// All frames, then the frame pointer table, at pos (checked by the caller).
// Steps that share a frame keep sharing it there, as they did when loaded.
void TAnimSaving::Relocate(TTilesetAnimData& state, qint32 i, qint32 pos)
{
    TAnimHeader& h = state.Headers[i];
    TAnimData& d = state.Anims[i];
    const qint32 steps = h.StepCount();
    d.FrameSize = qint32(h.TileAmount) * 32;

    QList<const QByteArray*> distinct;
    const QList<qint32> frameIndex = DistinctFrameIndex(d, steps, &distinct);
    QByteArray block;
    for (qint32 k = 0; k < distinct.size(); ++k)
        block.append(FrameBytes(d.Frames[frameIndex.indexOf(k)], d.FrameSize));
    const qint32 tableSize = 4 * steps;
    const qint32 size = qint32(block.size()) + tableSize;

    QList<quint32> pointers;
    for (qint32 j = 0; j < steps; ++j) {
        const quint32 pointer = TRom::OffsetToPointer(pos + d.FrameSize * frameIndex[j], false);
        pointers.append(pointer);
        char word[4];
        qToLittleEndian(pointer, word);
        block.append(word, 4);
    }
    const quint32 framesPtr = TRom::OffsetToPointer(pos + size - tableSize, false);
    rom.WriteBlock(pos, block);
    d.FramePtrs = pointers;
    h.FramesPtr = framesPtr;
    d.HeaderChanged = true;
}

void TAnimSaving::WriteHeaderInPlace(const TTilesetAnimData& state, qint32 i)
{
    rom.WriteBlock(state.Tileset.AnimOffset + TAnimHeader::Size * i, HeaderBytes(state.Headers.at(i)));
}

// The table of changed length goes to pos (0: none, for no animations; the
// caller has checked the place) and the tileset header points at it. The
// state follows once the ROM has it.
void TAnimSaving::WriteTable(TTilesetAnimData& state, qint32 pos)
{
    if (state.Count > 0) {
        QByteArray table;
        for (qint32 i = 0; i < state.Count; ++i)
            table.append(HeaderBytes(state.Headers.at(i)));
        rom.WriteBlock(pos, table);
    }
    TTilesetHeader header = state.Tileset.Header;
    SetAnimOffset(header, rom.RomType, pos);
    WriteTilesetHeader(rom, header, config.TilesetHeaderAt(state.Tileset.Number));
    state.Tileset.Header = header;
    state.Tileset.AnimOffset = pos;
    state.CountChanged = false;
}

// The table that moves leaves its old place to the new one, unless another
// tileset shows it too. Those are looked for where Insert Routine gives
// tilesets their tables (every numbered tileset); unreadable means shared.
void TAnimSaving::GiveUpOldTable(const TTilesetAnimData& state)
{
    const qint32 old = state.Tileset.AnimOffset;
    if (old == 0)
        return;
    try {
        TAnimHeaderArray table;
        const qint32 size = ReadAnimHeaders(rom, table, state.Tileset) * TAnimHeader::Size;
        const qint32 field = AnimPtrPosition(rom.RomType);
        for (qint32 n = 0; n < config.TilesetCount(); ++n) {
            const qint64 site = qint64(config.TilesetHeaderAt(n)) + field;
            if (site + 4 > rom.FileLength)
                continue;
            const quint32 value = rom.ReadWord(qint32(site));
            const bool isPointer = GbaAddress::IsGamePakPointer(value);
            const qint64 shown = GbaAddress::GamePakOffsetOf(value);
            if (n != state.Tileset.Number && isPointer && shown >= old && shown < qint64(old) + size)
                return;
        }
        guard.CountAsFree(old, size);
    } catch (const EVarkoError&) {
    }
}

qint32 TAnimSaving::AskSpace(qint32 size, const QString& caption)
{
    const qint32 pos = guard.AskFreeOffset(size, caption);
    if (pos == -1)
        ShowInfo(QString::fromLatin1(AbortedMessage));
    return pos;
}
