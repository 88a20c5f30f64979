// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/FormHelpers.h"

#include "support/ProgramInfo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

void SetFormIcon(QWidget* window, const QString& iconName, bool setAsAppIcon)
{
    // A name with no resource gives a null icon, and then nothing changes, not even the window's
    // own icon.
    const QIcon icon = ResourceIcon(iconName);
    if (!window || icon.isNull())
        return;
    window->setWindowIcon(icon);
    if (!setAsAppIcon)
        return;
    // window() gives the widget's top-level window, but a dialog can still have a parent. The loop
    // climbs from owner to owner until it reaches a window with no parent.
    QWidget* topMost = window->window();
    while (topMost->parentWidget())
        topMost = topMost->parentWidget()->window();
    topMost->setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

namespace {
std::optional<QString> StringFor(
    const QObject* object, const char* idProperty, const QHash<int, QString>& stringTable)
{
    // A missing or non-numeric property converts to 0, which the id <= 0 test treats as "no
    // string", the same as an id the table lacks.
    const int id = object->property(idProperty).toInt();
    if (id <= 0 || !stringTable.contains(id))
        return std::nullopt;
    return stringTable.value(id);
}

void SetCaption(QWidget* control, const QString& caption)
{
    // A control of any other kind keeps its text, even when the table holds a string for its tag.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(caption);
}
}

void LocalizeForm(QWidget* window, const QHash<int, QString>& stringTable)
{
    // With an empty table, which is the default, the call changes nothing, so forms may call it
    // without a table.
    if (!window || stringTable.isEmpty())
        return;
    if (const auto caption = StringFor(window, "tag", stringTable))
        window->setWindowTitle(*caption);
    // findChildren searches recursively, so controls inside frames and nested widgets are reached
    // too.
    for (QWidget* control : window->findChildren<QWidget*>())
        if (const auto caption = StringFor(control, "tag", stringTable))
            SetCaption(control, *caption);
    for (QAction* item : window->findChildren<QAction*>())
        if (const auto caption = StringFor(item, "helpContextId", stringTable))
            item->setText(*caption);
}

void KeepControlsBelowCaption(QGroupBox* frame)
{
    // Only direct children are moved; grandchildren move along with their parents.
    const QList<QWidget*> controls = frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (controls.isEmpty())
        return;
    // The topmost control sets the shift. With a contents top of 18 and the highest control at y
    // 16, every control moves down by 2 and keeps its spacing; if none is too high, nothing moves.
    int top = controls.front()->y();
    for (QWidget* control : controls)
        top = qMin(top, control->y());
    const int shift = frame->contentsRect().top() - top;
    if (shift <= 0)
        return;
    for (QWidget* control : controls)
        control->move(control->x(), control->y() + shift);
}

QPoint PlaceInside(QSize frameSize, const QRect& available)
{
    // For example, an available area of 0,0 1920×1040 and a frame of 800×600 give (560, 220). A
    // frame 2000 wide gives x = -40, which qMax raises to 0.
    const int x = available.x() + (available.width() - frameSize.width()) / 2;
    const int y = available.y() + (available.height() - frameSize.height()) / 2;
    return { qMax(available.x(), x), qMax(available.y(), y) };
}

void ShowKeyInTip(QAction* action)
{
    QString text = action->text();
    // This removes the mnemonic markers, so "&Open ROM" reads "Open ROM".
    text.remove(QLatin1Char('&'));
    // shortcut() is only the first of the action's keys, so the tip names one key even when
    // several work.
    if (!action->shortcut().isEmpty())
        text += QStringLiteral(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    action->setToolTip(text);
}

QFont QuenbyWindowFont()
{
    QFont font;
    // The families are listed in order of preference; the first one the system has is used.
    font.setFamilies({ QStringLiteral("Tahoma"), QStringLiteral("Verdana"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed") });
    font.setPointSizeF(8.25);
    return font;
}
