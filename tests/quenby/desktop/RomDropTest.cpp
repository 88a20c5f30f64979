// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace quenby_test;

class RomDrop : public QuenbyWindowTest {
protected:
    // Drags urls over target and drops them there, as a file manager does;
    // returns whether the drag was accepted.
    bool Drop(QWidget* target, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QCoreApplication::processEvents(); // the ROM opens once the drop has ended
        return drop.isAccepted();
    }
    QString Rom(const QString& name, const QByteArray& code = "BPEE", int doors = 3)
    {
        const QString path = dir.filePath(name);
        DoorRom(code, doors).WriteTo(path);
        return path;
    }
};

TEST_F(RomDrop, ADroppedRomOpensAsOpenRomWould)
{
    const QString path = Rom("dropped.gba");
    ASSERT_TRUE(Drop(&Window(), { QUrl::fromLocalFile(path) }));
    EXPECT_EQ(Window().sFilePath(), path);
    EXPECT_EQ(Doors()->count(), 3);
    EXPECT_EQ(Doors()->currentRow(), 0);
    EXPECT_EQ(Caption("lblHeader"), "BPEE");
    EXPECT_TRUE(Action("mnuSave")->isEnabled());
    EXPECT_EQ(Action("mnuRecentRom(1)")->text(), "&1 dropped.gba");
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(dialogs.Requests.isEmpty()); // no dialog asked

    // On a text box the ROM opens too; the box does not take the path as text.
    const QString other = Rom("other.agb", "AXVE", 2);
    auto* box = Find<QLineEdit>("txtTileNumber");
    ASSERT_TRUE(Drop(box, { QUrl::fromLocalFile(other) }));
    EXPECT_EQ(Window().sFilePath(), other);
    EXPECT_EQ(Doors()->count(), 2);
    EXPECT_EQ(box->text(), "100"); // door 1 of the dropped ROM
}

TEST_F(RomDrop, AnUnsupportedRomIsRefusedAsOpenRomRefusesIt)
{
    OpenRom(DoorRom("BPRE", 2));
    const QString path = dir.filePath("other-game.gba");
    RomBuilder(0x1000).GameCode("AGBJ").WriteTo(path);
    ASSERT_TRUE(Drop(&Window(), { QUrl::fromLocalFile(path) }));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].Text, "Error - Your ROM is unsupported");
    EXPECT_TRUE(Window().sFilePath().isEmpty());
}

TEST_F(RomDrop, OtherDropsAreNotTaken)
{
    const QString rom = Rom("a.gba");
    const QString text = dir.filePath("notes.txt");
    WriteWholeFile(text, "x");
    WriteWholeFile(dir.filePath("door.bin"), QByteArray(768, 0));
    const QList<QList<QUrl>> refused {
        { QUrl::fromLocalFile(text) },
        { QUrl::fromLocalFile(dir.filePath("door.bin")) }, // a door animation file, not a ROM
        { QUrl::fromLocalFile(rom), QUrl::fromLocalFile(Rom("b.gba")) }, // which one?
        { QUrl(QStringLiteral("https://example.org/rom.gba")) },
        {},
    };
    for (const QList<QUrl>& urls : refused)
        EXPECT_FALSE(Drop(&Window(), urls)) << urls.value(0).toString().toStdString();
    EXPECT_TRUE(Window().sFilePath().isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
}
