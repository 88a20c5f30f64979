// SPDX-License-Identifier: GPL-2.0-or-later
// Apply refuses a tile amount of 0: such an animation has nothing to show or save.
#include "ComfortFixture.h"

#include <QLabel>

namespace {

using ApplyTileAmount = ComfortWindow;

TEST_F(ApplyTileAmount, ZeroIsRefusedAndNothingChanges)
{
    Load(Game::ThreeAnimations);
    Select(1);
    // The editor text and preview before Apply, to show that the refused Apply drew nothing.
    const std::string before = Editor();
    const QImage preview = Control<QLabel>("AnimImage")->pixmap().toImage();
    // The slot is changed too, so the checks below show that no field of the panel is applied, not
    // just the tile amount.
    Control<QSpinBox>("Spin_AnimSlot")->setValue(2);
    Control<QSpinBox>("Spin_TileAmount")->setValue(0);
    Click("Cmd_Apply");
    EXPECT_EQ(messages.Errors(), QStringList { QLatin1String(TSorrelMainForm::ApplyNeedsTilesMessage) });
    EXPECT_EQ(state->Headers[1].TileAmount, game.threeAnimations[1].header.tileAmount);
    EXPECT_EQ(state->Headers[1].Slot, game.threeAnimations[1].header.slot)
        << "no part of the panel is applied";
    // An undo text with no command name means no step was recorded.
    EXPECT_EQ(UndoText(), QStringLiteral("Undo"));
    EXPECT_FALSE(window->isWindowModified());
    EXPECT_EQ(Control<QLabel>("AnimImage")->pixmap().toImage(), preview);

    // Save has nothing to write.
    messages.Messages.clear();
    // After the refused Apply no edit is pending, so Save only informs, and it neither writes nor
    // asks for space.
    Click("Cmd_SaveAnimations");
    EXPECT_EQ(messages.Infos(), QStringList { QStringLiteral("No changes made - nothing to save.") });
    EXPECT_TRUE(Bytes() == Animated);
    EXPECT_TRUE(asker.Asked.isEmpty());

    // One tile is enough.
    Control<QSpinBox>("Spin_TileAmount")->setValue(1);
    messages.Messages.clear();
    // With 1 tile, the same panel, slot 2 included, is applied, and the editor shows something
    // else.
    Click("Cmd_Apply");
    EXPECT_TRUE(messages.Errors().isEmpty());
    EXPECT_EQ(state->Headers[1].TileAmount, 1);
    EXPECT_NE(Editor(), before);
}

} // namespace
