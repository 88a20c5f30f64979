// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class QTimer;

// The about box: program name, version, origin and credits; its icon drifts
// down a pixel a second (tmrEffects) and starts again at the top.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    static constexpr int IconTop = 16;
    static constexpr int IconBottom = 152;

private slots:
    void tmrEffectsTimer();

private:
    void BuildControls();
    QLabel* imgIcon = nullptr;
    QTimer* tmrEffects = nullptr;
};
