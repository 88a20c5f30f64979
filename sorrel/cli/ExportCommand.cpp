// SPDX-License-Identifier: GPL-2.0-or-later
// export ROM TILESET ANIM [--step N | --sheet | --gif] [--palette N] OUT:
// the window's image export, the format chosen by OUT's extension.
#include "CliAnimations.h"
#include "CliContext.h"
#include "CliErrors.h"
#include "Commands.h"

#include "anim/AnimDrawing.h"
#include "anim/AnimModel.h"
#include "anim/AnimPictures.h"
#include "gameview/GamePalettes.h"
#include "gfx/Gfx.h"
#include "gfx/LanguageText.h"
#include "gfx/PictureFormats.h"

#include <QFileInfo>
#include <memory>

namespace {
// Four output kinds. IndexedPng and Picture write a single step of the animation, while Sheet and
// Gif write every step in one file.
enum class TExportFormat { IndexedPng, Picture, Sheet, Gif };

// A ".png" frame is the indexed PNG of colour numbers (what pixel artists
// edit); ".bmp", ".dib" and ".jpg"/".jpeg" are colour pictures with the
// palette file beside them, as the window writes them.
TExportFormat FormatOf(const TExportArgs& args)
{
    // The extension is lower-cased, so "OUT.PNG" and "out.png" choose the same format; suffix() is
    // the text after the last dot.
    const QString ext = QFileInfo(args.Out).suffix().toLower();
    // A GIF is chosen by either --gif or a ".gif" OUT. With --gif, OUT must end in ".gif", and
    // --step or --sheet is refused in both cases, so "a.gif" without the flag still becomes a GIF.
    if (args.Gif || ext == QLatin1String("gif")) {
        if (ext != QLatin1String("gif"))
            throw EUsageError(QStringLiteral("--gif writes a \".gif\" file; OUT is \"%1\".").arg(args.Out));
        if (args.Sheet || args.Step)
            throw EUsageError(
                QStringLiteral("A GIF holds every step: --step and --sheet do not go with it."));
        return TExportFormat::Gif;
    }
    // --sheet with an OUT that is not ".png" is a usage error and never falls through to the
    // picture formats.
    if (args.Sheet) {
        if (ext != QLatin1String("png"))
            throw EUsageError(
                QStringLiteral("--sheet writes an indexed \".png\"; OUT is \"%1\".").arg(args.Out));
        return TExportFormat::Sheet;
    }
    // A plain ".png" always means the indexed PNG. Any other extension is accepted only if
    // PictureFormatForFile gives a non-empty format for it.
    if (ext == QLatin1String("png"))
        return TExportFormat::IndexedPng;
    if (!PictureFormatForFile(args.Out).isEmpty())
        return TExportFormat::Picture;
    throw EUsageError(
        QStringLiteral("Cannot tell the format of \"%1\": use .png (indexed), .bmp, .dib, .jpg, "
                       ".jpeg or .gif.")
            .arg(args.Out));
}

// Gives the name stored as the Result's "format" and used at the start of the printed line. Gif
// breaks out of the switch to the return after it.
const char* FormatName(TExportFormat format)
{
    switch (format) {
    case TExportFormat::IndexedPng:
        return "indexed-png";
    case TExportFormat::Picture:
        return "picture";
    case TExportFormat::Sheet:
        return "sheet";
    case TExportFormat::Gif:
        break;
    }
    return "gif";
}
} // namespace

// The format is checked before the ROM is opened, so a bad OUT or flag mix fails without reading
// the ROM.
void ExportCommand(TCliContext& c, const QString& romPath, const TExportArgs& args)
{
    const TExportFormat format = FormatOf(args);
    c.OpenForReading(romPath);
    // The animation state lives on the heap because it holds large tile buffers.
    const auto state = std::make_unique<TTilesetAnimData>();
    LoadAnimations(c, args.Tileset, *state, args.Anim, true);
    const TAnimData& d = state->Anims.at(args.Anim);
    // --palette wins. Otherwise the default slot is picked from the slots the tileset's metatiles
    // draw this header's tiles with. The value is used directly as an index into the palette's
    // colours.
    const int palette = args.Palette.value_or(DefaultPaletteSlot(
        PaletteSlotsOf(MetatilesOf(*c.Config, state->Tileset), state->Headers.at(args.Anim))));
    // Only the sheet and GIF writers take these colours; the one-step writers receive the slot
    // number instead.
    const auto& colors = state->Palette.Colors[size_t(palette)];

    QString paletteFile;
    // Without --step the first step is exported. For sheet and GIF this value only feeds the
    // unused branch and is reported as null.
    const qint32 step = args.Step.value_or(0);
    if (format == TExportFormat::IndexedPng || format == TExportFormat::Picture) {
        // Only the upper bound is checked here. For example, with 4 frames a --step of 4 is
        // refused with "steps 0 to 3".
        if (step >= d.Frames.size())
            Refuse(QStringLiteral("Animation %1 has steps 0 to %2; there is no step %3.")
                       .arg(args.Anim)
                       .arg(d.Frames.size() - 1)
                       .arg(step));
        // Both single-step writers draw from the state's frame graphics, so the chosen step must
        // be copied in first.
        CopyStepToFrameGfx(*state, args.Anim, step);
        if (format == TExportFormat::IndexedPng) {
            SaveIndexedFramePicture(*state, args.Anim, palette, args.Out);
        } else {
            // A false return from SaveFramePicture becomes a refusal carrying the duplicate-colour
            // text. On success the palette file's path is derived from OUT, beside the picture.
            if (!SaveFramePicture(*state, args.Anim, palette, args.Out, LanguageTextOf(*c.Config)))
                throw ECommandRefused(QString::fromUtf8(DuplicateColorMessage));
            paletteFile = TGFX::PaletteFileOf(args.Out);
        }
    } else {
        // Sheet and GIF share this size limit and are refused with the same message when the
        // animation does not fit one picture.
        if (!FitsInOnePicture(d))
            Refuse(QLatin1String(SheetTooLargeMessage));
        if (format == TExportFormat::Sheet)
            SaveAnimationSheet(d, colors, args.Out);
        else
            SaveAnimationGif(d, state->Headers.at(args.Anim), colors, args.Zoom, args.Out);
    }

    // True for the same two formats as the first branch above.
    const bool oneStep = format == TExportFormat::IndexedPng || format == TExportFormat::Picture;
    c.Result[QStringLiteral("file")] = args.Out;
    c.Result[QStringLiteral("format")] = QLatin1String(FormatName(format));
    c.Result[QStringLiteral("tileset")] = state->Tileset.Number;
    c.Result[QStringLiteral("anim")] = args.Anim;
    // The step is null in the Result for sheet and GIF, which hold every step.
    c.Result[QStringLiteral("step")] = oneStep ? QJsonValue(step) : QJsonValue();
    c.Result[QStringLiteral("steps")] = qint32(d.Frames.size());
    c.Result[QStringLiteral("palette")] = palette;
    // Only the colour-picture format leaves a palette file, so the field is null for the other
    // three.
    c.Result[QStringLiteral("paletteFile")] = paletteFile.isEmpty() ? QJsonValue() : QJsonValue(paletteFile);
    c.Result[QStringLiteral("widthInTiles")] = d.Width;
    c.Result[QStringLiteral("heightInTiles")] = d.Height;
    // For example: "sheet of tileset 3, anim 1 (4 steps) with palette 2 written to out.png".
    c.Print(QStringLiteral("%1 of tileset %2, anim %3%4 with palette %5 written to %6")
                .arg(QLatin1String(FormatName(format)))
                .arg(state->Tileset.Number)
                .arg(args.Anim)
                .arg(oneStep ? QStringLiteral(", step %1").arg(step)
                             : QStringLiteral(" (%1 steps)").arg(d.Frames.size()))
                .arg(palette)
                .arg(args.Out));
    // A second line is printed only when a palette file was written.
    if (!paletteFile.isEmpty())
        c.Print(QStringLiteral("palette file: %1").arg(paletteFile));
}
