// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimModel.h"

#include "gfx/AnimationSheet.h"
#include "gfx/LanguageText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

// Pictures of one animation, as the window and the command line exchange
// them with image files: a step's frame as a picture (colours with a ".pal"
// file beside it, or an indexed PNG of colour numbers), all steps as one
// indexed sheet, and the animation as a GIF. Failures to write or read a
// file raise EInOutError; refusals the user can fix are shown with ShowError.

// The language file's key of the message below, which stays German without one.
constexpr const char* DuplicateColorKey = "DuplicateColor";
constexpr const char* DuplicateColorMessage
    = "Export mit dieser Palette nicht möglich, doppelte Farbe in der Palette.";
constexpr const char* SheetTooLargeMessage = "The animation is too large for one picture.";

// Pictures keep colours only, so a palette with a colour twice cannot be
// told apart when the picture is read back.
bool HasDuplicateColor(const std::array<TRgb32, TPalette::ColorCount>& colors);

// The preview's arrangement of every step, and each step's frame bytes.
TSheetLayout SheetLayoutOf(const TAnimData& d);
QList<QByteArray> FrameBytesOf(const TAnimData& d);
// Whether the animation has steps and fits into one sheet or GIF.
bool FitsInOnePicture(const TAnimData& d);

// The frame in state.FrameGfx (the step the caller put there), arranged as
// animation a, with palette paletteNr. The colour picture writes the palette
// file beside it; it is refused (false, after DuplicateColorMessage) for a
// palette with a colour twice.
bool SaveFramePicture(
    TTilesetAnimData& state, int a, int paletteNr, const QString& name, const TLanguageText& text);
void SaveIndexedFramePicture(TTilesetAnimData& state, int a, int paletteNr, const QString& name);

// How an indexed PNG was taken into a frame.
enum class TIndexedLoad { Loaded, Refused, NotIndexed };

// Reads an indexed PNG's colour numbers into gfx; NotIndexed for any other
// picture, Refused (after the message) for one with more than 16 colours.
TIndexedLoad LoadIndexedPicture(TGFX& gfx, const QString& name);

// Reads a picture into state.FrameGfx (which holds step's frame) and copies
// it into that step of animation a, marking the animation's images changed.
// tryIndexed takes an indexed PNG's colour numbers as they are; other
// pictures are matched by colour against the ".pal" file beside them.
// False when the picture was refused (the user has been told).
bool LoadFramePicture(TTilesetAnimData& state, int a, int step, const QString& name, bool tryIndexed,
    const TLanguageText& text);

// Whole animations; the caller has checked FitsInOnePicture.
void SaveAnimationSheet(
    const TAnimData& d, const std::array<TRgb32, TPalette::ColorCount>& colors, const QString& name);
void SaveAnimationGif(const TAnimData& d, const TAnimHeader& h,
    const std::array<TRgb32, TPalette::ColorCount>& colors, int zoom, const QString& name);

// Replaces every step's frame from an indexed sheet at once, or nothing when
// it does not fit (false, after the message).
bool LoadAnimationSheet(TAnimData& d, const QString& name);
