// SPDX-License-Identifier: GPL-2.0-or-later
#include "NewAnimationQuestion.h"

#include "anim/AnimSpeed.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

// Asks in a modal dialog for the speed and step count of a new animation, starting from the
// proposal's choice, and returns them, or nothing on Cancel. The speed list has one item per speed
// from 1 to MaxSpeed with the speed as its data, so an item's index is its speed minus 1. Whenever
// the speed changes, the step range is reset to 1..MaxStepCount of that speed, and the spin box
// clamps its value to the new range.
std::optional<TNewAnimationChoice> AskNewAnimation(QWidget* parent, const TNewAnimationProposal& proposal)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("NewAnimationQuestion"));
    dialog.setWindowTitle(QStringLiteral("New Animation from Selection"));
    auto* layout = new QFormLayout(&dialog);
    auto* tiles = new QLabel(proposal.Tiles, &dialog);
    tiles->setWordWrap(true);
    layout->addRow(tiles);
    layout->addRow(new QLabel(QStringLiteral("Every step starts as a copy of these tiles as the game shows them "
                                             "now; paint or import its frames next."),
        &dialog));
    auto* speed = new QComboBox(&dialog);
    speed->setObjectName(QStringLiteral("Cbo_NewSpeed"));
    // The option panel's speeds: every 2 to every 256 frames.
    for (quint8 s = 1; s <= MaxSpeed; ++s)
        speed->addItem(QStringLiteral("Change %1").arg(FramesAndSeconds(FramesPerStep(s))), s);
    // The proposed speed is clamped first: a speed of 0 selects the first item, speed 1.
    speed->setCurrentIndex(std::clamp<int>(proposal.Choice.Speed, 1, MaxSpeed) - 1);
    layout->addRow(QStringLiteral("&Speed:"), speed);
    auto* steps = new QSpinBox(&dialog);
    steps->setObjectName(QStringLiteral("Spin_NewSteps"));
    steps->setToolTip(QStringLiteral("How many pictures the animation shows one after another"));
    const auto limitSteps = [steps, speed] { steps->setRange(1, MaxStepCount(quint8(speed->currentData().toInt()))); };
    limitSteps();
    // The value is set after the range, so a proposal above MaxStepCount is cut down to it.
    steps->setValue(proposal.Choice.Steps);
    QObject::connect(speed, &QComboBox::currentIndexChanged, &dialog, limitSteps);
    layout->addRow(QStringLiteral("S&teps:"), steps);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    steps->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return TNewAnimationChoice { steps->value(), quint8(speed->currentData().toInt()) };
}
