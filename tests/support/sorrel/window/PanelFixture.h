// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "AnimatedWindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>

// The animated test game in the real window, with the option panel's controls at hand.
class PanelTest : public AnimatedWindowTest {
protected:
    // Loads the tileset, which must load without an error box.
    void Load(int tileset)
    {
        AnimatedWindowTest::Load(tileset);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }

    QScrollBar* Bar(const char* name) const { return Control<QScrollBar>(name); }
    QSpinBox* Spin(const char* name) const { return Control<QSpinBox>(name); }
    QCheckBox* Check(const char* name) const { return Control<QCheckBox>(name); }
    QString Text(const char* name) const
    {
        if (auto* button = window->findChild<QPushButton*>(QLatin1String(name)))
            return button->text();
        return Control<QLabel>(name)->text();
    }
    QTimer* Timer() const { return window->findChild<QTimer*>(QStringLiteral("Timer_Anim")); }
    // A mouse event on a control, in its own pixels, with the left button.
    void Mouse(const char* name, QEvent::Type type, QPoint at)
    {
        QWidget* w = Control(name);
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    void Press(const char* name, QPoint at) { Mouse(name, QEvent::MouseButtonPress, at); }
    void Move(const char* name, QPoint at) { Mouse(name, QEvent::MouseMove, at); }
    void Release(const char* name, QPoint at) { Mouse(name, QEvent::MouseButtonRelease, at); }

    const TAnimHeader& Header(int n) const { return state->Headers.at(n); }
    const TAnimData& Anim(int n) const { return state->Anims.at(n); }
    QByteArray FrameOf(int n, int step) const { return *state->Anims.at(n).Frames.at(step); }

    // Saves the window as the user sees it, for a look by eye.
    void Snapshot(const QString& name) const
    {
        if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS"); !dir.isEmpty())
            window->grab().save(
                QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};
