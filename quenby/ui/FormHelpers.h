// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QFont>
#include <QHash>
#include <QPoint>
#include <QRect>
#include <QString>

class QAction;
class QGroupBox;
class QWidget;

// Gives window the named icon resource ("AAA" is the program icon); with
// setAsAppIcon the top-most owner and the application get it too, so the task
// bar and task switcher show it.
void SetFormIcon(QWidget* window, const QString& iconName, bool setAsAppIcon);

// Replaces captions from a string table: the window's caption when its "tag"
// property is a positive number, each child's caption (text) when its "tag"
// (menu actions: "helpContextId") is a positive number that the table holds.
// The program carries no string table, so all captions stay as designed.
void LocalizeForm(QWidget* window, const QHash<int, QString>& stringTable = {});

// Moves a frame's controls down as far as the style's caption needs, so that
// none of them sits on the caption or the frame's top line.
void KeepControlsBelowCaption(QGroupBox* frame);

// Top-left corner for a window of frameSize centred in available (a screen's
// available geometry) and kept inside it; a window larger than available
// keeps its top-left corner, and so its title bar, on the screen.
QPoint PlaceInside(QSize frameSize, const QRect& available);

// The action's tool tip: its text and its first key ("Open ROM (Ctrl+O)").
void ShowKeyInTip(QAction* action);

// The windows' font: Tahoma 8.25, or the closest narrow font the system has.
QFont QuenbyWindowFont();
