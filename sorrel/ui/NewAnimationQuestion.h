// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// What "New Animation from Selection" proposes and what the user settles:
// how many steps and how fast. The tiles come from the selection.
struct TNewAnimationChoice {
    int Steps = 4;
    quint8 Speed = 4; // 2^Speed frames per step
};

struct TNewAnimationProposal {
    QString Tiles; // "Tiles 680 to 683 (4 tiles) of secondary tileset 1, palette 9"
    TNewAnimationChoice Choice;
};

// The window's question; empty when the user cancels.
using TNewAnimationQuestion = std::function<std::optional<TNewAnimationChoice>(const TNewAnimationProposal&)>;

// Asks with a dialog over parent: the step count and the speed in frames and seconds.
std::optional<TNewAnimationChoice> AskNewAnimation(QWidget* parent, const TNewAnimationProposal& proposal);
