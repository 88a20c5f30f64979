// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"

#include <QSpinBox>

namespace {

using AnimationCount = MainWindowTest;

// Driven by the number of animations of the loaded tileset.
const char* const EnabledWithCount[] = { "Cmd_PlayAnim", "SBar_Size", "Cmd_SaveImage", "Cmd_LoadImage",
    "Cmd_SaveAnimations", "Chk_Edit", "Cmd_Remove", "SBar_AnimStep" };
// Controls listed here are visible only while the tileset has at least one animation; with a count
// of 0 they are hidden and Lbl_NoAnimations is shown instead.
const char* const ShownWithCount[]
    = { "AnimImage", "Grp_AnimPreview", "Shp_SelectedTile", "Img_Tile", "Img_Tile_Small" };
// The option panel controls follow the count too, and SetAnimOptionsEnabled can also switch them
// on or off on its own, as the second test shows.
const char* const Options[] = { "SBar_Speed", "Spin_AnimStep", "Spin_AnimSlot", "Spin_StartTile",
    "Spin_TileAmount", "Chk_Rotation", "Chk_hasSpezPart", "Chk_isSpezPart", "Cmd_Apply" };

TEST_F(AnimationCount, PutsTheWindowIntoTheStateForTheCount)
{
    // Each case gives the count, the expected spin box maximum of count - 1 (never below 0), and
    // whether the number box is usable, which needs at least 2 animations. For example, count 5
    // gives maximum 4. The 0 between nonzero counts and the closing 1 check both directions of the
    // change.
    const struct {
        int count;
        int maximum;
        bool numberEnabled;
    } cases[] = { { 1, 0, false }, { 2, 1, true }, { 5, 4, true }, { 0, 0, false }, { 3, 2, true },
        { 1, 0, false } };
    auto* number = Control<QSpinBox>("Spin_AnimationNumber");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        // Moving to the maximum first means the value 0 expected below can only come from
        // SetAmountOfAnimations resetting the selection.
        number->setValue(number->maximum());
        window->SetAmountOfAnimations(c.count);
        const bool any = c.count > 0;
        EXPECT_EQ(number->maximum(), c.maximum);
        EXPECT_EQ(number->value(), 0);
        EXPECT_EQ(number->isEnabled(), c.numberEnabled);
        for (const char* name : EnabledWithCount)
            EXPECT_EQ(Enabled(name), any) << name;
        for (const char* name : ShownWithCount)
            EXPECT_EQ(!Control(name)->isHidden(), any) << name;
        EXPECT_EQ(!Control("Lbl_NoAnimations")->isHidden(), !any);
        for (const char* name : Options)
            EXPECT_EQ(Enabled(name), any) << name;
        // Chk_Palette stays disabled whatever the count is.
        EXPECT_FALSE(Enabled("Chk_Palette"));
    }
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST_F(AnimationCount, OptionPanelFollowsItsSwitchButPaletteFlagStaysDisabled)
{
    // With a count of 0, every count-driven control is off, so the option panel can only be
    // enabled by its switch.
    window->SetAmountOfAnimations(0);
    // The true, false, true sequence checks both directions of the switch, and a switch back after
    // it was turned off.
    for (bool enabled : { true, false, true }) {
        window->SetAnimOptionsEnabled(enabled);
        for (const char* name : Options)
            EXPECT_EQ(Enabled(name), enabled) << name;
        EXPECT_FALSE(Enabled("Chk_Palette"));
        // Only the option panel changes.
        EXPECT_FALSE(Enabled("Cmd_PlayAnim"));
        EXPECT_FALSE(Enabled("SBar_AnimStep"));
    }
}

} // namespace
