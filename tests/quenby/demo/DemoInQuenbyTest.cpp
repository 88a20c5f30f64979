// SPDX-License-Identifier: GPL-2.0-or-later
// The demo ROM in Quenby: a FireRed-shaped game whose door table the window lists.
#include "DemoDrawings.h"
#include "DemoLayout.h"
#include "DemoRom.h"
#include "QuenbyWindowFixture.h"
#include "ui/frmRepoint.h"

#include <QTest>

using namespace quenby_test;

namespace {
const QByteArray& DemoRomBytes()
{
    // Built once on first call and shared by both tests; each test writes a copy to its own file,
    // so these bytes stay available for the final comparisons.
    static const QByteArray rom = MakeDemoRom();
    return rom;
}

class DemoInQuenby : public QuenbyWindowTest { };

TEST_F(DemoInQuenby, ListsTheSixDoorsWithTheirGraphics)
{
    const QString path = dir.filePath(QStringLiteral("demo-firered.gba"));
    WriteWholeFile(path, DemoRomBytes());
    frmMain& window = OpenRomPath(path);

    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Caption("lblName"), QStringLiteral("Pokémon Fire Red"));
    EXPECT_EQ(Caption("lblHeader"), QStringLiteral("BPRE"));
    // The window keeps the table as a file offset, so the mask drops the pointer's high bits
    // before comparing.
    EXPECT_EQ(window.DoorTable(), DEMO_DOOR_TABLE & 0x01FFFFFF);
    ASSERT_EQ(window.iDoorAmount(), 6);
    ASSERT_EQ(Doors()->count(), 6);
    EXPECT_EQ(Doors()->item(5)->text(), QStringLiteral("Door #06"));

    const QByteArray rom = ReadWholeFile(path);
    for (int door = 0; door < 6; ++door) {
        SelectDoor(door);
        bool ok = false;
        // txtGraphics holds a hexadecimal file offset; the 768 bytes there must equal that door's
        // drawing in the demo ROM.
        const qint32 graphics = Text("txtGraphics").toInt(&ok, 16);
        ASSERT_TRUE(ok) << door;
        EXPECT_EQ(rom.mid(graphics, 768), DemoDoorGraphics(door)) << door;
    }
    SelectDoor(1);
    EXPECT_EQ(Text("txtTileNumber"), QStringLiteral("62"));
    EXPECT_EQ(Text("txtDoorType"), QStringLiteral("101")); // sliding, 1 × 2 blocks
    EXPECT_EQ(rom, DemoRomBytes()) << "opening only reads";
}

// What once damaged the demo ROM: a door table over door graphics, a door
// table in the cartridge header, a 100-byte door import.
TEST_F(DemoInQuenby, PlacesAndFilesThatWouldDamageItAreRefusedOrConfirmed)
{
    const QString path = dir.filePath(QStringLiteral("demo-firered.gba"));
    WriteWholeFile(path, DemoRomBytes());
    OpenRomPath(path);
    SelectDoor(0);
    const QString graphics = Text("txtGraphics");
    // Fills a new frmRepoint dialog as a user would, typing the offset key by key, clicks OK and
    // reports whether the dialog was accepted.
    auto editDoorAmount = [this](const QString& amount, const QString& offset) {
        frmRepoint dialog(&Window());
        dialog.show();
        auto* newAmount = dialog.findChild<QLineEdit*>("txtNewAmount");
        newAmount->setText(amount);
        QTest::keyClicks(dialog.findChild<QLineEdit*>("txtNewOffset"), offset);
        dialog.findChild<QPushButton*>("cmdOK")->click();
        return dialog.result() == QDialog::Accepted;
    };

    // A new table at door 0's graphics offset would cover them, so exactly one question is asked
    // and the dialog is not accepted.
    EXPECT_FALSE(editDoorAmount("7", graphics)); // No, the default
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].Text.contains("that are not free space")) << questions[0].Text.toStdString();

    // An offset inside the cartridge header is refused with a box, not a question.
    EXPECT_FALSE(editDoorAmount("7", "A0"));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains("cartridge header")) << boxes[0].Text.toStdString();

    WriteWholeFile(dir.filePath("short.bin"), QByteArray(100, char(0x11)));
    Answer(dir.filePath("short.bin"));
    Trigger("mnuImport");
    // boxes is not cleared between steps, so the import's refusal is the second entry.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].Text.contains("holds 100 bytes")) << boxes[1].Text.toStdString();

    // None of the three refusals wrote to the file, and none left anything to undo.
    EXPECT_EQ(ReadWholeFile(path), DemoRomBytes());
    EXPECT_EQ(Caption("lblHeader"), QStringLiteral("BPRE"));
    EXPECT_FALSE(Action("mnuUndo")->isEnabled());
}
} // namespace
