// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimatedTestGame.h"
#include "ui/FramePalette.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// The real window with the animated test game loaded (routine installed),
// ready for Load Animations.
class AnimatedWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        romPath = game.image.WriteTo(programDir.Dir() + QStringLiteral("animated.gba"));
        LoadRom(romPath);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        ASSERT_TRUE(Enabled("Cmd_LoadAnimations"));
    }

    // Presses Load Animations for the tileset; any error box is left to the test.
    void Load(int tileset)
    {
        Control<QSpinBox>("Spin_TilesetNumber")->setValue(tileset);
        Control<QPushButton>("Cmd_LoadAnimations")->click();
    }
    void Select(int n) { Control<QSpinBox>("Spin_AnimationNumber")->setValue(n); }

    TFrame_Palette* Frame() const { return Control<TFrame_Palette>("Frame_Palette"); }
    QImage Picture(const char* image) const
    {
        return Control<QLabel>(image)->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    }

    AnimatedTestGame game;
    QString romPath;
};
