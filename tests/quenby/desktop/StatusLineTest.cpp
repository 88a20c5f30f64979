// SPDX-License-Identifier: GPL-2.0-or-later
#include "HistoryFixture.h"
#include "ui/frmRepoint.h"

#include <QStatusBar>
#include <QTimer>

using namespace quenby_test;

class StatusLine : public HistoryTest {
protected:
    // Converted to std::string so that failures compare against, and print as, plain string
    // literals.
    std::string Status() { return Window().StatusText().toStdString(); }

    // Runs "Edit Door Amount" from its menu item and fills the dialog as a user does.
    void EditDoorAmountFromMenu(const QString& amount, const QString& offset)
    {
        // The dialog is modal, so Trigger does not return until it closes. The zero-time timer
        // runs this lambda inside the dialog's own event loop, once it is the active modal widget.
        QTimer::singleShot(0, [=] {
            auto* dialog = qobject_cast<frmRepoint*>(QApplication::activeModalWidget());
            // A failed ASSERT here returns only from the lambda, so the dialog is left open.
            ASSERT_NE(dialog, nullptr);
            auto* newAmount = dialog->findChild<QLineEdit*>("txtNewAmount");
            newAmount->setText(amount);
            dialog->findChild<QLineEdit*>("txtNewOffset")->setText(offset);
            dialog->findChild<QPushButton*>("cmdOK")->click();
            // If OK did not close the dialog, for example because the input was refused, rejecting
            // it lets Trigger return instead of blocking the test.
            if (dialog->isVisible())
                dialog->reject();
        });
        Trigger("mnuEditDoorAmount");
    }
};

TEST_F(StatusLine, EachWritingCommandSaysWhatItWroteWhere)
{
    EditorModeOn();
    OpenRom(DoorRom("BPEE", 10));
    EXPECT_EQ(Status(), "rom.gba opened: Pokémon Emerald, 10 doors at 0x90000");
    EXPECT_EQ(Window().windowTitle(), "Quenby - Editor Mode On - rom.gba");

    // Index 6 is the seventh door, named #07. The two cmdNext clicks move to frame 2.
    SelectDoor(6);
    Click("cmdNext");
    Click("cmdNext");
    Click("optColors(7)");
    auto& canvas = *Find<GBATileEditor>("TileEdit");
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // Frame 2 lies 2 × 32 bytes into door #07's graphics. The import below puts those graphics at
    // 0x92200, so the frame is at 0x92240.
    EXPECT_EQ(Status(), "Frame 2 of door #07 painted: Save writes it to 0x92240");

    Trigger("mnuSave");
    // The entry is at 0x90000 + 6 × 12 = 0x90048. The palette numbers, 8 bytes per door, are 6 × 8
    // = 0x30 past 0x90800.
    EXPECT_EQ(Status(), "Door #07 saved: entry at 0x90048, palette numbers at 0x90830, frame 2 at 0x92240");

    Trigger("mnuUndo");
    // Undo and Redo each name the action and the 32 frame bytes they touched.
    EXPECT_EQ(Status(), "Undone: Save door #07 (32 bytes at 0x92240 put back)");
    Trigger("mnuRedo");
    EXPECT_EQ(Status(), "Redone: Save door #07 (32 bytes at 0x92240 written again)");

    ImportDoor(6, QByteArray(DoorGraphicsSize, char(0x44)));
    // 768 bytes is 24 frames of 32 bytes each.
    EXPECT_EQ(Status(), "Door #07 imported from in.bin: 768 bytes at 0x92200");

    Answer(dir.filePath("out.bin"));
    Trigger("mnuExport");
    EXPECT_EQ(Status(),
        "Door #07 exported to " + QDir::toNativeSeparators(dir.filePath("out.bin")).toStdString()
            + " (768 bytes)");

    EditDoorAmountFromMenu("40", "98000");
    EXPECT_EQ(Status(), "Door table moved to 0x98000: 40 doors");
    // Shrinking from 40 to 38 doors asks a yes/no question; the queued answer accepts it.
    answers = { true }; // yes, two doors go
    EditDoorAmountFromMenu("38", "98000");
    EXPECT_EQ(Status(), "Door table at 0x98000 resized: 38 doors");
    ASSERT_TRUE(boxes.isEmpty()) << boxes.value(0).Text.toStdString();
    Trigger("mnuUndo");
    // An rfind at position 0 is a prefix test, so only the start of the undo message is fixed.
    EXPECT_EQ(Status().rfind("Undone: Edit Door Amount (", 0), 0u) << Status();
}

TEST_F(StatusLine, ANothingWrittenSaveSaysNothing)
{
    OpenRom(DoorRom("BPRE", 3));
    SelectDoor(1);
    const std::string opened = Status();
    // A door type that is not hex makes Save refuse, so it writes nothing and must leave the
    // status as it was when the ROM opened.
    Find<QLineEdit>("txtDoorType")->setText("xyz");
    Trigger("mnuSave");
    EXPECT_EQ(Status(), opened);
    // The export's file dialog is cancelled, so nothing is exported and the status again stays the
    // same.
    Cancel();
    Trigger("mnuExport");
    EXPECT_EQ(Status(), opened);
}

TEST_F(StatusLine, TheLineSitsBelowTheUnchangedClientArea)
{
    EditorModeOn();
    frmMain& window = OpenRom(DoorRom("AXVE", 3));
    window.show();
    QStatusBar* line = window.findChild<QStatusBar*>("staStatus");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    QWidget* client = window.centralWidget();
    EXPECT_EQ(client->size(), QSize(frmMain::EditorModeWidth, frmMain::ClientHeight));
    // The status line starts at or below the client area's bottom row, so it never covers the
    // controls.
    EXPECT_GE(line->y(), client->geometry().bottom());
    EXPECT_LE(line->geometry().bottom(), window.height() - 1);
    // The line must be at least one text line tall, or its message would be cut.
    EXPECT_GE(line->height(), line->fontMetrics().height());
    // A picture of the window for a person to look at.
    const QString shot = QString::fromLocal8Bit(qgetenv("QUENBY_SCREENSHOT"));
    // A screenshot is saved only when QUENBY_SCREENSHOT names a file, so normal runs write
    // nothing.
    if (!shot.isEmpty())
        window.grab().save(shot);
    // The narrow window keeps the line too, with the longest message a Save gives.
    Trigger("mnuEditorMode");
    SelectDoor(2);
    Trigger("mnuSave");
    // In normal mode nothing was painted, so the message names only the entry, at 0x90000 + 2 × 12
    // = 0x90018, and the palette numbers, at 2 × 8 = 0x10 past 0x90800.
    EXPECT_EQ(window.StatusText(), "Door #03 saved: entry at 0x90018, palette numbers at 0x90810");
    EXPECT_EQ(client->size(), QSize(frmMain::NormalWidth, frmMain::ClientHeight));
    EXPECT_GE(line->y(), client->geometry().bottom());
    if (!shot.isEmpty())
        window.grab().save(QString(shot).replace(QStringLiteral(".png"), QStringLiteral("-narrow.png")));
}
