// SPDX-License-Identifier: GPL-2.0-or-later
// Adding and removing animations in memory.
#include "SavingFixture.h"

namespace {

using AddRemove = SavingTest;

TEST_F(AddRemove, AddedAnimationIsOneEmptyStepMarkedForSaving)
{
    Load(AnimatedTestGame::ThreeAnimations);
    // Loading three animations leaves four headers, so the first add fills the spare header
    // without growing the list.
    ASSERT_EQ(state->Headers.size(), 4) << "loading leaves one spare header";
    ASSERT_TRUE(AddAnimation(*state));

    EXPECT_EQ(state->Count, 4);
    EXPECT_EQ(state->Headers.size(), 4);
    EXPECT_EQ(state->Anims.size(), 4);
    EXPECT_TRUE(state->CountChanged);
    const TAnimHeader& h = state->Headers[3];
    // The new header is marked isModular, and its other fields are the defaults AddAnimation sets.
    EXPECT_EQ(h, (TAnimHeader { 0, 4, 0, 1, 0, 0, 1, 1, AnimFlag::isModular, 0 }));
    const TAnimData& d = state->Anims[3];
    EXPECT_EQ(d.FramePtrs, QList<quint32> { 0 });
    ASSERT_EQ(d.Frames.size(), 1);
    EXPECT_EQ(*d.Frames[0], QByteArray(32, '\0'));
    EXPECT_EQ(d.FrameSize, 32);
    EXPECT_EQ(d.VramAddress, 0x06000000u);
    EXPECT_EQ(d.Width, 1);
    EXPECT_EQ(d.Height, 1);
    // Every change flag is set, so a save writes the frame, the steps, the size and the header of
    // the new animation.
    EXPECT_TRUE(d.ImagesChanged && d.StepsChanged && d.SizeChanged && d.HeaderChanged);
}

TEST_F(AddRemove, RemovingMovesLaterAnimationsDown)
{
    Load(AnimatedTestGame::ThreeAnimations);
    const TAnimHeader third = state->Headers[2];
    const TFrame thirdFrame = state->Anims[2].Frames[0];

    ASSERT_TRUE(RemoveAnimation(*state, 1));
    EXPECT_EQ(state->Count, 2);
    EXPECT_EQ(state->Headers.size(), 2);
    EXPECT_EQ(state->Anims.size(), 2);
    // After index 1 is removed, the former third animation's header and frame move down to index
    // 1.
    EXPECT_EQ(state->Headers[1], third);
    EXPECT_EQ(state->Anims[1].Frames[0], thirdFrame);
    EXPECT_TRUE(state->CountChanged);

    // Index 2 is now past the end and -1 is never valid. Both are refused, and Count stays at 2.
    EXPECT_FALSE(RemoveAnimation(*state, 2)) << "no such animation";
    EXPECT_FALSE(RemoveAnimation(*state, -1));
    EXPECT_EQ(state->Count, 2);
}

// A frame shared with another animation stays that animation's.
TEST_F(AddRemove, SharedFramesOutliveTheRemovedAnimation)
{
    Load(AnimatedTestGame::ThreeAnimations);
    // Animation 1 now points to the same frame object as animation 0.
    state->Anims[1].Frames[0] = state->Anims[0].Frames[1];
    const QByteArray bytes = *state->Anims[0].Frames[1];
    ASSERT_TRUE(RemoveAnimation(*state, 0));
    // The shared frame's bytes survive the removal and are still reachable through animation 1,
    // which is now at index 0.
    EXPECT_EQ(*state->Anims[0].Frames[0], bytes);
}

// AnimAmount is one byte: a 256th animation would make the table look empty.
TEST_F(AddRemove, AtMost255Animations)
{
    Load(AnimatedTestGame::NoAnimations);
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(AddAnimation(*state));
    // The 256th add is refused, since the count must fit in a byte.
    EXPECT_FALSE(AddAnimation(*state));
    EXPECT_EQ(state->Count, 255);
    EXPECT_EQ(state->Anims.size(), 255);
}

} // namespace
