// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/CommonDialog.h"
#include "QuenbyTestSupport.h"

#include <gtest/gtest.h>

namespace {
// FilterToPlatformForm turns each bar into a NUL and ends the result with exactly one NUL. Input
// that already ends in a NUL or a bar gets no second one, so "A|*.a|" and "A|*.a" plus NUL both
// give "A", NUL, "*.a", NUL.
TEST(DialogFilters, BarsBecomeNulsWithATrailingNul)
{
    EXPECT_EQ(FilterToPlatformForm("Binary Files (*.bin)|*.bin"),
        QString("Binary Files (*.bin)") + QChar(0) + "*.bin" + QChar(0));
    EXPECT_EQ(FilterToPlatformForm(QString("A|*.a") + QChar(0)), QString("A") + QChar(0) + "*.a" + QChar(0));
    EXPECT_EQ(FilterToPlatformForm("A|*.a|"), QString("A") + QChar(0) + "*.a" + QChar(0));
}

// FilterToQtForm puts each entry's patterns in parentheses after its description and turns
// semicolons between patterns into spaces. Entries are joined with ";;", so "A|*.a|B|*.b" gives "A
// (*.a);;B (*.b)". A description that already holds parentheses is kept as it is.
TEST(DialogFilters, QtFormCarriesThePatternsOfEachEntry)
{
    EXPECT_EQ(FilterToQtForm("Binary Files (*.bin)|*.bin"), "Binary Files (*.bin) (*.bin)");
    EXPECT_EQ(FilterToQtForm("Gameboy Advance ROMs (*.gba,*agb,*.bin)|*.gba;*.agb;*.bin"),
        "Gameboy Advance ROMs (*.gba,*agb,*.bin) (*.gba *.agb *.bin)");
    EXPECT_EQ(FilterToQtForm("A|*.a|B|*.b"), "A (*.a);;B (*.b)");
}

// The scripted answers are used one per dialog shown, in order. After the two answers are used,
// the third ShowOpen gets none and returns an empty string.
TEST(CommonDialog, OpenAsksWithTheRequestAndRemembersTheChoice)
{
    ScriptedFileDialogs dialogs;
    dialogs.Answers = { FileDialogChoice { "/roms/fire.gba", 1 }, FileDialogChoice { "/roms/ruby.gba", 2 } };
    clsCommonDialog dialog;
    QObject owner;
    EXPECT_EQ(dialog.ShowOpen(&owner, "Open ROM...", "", "A|*.a|B|*.b", OpenDialogFlags), "/roms/fire.gba");
    // FilterIndex reports the index that came with the chosen answer, not a position in the
    // filter.
    EXPECT_EQ(dialog.FilterIndex(), 1);
    ASSERT_EQ(dialogs.Requests.size(), 1);
    const FileDialogRequest& first = dialogs.Requests[0];
    EXPECT_EQ(first.DialogKind, FileDialogRequest::Open);
    EXPECT_EQ(first.Owner, &owner);
    EXPECT_EQ(first.Title, "Open ROM...");
    EXPECT_EQ(first.InitDir, "");
    EXPECT_EQ(first.QtFilter, "A (*.a);;B (*.b)");
    // Flags are compared as a plain number here; the save test below also checks one named bit.
    EXPECT_EQ(first.Flags, 6148);
    EXPECT_EQ(first.DefaultExtension, "");

    // An empty InitDir starts at the path chosen last through this object.
    EXPECT_EQ(dialog.ShowOpen(&owner, "Open", "", "A|*.a", OpenDialogFlags), "/roms/ruby.gba");
    // The next dialog starts at the full file path chosen last, not at its folder.
    EXPECT_EQ(dialogs.Requests[1].InitDir, "/roms/fire.gba");
    EXPECT_EQ(dialog.FilterIndex(), 2);
    // A non-empty InitDir is passed through unchanged.
    EXPECT_EQ(dialog.ShowOpen(&owner, "Open", "/given", "A|*.a", OpenDialogFlags), "");
    EXPECT_EQ(dialogs.Requests[2].InitDir, "/given");
}

// A cancelled dialog (nullopt) returns an empty string but leaves LastPath and FilterIndex as the
// earlier choice set them.
TEST(CommonDialog, CancelReturnsEmptyAndKeepsTheLastPath)
{
    ScriptedFileDialogs dialogs;
    dialogs.Answers = { FileDialogChoice { "/x/door.bin", 1 }, std::nullopt };
    clsCommonDialog dialog;
    EXPECT_EQ(dialog.ShowOpen(nullptr, "Open", "", "B|*.bin", OpenDialogFlags), "/x/door.bin");
    EXPECT_EQ(dialog.ShowOpen(nullptr, "Open", "", "B|*.bin", OpenDialogFlags), "");
    EXPECT_EQ(dialog.LastPath(), "/x/door.bin");
    EXPECT_EQ(dialog.FilterIndex(), 1);
}

// ShowSave sends the proposed name without an extension and sends ".rbc" as the default extension.
TEST(CommonDialog, SaveProposesTheNameWithDefaultExtensionAndFillsInitDir)
{
    ScriptedFileDialogs dialogs;
    dialogs.Answers
        = { FileDialogChoice { "/out/Door 3.bin", 1 }, FileDialogChoice { "/out/Door 4.bin", 1 } };
    clsCommonDialog dialog;
    // initDir is passed by reference. ShowSave fills it with the chosen path, so the second save
    // starts where the first one ended.
    QString initDir;
    EXPECT_EQ(dialog.ShowSave(
                  nullptr, "Save As", "Door 3", initDir, "Binary Files (*.bin)|*.bin", ExportDialogFlags),
        "/out/Door 3.bin");
    const FileDialogRequest& request = dialogs.Requests[0];
    EXPECT_EQ(request.DialogKind, FileDialogRequest::Save);
    EXPECT_EQ(request.FileName, "Door 3");
    EXPECT_EQ(request.DefaultExtension, ".rbc");
    EXPECT_EQ(request.Flags, 6146);
    EXPECT_TRUE(request.Flags & OFN_OVERWRITEPROMPT);

    dialog.ShowSave(nullptr, "Save As", "Door 4", initDir, "Binary Files (*.bin)|*.bin", ExportDialogFlags);
    EXPECT_EQ(initDir, "/out/Door 3.bin");
    EXPECT_EQ(dialogs.Requests[1].InitDir, "/out/Door 3.bin");
}

TEST(CommonDialog, WithoutAChooserDialogsCancel)
{
    // No RAII guard restores the chooser, so the restore at the end has to run. A failed EXPECT
    // does not stop the test, so it still reaches that restore.
    IFileDialogChooser* previous = FileDialogChooser();
    SetFileDialogChooser(nullptr);
    clsCommonDialog dialog;
    // With no chooser set, ShowOpen behaves like a cancel and returns an empty string.
    EXPECT_EQ(dialog.ShowOpen(nullptr, "Open", "", "A|*.a", OpenDialogFlags), "");
    SetFileDialogChooser(previous);
}
}
