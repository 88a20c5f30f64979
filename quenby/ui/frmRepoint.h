// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDialog>

class DoorAmountHost;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Edit Door Amount": moves the door table to a new offset and grows or
// shrinks it in one step, then points every pointer site of the game at it.
class frmRepoint : public QDialog {
    Q_OBJECT
public:
    explicit frmRepoint(DoorAmountHost* owner);

    static constexpr int ClientWidth = 272;
    static constexpr int ClientHeight = 185;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormLoad();
    void txtNewOffsetChange();
    void cmdOKClick();
    // Puts the first free place for the new amount into the new offset box.
    void cmdFindFreeSpaceClick();
    // Checks the texts and the file; shows why and returns false when nothing may be written.
    bool Relocate();

    DoorAmountHost* host;

    QGroupBox* fraAmount = nullptr;
    QLabel* lblOldAmount = nullptr;
    QLineEdit* txtOldAmount = nullptr;
    QLabel* lblNewAmount = nullptr;
    QLineEdit* txtNewAmount = nullptr;
    QGroupBox* fraOffset = nullptr;
    QLabel* lblOldOffset = nullptr;
    QLineEdit* txt1 = nullptr;
    QLineEdit* txtOldOffset = nullptr;
    QLabel* lblNewOffset = nullptr;
    QLineEdit* txt2 = nullptr;
    QLineEdit* txtNewOffset = nullptr;
    QLabel* lblNeededBytes = nullptr;
    QLabel* lbl1 = nullptr;
    QLabel* lblDec = nullptr;
    QLabel* lbl2 = nullptr;
    QLabel* lblHex = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdFindFreeSpace = nullptr;
};
