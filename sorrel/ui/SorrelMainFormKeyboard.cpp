// SPDX-License-Identifier: GPL-2.0-or-later
// Every command on a key: window-wide shortcuts that press the command's
// button (so a disabled button stays out of reach), with the key in the
// button's tooltip.
#include "SorrelMainForm.h"

#include "CommandGuard.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>

namespace {
QString KeyText(const QList<QKeySequence>& keys)
{
    // Only the first binding is named, in the platform's own notation. An empty list gives an
    // empty string.
    return keys.isEmpty() ? QString() : keys.constFirst().toString(QKeySequence::NativeText);
}

// Moves the bar one position on, or back, wrapping at its ends like the preview timer.
void StepAround(QScrollBar* bar, int by)
{
    // Disabled bars are left alone, so the key does nothing while no animations are loaded.
    // Example range 0 to 5: stepping +1 from 5 gives 0, and stepping −1 from 0 gives 5.
    if (!bar->isEnabled())
        return;
    int value = bar->value() + by;
    if (value > bar->maximum())
        value = bar->minimum();
    else if (value < bar->minimum())
        value = bar->maximum();
    bar->setValue(value);
}

void StepBy(QAbstractSlider* slider, int by)
{
    // No wrapping here: setValue keeps the value within the slider's range, so the zoom keys stop
    // at 1x and at the largest size.
    if (slider->isEnabled())
        slider->setValue(slider->value() + by);
}

void StepBy(QSpinBox* spin, int by)
{
    // stepBy moves by single steps and stays within the spin box's range, because wrapping is not
    // switched on for it.
    if (spin->isEnabled())
        spin->stepBy(by);
}
} // namespace

void TSorrelMainForm::CreateShortcuts()
{
    struct TKey {
        // The name is also the lookup key for the tooltip text further down.
        const char* name; // of the action: "Key_" and the command
        QList<QKeySequence> keys;
        std::function<void()> run;
    };
    // click() does nothing on a disabled button, so each key is only as available as its button.
    const auto press = [](QAbstractButton* b) { return [b] { b->click(); }; };
    const QList<TKey> table {
        { "Key_LoadRom", QKeySequence::keyBindings(QKeySequence::Open), press(Cmd_LoadRom) },
        { "Key_RecentRoms", { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O) },
            [this] { ShowRecentRoms(Cmd_LoadRom->mapToGlobal(QPoint(0, Cmd_LoadRom->height()))); } },
        { "Key_InsertRoutine", { QKeySequence(Qt::CTRL | Qt::Key_I) }, press(Cmd_InsertRoutine) },
        { "Key_LoadAnimations", { QKeySequence(Qt::CTRL | Qt::Key_L) }, press(Cmd_LoadAnimations) },
        { "Key_SaveAnimations", QKeySequence::keyBindings(QKeySequence::Save), press(Cmd_SaveAnimations) },
        { "Key_Add", { QKeySequence(Qt::CTRL | Qt::Key_N) }, press(Cmd_Add) },
        { "Key_Remove", { QKeySequence(Qt::CTRL | Qt::Key_Delete) }, press(Cmd_Remove) },
        { "Key_Apply", { QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter) },
            press(Cmd_Apply) },
        { "Key_PlayAnim", { QKeySequence(Qt::CTRL | Qt::Key_P) }, press(Cmd_PlayAnim) },
        { "Key_NextAnimation", { QKeySequence(Qt::CTRL | Qt::Key_PageDown) },
            [this] { StepBy(Spin_AnimationNumber, 1); } },
        { "Key_PreviousAnimation", { QKeySequence(Qt::CTRL | Qt::Key_PageUp) },
            [this] { StepBy(Spin_AnimationNumber, -1); } },
        { "Key_NextStep", { QKeySequence(Qt::CTRL | Qt::Key_Right) },
            [this] { StepAround(SBar_AnimStep, 1); } },
        { "Key_PreviousStep", { QKeySequence(Qt::CTRL | Qt::Key_Left) },
            [this] { StepAround(SBar_AnimStep, -1); } },
        { "Key_ZoomIn", QKeySequence::keyBindings(QKeySequence::ZoomIn), [this] { StepBy(SBar_Size, 1); } },
        { "Key_ZoomOut", QKeySequence::keyBindings(QKeySequence::ZoomOut),
            [this] { StepBy(SBar_Size, -1); } },
        { "Key_Narrower", { QKeySequence(Qt::ALT | Qt::Key_Left) }, press(Cmd_Width_Minus) },
        { "Key_Wider", { QKeySequence(Qt::ALT | Qt::Key_Right) }, press(Cmd_Width_Plus) },
        { "Key_EditTile", { QKeySequence(Qt::CTRL | Qt::Key_E) }, press(Chk_Edit) },
        { "Key_ReloadTile", { QKeySequence(Qt::CTRL | Qt::Key_R) }, press(Cmd_ReloadTile) },
        { "Key_SaveTile", { QKeySequence(Qt::CTRL | Qt::Key_T) }, press(Cmd_SaveTile) },
        { "Key_SaveImage", { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) }, press(Cmd_SaveImage) },
        { "Key_LoadImage", { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L) }, press(Cmd_LoadImage) },
        { "Key_AnimSheet", { QKeySequence(Qt::CTRL | Qt::Key_G) },
            [this] {
                // A menu button's showMenu does not check whether the button is enabled, so this
                // check keeps the key out of reach in the same way click() does for the other
                // buttons.
                if (Cmd_AnimSheet->isEnabled())
                    Cmd_AnimSheet->showMenu();
            } },
    };
    QHash<QString, QString> keyText;
    for (const TKey& k : table) {
        // The actions are added to the window itself, so their keys work wherever the focus is
        // inside the window.
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(k.name));
        action->setShortcuts(k.keys);
        // run is copied into the lambda because the table is destroyed when this function returns.
        // UpdateEditState runs after every key, so the undo and redo captions follow what the key
        // did.
        connect(action, &QAction::triggered, this, [this, run = k.run] {
            RunGuarded(this, run);
            UpdateEditState();
        });
        addAction(action);
        keyText.insert(QLatin1String(k.name), KeyText(k.keys));
    }

    // The tooltip text takes one or two placeholders. value() yields an empty string for a key
    // name the table lacks, instead of failing.
    const auto tip
        = [&keyText](QWidget* control, const QString& text, std::initializer_list<const char*> keys) {
              QStringList shown;
              for (const char* key : keys)
                  shown << keyText.value(QLatin1String(key));
              control->setToolTip(
                  shown.size() == 1 ? text.arg(shown[0]) : text.arg(shown.value(0), shown.value(1)));
          };
    tip(Cmd_LoadRom, QStringLiteral("Open a ROM file (%1); the recent ROMs: right-click or %2"),
        { "Key_LoadRom", "Key_RecentRoms" });
    tip(Cmd_InsertRoutine, QStringLiteral("Install the table-driven animation routine, once per ROM (%1)"),
        { "Key_InsertRoutine" });
    tip(Cmd_LoadAnimations, QStringLiteral("Load the animations of the tileset numbered above (%1)"),
        { "Key_LoadAnimations" });
    tip(Cmd_SaveAnimations, QStringLiteral("Write the tileset's changed animations into the ROM (%1)"),
        { "Key_SaveAnimations" });
    tip(Cmd_Add, QStringLiteral("Add an animation to the tileset (%1)"), { "Key_Add" });
    tip(Cmd_Remove, QStringLiteral("Remove the selected animation (%1)"), { "Key_Remove" });
    tip(Cmd_Apply, QStringLiteral("Apply these options to the selected animation (%1)"), { "Key_Apply" });
    tip(Cmd_PlayAnim, QStringLiteral("Play or stop the preview (%1)"), { "Key_PlayAnim" });
    tip(Spin_AnimationNumber, QStringLiteral("The animation shown (next %1, previous %2)"),
        { "Key_NextAnimation", "Key_PreviousAnimation" });
    tip(SBar_AnimStep, QStringLiteral("The step shown (next %1, previous %2)"),
        { "Key_NextStep", "Key_PreviousStep" });
    tip(SBar_Size, QStringLiteral("The preview's display size (larger %1, smaller %2)"),
        { "Key_ZoomIn", "Key_ZoomOut" });
    tip(Cmd_Width_Minus, QStringLiteral("Arrange the frame's tiles narrower (%1)"), { "Key_Narrower" });
    tip(Cmd_Width_Plus, QStringLiteral("Arrange the frame's tiles wider (%1)"), { "Key_Wider" });
    tip(Chk_Edit, QStringLiteral("Paint the selected tile (%1)"), { "Key_EditTile" });
    tip(Cmd_ReloadTile, QStringLiteral("Drop the painting and show the tile as it is (%1)"),
        { "Key_ReloadTile" });
    tip(Cmd_SaveTile, QStringLiteral("Put the painted tile into the frame (%1)"), { "Key_SaveTile" });
    tip(Cmd_SaveImage, QStringLiteral("Export the shown frame as an image with its palette (%1)"),
        { "Key_SaveImage" });
    tip(Cmd_LoadImage, QStringLiteral("Import an image into the shown frame (%1)"), { "Key_LoadImage" });
    // Keeps the tooltip Cmd_AnimSheet already has and adds the key, so the button must exist with
    // its tooltip before this runs.
    tip(Cmd_AnimSheet, Cmd_AnimSheet->toolTip() + QStringLiteral(" (%1)"), { "Key_AnimSheet" });
    // These tooltips are built from the actions' captions as they are now, and show only the first
    // shortcut, so Redo names Ctrl+Y.
    for (QAction* undoOrRedo : { Act_Undo, Act_Redo })
        undoOrRedo->setToolTip(
            undoOrRedo->text() + QStringLiteral(" (") + KeyText(undoOrRedo->shortcuts()) + QLatin1Char(')'));
}
