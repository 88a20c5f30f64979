// SPDX-License-Identifier: GPL-2.0-or-later
// The option panel's rules for the extended routine's fields, without a
// window: what a header keeps, what the row changes, and the counter length.
#include "anim/HeaderEditing.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TAnimHeader ModuloHeader(quint8 divisor)
{
    TAnimHeader h;
    h.Speed = 3;
    h.SpeedMask = divisor;
    h.Set(AnimFlag::hasModuloPhase, true);
    return h;
}

TEST(ExactTimingEditing, DivisorShownIsTheMaskOrTwoToTheSpeedBounded)
{
    EXPECT_EQ(ModuloDivisorOf(ModuloHeader(12)), 12);
    TAnimHeader h;
    for (const auto& [speed, divisor] :
        { std::pair { 0, 1 }, { 4, 16 }, { 7, 128 }, { 8, 255 }, { 200, 255 } }) {
        h.Speed = quint8(speed);
        EXPECT_EQ(ModuloDivisorOf(h), divisor) << "speed " << speed;
    }
}

TEST(ExactTimingEditing, RowAppliedToAHeader)
{
    const auto state = std::make_unique<TTilesetAnimData>();
    state->Tileset.Header.Secondary = 1;
    state->CounterLength = 480;

    // Without the row (no extended routine): the speed, and a modulo header stays as loaded.
    TAnimHeader mask;
    ApplyExactTiming(mask, 5, std::nullopt, *state);
    EXPECT_EQ(mask.Speed, 5);
    EXPECT_EQ(mask.SpeedMask, 31);
    TAnimHeader modulo = ModuloHeader(12);
    ApplyExactTiming(modulo, 5, std::nullopt, *state);
    EXPECT_EQ(modulo, ModuloHeader(12));

    // The same divisor keeps Speed and SpeedMask; another one replaces the mask only.
    ApplyExactTiming(modulo, 5, TExactTimingEntry { true, 12, false, 480 }, *state);
    EXPECT_EQ(modulo, ModuloHeader(12));
    ApplyExactTiming(modulo, 5, TExactTimingEntry { true, 10, true, 480 }, *state);
    EXPECT_EQ(modulo.Speed, 3);
    EXPECT_EQ(modulo.SpeedMask, 10);
    EXPECT_TRUE(modulo.Has(AnimFlag::usesPrimaryTimer)) << "a secondary header may read the primary timer";
    EXPECT_FALSE(state->CounterLengthChanged);

    // Turning the phase off returns to the speed; a new counter length is marked.
    ApplyExactTiming(modulo, 2, TExactTimingEntry { false, 10, false, 600 }, *state);
    EXPECT_FALSE(modulo.Has(AnimFlag::hasModuloPhase));
    EXPECT_FALSE(modulo.Has(AnimFlag::usesPrimaryTimer));
    EXPECT_EQ(modulo.SpeedMask, 3);
    EXPECT_EQ(state->CounterLength, 600);
    EXPECT_TRUE(state->CounterLengthChanged);

    // A primary tileset's header keeps its timer bit whatever the box says.
    state->Tileset.Header.Secondary = 0;
    TAnimHeader primary;
    primary.Set(AnimFlag::usesPrimaryTimer, true);
    ApplyExactTiming(primary, 0, TExactTimingEntry { false, 1, false, 600 }, *state);
    EXPECT_TRUE(primary.Has(AnimFlag::usesPrimaryTimer));
}

TEST(ExactTimingEditing, CounterLengthZeroOnlyAsLoaded)
{
    EXPECT_TRUE(CounterLengthAccepted(1, 480));
    EXPECT_TRUE(CounterLengthAccepted(0, 0));
    EXPECT_FALSE(CounterLengthAccepted(0, 480));
}

} // namespace
