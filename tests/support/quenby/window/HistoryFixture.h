// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The writing commands of the main window, each as a user runs it, for the
// transaction, undo and backup tests.

#include "QuenbyWindowFixture.h"
#include "support/FileErrors.h"
#include "tileeditor/GBATileEditor.h"
#include "ui/frmRepoint.h"

#include <QMenu>
#include <QTest>

namespace quenby_test {

class HistoryTest : public QuenbyWindowTest {
public:
    void EditorModeOn() { WriteWholeFile(SettingsPath(), "[Settings]\nEditorMode=1\n"); }

    // Selects door, paints dot (1, 0) of its shown frame in colour 7, types a
    // tile number and saves.
    void SaveDoor(int door, const QString& tileNumber)
    {
        SelectDoor(door);
        Click("optColors(7)");
        auto& canvas = *Find<GBATileEditor>("TileEdit");
        const QPoint at(1 * canvas.DotSize() + 2, 2);
        QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, at);
        Find<QLineEdit>("txtTileNumber")->setText(tileNumber);
        Trigger("mnuSave");
    }

    void ImportDoor(int door, const QByteArray& block)
    {
        SelectDoor(door);
        WriteWholeFile(dir.filePath("in.bin"), block);
        Answer(dir.filePath("in.bin"));
        Trigger("mnuImport");
    }

    // Fills the door amount dialog as a user does and presses OK; true when it closed.
    bool EditDoorAmount(const QString& amount, const QString& offset)
    {
        frmRepoint dialog(&Window());
        dialog.show();
        auto* newAmount = dialog.findChild<QLineEdit*>("txtNewAmount");
        newAmount->clear();
        QTest::keyClicks(newAmount, amount.isEmpty() || amount == "0" ? QStringLiteral("1") : amount);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("txtNewOffset"), offset);
        newAmount->setText(amount);
        dialog.findChild<QPushButton*>("cmdOK")->click();
        return dialog.result() == QDialog::Accepted;
    }

    // Raises a file error at the k-th write of the ROM from now on (1-based);
    // 0 only counts the writes.
    int* FailAtWrite(int k)
    {
        writesSeen = 0;
        Window().Session().SetBeforeEachWrite([this, k](qint64, qint64) {
            if (++writesSeen == k)
                throw EQuenbyFileError(QStringLiteral("Injected fault at write %1.").arg(k));
        });
        return &writesSeen;
    }

    QString UndoCaption() { return Action("mnuUndo")->text(); }
    void Trigger(const QString& name) { QuenbyWindowTest::Trigger(name); }
    QByteArray Rom() const { return QuenbyWindowTest::Rom(); }
    QString RedoCaption() { return Action("mnuRedo")->text(); }

    int writesSeen = 0;
};

} // namespace quenby_test
