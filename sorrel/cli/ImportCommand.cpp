// SPDX-License-Identifier: GPL-2.0-or-later
// import ROM TILESET ANIM FILE [--step N | --sheet] [--at OFFSET | --auto]:
// the window's image import followed by Save Animations, in one transaction.
#include "CliAnimations.h"
#include "CliContext.h"
#include "CliErrors.h"
#include "CliPlacement.h"
#include "Commands.h"

#include "anim/AnimDrawing.h"
#include "anim/AnimFrames.h"
#include "anim/AnimModel.h"
#include "anim/AnimPictures.h"
#include "anim/AnimSaving.h"
#include "gameview/GamePalettes.h"
#include "gfx/LanguageText.h"
#include "gfx/PictureFormats.h"
#include "rom/Errors.h"
#include "rom/Messages.h"

#include <QFileInfo>
#include <QJsonArray>
#include <memory>

namespace {
// Import Frames: the step count follows the source.
void ReadFrames(TCliContext& c, const TImportArgs& args, TTilesetAnimData& state)
{
    // These are references into the state, so ApplyAnimationFrames changes the header and data
    // that are saved later.
    TAnimHeader& h = state.Headers[args.Anim];
    TAnimData& d = state.Anims[args.Anim];
    // The default palette slot is chosen as for export, from the metatiles' use of this header's
    // tiles.
    const int palette = args.Palette.value_or(
        DefaultPaletteSlot(PaletteSlotsOf(MetatilesOf(*c.Config, state.Tileset), h)));
    // The source is matched against the colours of the chosen slot. ApplyAnimationFrames is
    // reached only when the read reports no error.
    const TFramesRead read = ReadAnimationFrames(args.File, h, d, state.Palette.Colors[size_t(palette)]);
    if (!read.Error.isEmpty())
        Refuse(read.Error);
    ApplyAnimationFrames(h, d, read.Frames);
    // The step count reported is the number of frames read, which becomes the animation's new step
    // count.
    c.Result[QStringLiteral("steps")] = qint32(read.Frames.size());
    c.Result[QStringLiteral("palette")] = palette;
    c.Result[QStringLiteral("approximatedPixels")] = read.ApproximatedPixels;
    c.Print(FramesImportSummary(read));
}

// Reads the file into the animation in memory, as Load Image or Import Sheet does.
void ReadPicture(TCliContext& c, const TImportArgs& args, TTilesetAnimData& state)
{
    // --frames takes precedence here over --sheet and --step.
    if (args.Frames)
        return ReadFrames(c, args, state);
    TAnimData& d = state.Anims[args.Anim];
    if (args.Sheet) {
        // The sheet must fit one picture, and a false return from LoadAnimationSheet is turned
        // into a refusal.
        if (!FitsInOnePicture(d))
            Refuse(QLatin1String(SheetTooLargeMessage));
        if (!LoadAnimationSheet(d, args.File))
            throw ECommandRefused(QStringLiteral("The sheet does not fit the animation."));
        return;
    }
    // Without --step, step 0 is replaced. The bound check matches export's: 4 frames allow steps 0
    // to 3.
    const qint32 step = args.Step.value_or(0);
    if (step >= d.Frames.size())
        Refuse(QStringLiteral("Animation %1 has steps 0 to %2; there is no step %3.")
                   .arg(args.Anim)
                   .arg(d.Frames.size() - 1)
                   .arg(step));
    // The step is recorded in the state and copied into the frame graphics before the picture is
    // loaded over them.
    state.Step = step;
    CopyStepToFrameGfx(state, args.Anim, step);
    // A ".png" is taken by its colour numbers when it is indexed, as the
    // window's indexed PNG filter does; other pictures are matched by colour.
    const bool png = QFileInfo(args.File).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    if (!LoadFramePicture(state, args.Anim, step, args.File, png, LanguageTextOf(*c.Config)))
        throw ECommandRefused(QStringLiteral("The picture was refused."));
    // The notes compare the picture's tile count with the frame's, given as FrameSize / TileBytes
    // tiles, and mention any approximated pixels. They go through ShowInfo rather than c.Print.
    const QString notes = LoadedPictureNotes(state.FrameGfx.ApproximatedPixels,
        state.FrameGfx.WidthInTiles * state.FrameGfx.HeightInTiles, d.FrameSize / TGFX::TileBytes);
    c.Result[QStringLiteral("approximatedPixels")] = state.FrameGfx.ApproximatedPixels;
    if (!notes.isEmpty())
        ShowInfo(notes);
}
} // namespace

// All argument and file checks come before the ROM is opened for writing.
void ImportCommand(TCliContext& c, const QString& romPath, const TImportArgs& args)
{
    if (args.Sheet && args.Step)
        throw EUsageError(QStringLiteral("--step and --sheet do not go together."));
    const QString ext = QFileInfo(args.File).suffix().toLower();
    // --frames accepts any existing path, which may be a folder. The other modes need a matching
    // extension here and a regular file below, so a folder named "x.png" is refused.
    if (args.Frames) {
        if (!QFileInfo::exists(args.File))
            throw EInOutError(QStringLiteral("\"%1\" does not exist.").arg(args.File));
    } else if (args.Sheet ? ext != QLatin1String("png") : PictureFormatForFile(args.File).isEmpty())
        throw EUsageError(args.Sheet
                ? QStringLiteral("--sheet reads an indexed \".png\"; FILE is \"%1\".").arg(args.File)
                : QStringLiteral("Cannot tell the format of \"%1\": use .png, .bmp, .dib, .jpg "
                                 "or .jpeg.")
                      .arg(args.File));
    if (!args.Frames && !QFileInfo(args.File).isFile())
        throw EInOutError(QStringLiteral("\"%1\" does not exist.").arg(args.File));

    c.OpenForWriting(romPath);
    const auto state = std::make_unique<TTilesetAnimData>();
    // The picture is read into the loaded animation in memory; nothing reaches the ROM until
    // SaveAnimations runs inside RunWriting.
    LoadAnimations(c, args.Tileset, *state, args.Anim);
    ReadPicture(c, args, *state);

    // The placer answers free-space questions from --at or --auto and records each place it gives,
    // which feeds "placed" and the printed lines.
    TCliPlacement asker(c.Rom, *c.Config, args.Placement.At, args.Placement.Auto);
    // The result starts as Refused, so a failure that sets nothing else reports "Nothing was
    // saved."
    TSaveResult result = TSaveResult::Refused;
    const auto change = c.RunWriting([&] {
        result = TAnimSaving(c.Rom, *c.Config, asker).SaveAnimations(*state);
        // NothingToSave also counts as success: the transaction completes and "saved" is false.
        return result == TSaveResult::Saved || result == TSaveResult::NothingToSave;
    });
    // Aborted gets the saving's own abort text; every other failing result gets the generic
    // refusal.
    if (!change)
        throw ECommandRefused(result == TSaveResult::Aborted
                ? QString::fromLatin1(TAnimSaving::AbortedMessage)
                : QStringLiteral("Nothing was saved."));
    QJsonArray placed;
    for (const TCliPlacement::TAnswer& a : asker.Placed())
        placed.append(QJsonObject { { QStringLiteral("what"), a.Caption },
            { QStringLiteral("offset"), a.Offset }, { QStringLiteral("size"), a.Size } });
    c.Result[QStringLiteral("tileset")] = state->Tileset.Number;
    c.Result[QStringLiteral("anim")] = args.Anim;
    // With --sheet the step is null; otherwise it is --step or 0.
    c.Result[QStringLiteral("step")] = args.Sheet ? QJsonValue() : QJsonValue(args.Step.value_or(0));
    c.Result[QStringLiteral("saved")] = result == TSaveResult::Saved;
    c.Result[QStringLiteral("placed")] = placed;
    for (const TCliPlacement::TAnswer& a : asker.Placed())
        c.Print(
            QStringLiteral("placed \"%1\" (%2 bytes) at %3").arg(a.Caption).arg(a.Size).arg(Hex(a.Offset)));
}
