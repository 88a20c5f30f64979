// SPDX-License-Identifier: GPL-2.0-or-later
#include "QuenbyWindowFixture.h"
#include "ui/frmRepoint.h"

#include <QTest>
#include <QTimer>

using namespace quenby_test;

namespace {
// BlankEntry is the 12-byte entry the model expects for each door that is added.
const QByteArray BlankEntry = QByteArray::fromHex("000000000000000800000008");

// The relocation step by step, for comparison: the old entries at the new
// place, blank entries for new doors, the all-zero end entry, 0xFF over the
// dropped entries and over the space the old table (and its end entry) gave up.
QByteArray Relocated(
    QByteArray rom, const GameFixture& game, qint32 t, int oldAmount, qint32 n, int newAmount)
{
    // `l` is the old table's length at 12 bytes per door, for example 120 for 10 doors.
    const qint32 l = 12 * oldAmount;
    const QByteArray old = rom.mid(t, l);
    // The end entry belongs to the old span only when the 12 bytes after the doors are all zero,
    // giving 132 rather than 120 for 10 doors.
    const qint32 oldSpan = rom.mid(t + l, 12) == QByteArray(12, '\0') ? l + 12 : l;
    auto put = [&rom](qint32 at, const QByteArray& bytes) { rom.replace(at, bytes.size(), bytes); };
    // left() keeps the first newAmount entries when shrinking, and the whole old table when
    // growing.
    QByteArray table = old.left(12 * newAmount);
    for (int j = oldAmount; j < newAmount; ++j)
        table += BlankEntry;
    table += QByteArray(12, '\0');
    // This pads the table with 0xFF over the dropped entries up to 12 × max(old, new + 1) bytes.
    // From 10 doors to 8, the 108 bytes grow to 120; from 10 to 12 the table is already 156 bytes
    // and gets no padding.
    table += QByteArray(12 * qMax(oldAmount, newAmount + 1) - table.size(), char(0xFF));
    // The old span is wiped before the new table is put in place, so an overlapping move keeps its
    // new entries on top. A table kept in place at the same or a larger size skips the wipe.
    if (t != n || oldAmount > newAmount)
        put(t, QByteArray(oldSpan, char(0xFF)));
    put(n, table);
    // The pointer is the ROM offset plus 0x08000000, stored little-endian at every pointer site.
    // For 0x98000 that gives the bytes 00 80 09 08.
    const quint32 pointer = 0x08000000u + quint32(n);
    QByteArray word;
    for (int i = 0; i < 4; ++i)
        word.append(char((pointer >> (8 * i)) & 0xFF));
    for (qint32 site : game.PointerSites)
        put(site, word);
    return rom;
}
} // namespace

class DoorAmountDialog : public QuenbyWindowTest {
protected:
    // The dialog's parent is the window, so it has to be destroyed before the base TearDown.
    std::unique_ptr<frmRepoint> dialog;

    void TearDown() override
    {
        dialog.reset(); // before the window that owns it
        QuenbyWindowTest::TearDown();
    }

    // The dialog is created on first use and shown without exec(), so the tests can drive it
    // directly. Only RunsModallyFromTheDoorsMenu opens it through the menu.
    frmRepoint& Dialog()
    {
        if (!dialog) {
            dialog = std::make_unique<frmRepoint>(&Window());
            dialog->show();
        }
        return *dialog;
    }
    QLineEdit* Box(const char* name) { return Dialog().findChild<QLineEdit*>(name); }
    QString Label(const char* name) { return Dialog().findChild<QLabel*>(name)->text(); }
    QPushButton* OK() { return Dialog().findChild<QPushButton*>("cmdOK"); }

    // Types the amount and then the offset, as a user fills the boxes, and presses OK.
    void Relocate(const QString& amount, const QString& offset)
    {
        Box("txtNewAmount")->clear();
        QTest::keyClicks(Box("txtNewAmount"), amount);
        Box("txtNewOffset")->clear();
        QTest::keyClicks(Box("txtNewOffset"), offset);
        if (!OK()->isEnabled()) {
            // A zero amount does not enable OK: edit the offset once with another amount first.
            Box("txtNewAmount")->setText("1");
            Box("txtNewOffset")->clear();
            QTest::keyClicks(Box("txtNewOffset"), offset);
            // The wanted amount is put back after OK has been enabled; changing the amount alone
            // leaves OK and the labels as they are.
            Box("txtNewAmount")->setText(amount);
        }
        OK()->click();
    }
};

TEST_F(DoorAmountDialog, LoadsTheCurrentTable)
{
    OpenRom(DoorRom("BPEE", 10));
    EXPECT_EQ(Dialog().windowTitle(), "Edit Door Amount");
    EXPECT_EQ(Box("txtOldAmount")->text(), "10");
    EXPECT_EQ(Box("txtNewAmount")->text(), "10");
    // Offsets show as bare hex with no prefix, and the new offset stays empty until it is typed.
    EXPECT_EQ(Box("txtOldOffset")->text(), "90000");
    EXPECT_EQ(Box("txtNewOffset")->text(), "");
    EXPECT_EQ(Box("txtNewOffset")->maxLength(), 6);
    EXPECT_EQ(Box("txtNewAmount")->maxLength(), 3);
    EXPECT_EQ(Label("lblDec"), "???");
    EXPECT_EQ(Label("lblHex"), "???");
    EXPECT_FALSE(OK()->isEnabled());
}

TEST_F(DoorAmountDialog, KeyboardGoesFromTheNewAmountToTheNewOffsetThenEnterRelocates)
{
    OpenRom(DoorRom("BPRE", 10));
    // The dialog is made the active window so that setFocus and the Tab key move real keyboard
    // focus.
    QApplication::setActiveWindow(&Dialog());
    Box("txtNewAmount")->setFocus();
    QTest::keyClicks(Box("txtNewAmount"), "12");
    QTest::keyClick(Box("txtNewAmount"), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Box("txtNewOffset"));
    QTest::keyClicks(Box("txtNewOffset"), "98000");
    // Return in the offset box presses OK, so the move happens without a click.
    QTest::keyClick(Box("txtNewOffset"), Qt::Key_Return);
    EXPECT_EQ(Window().iDoorAmount(), 12);
    EXPECT_EQ(Window().DoorTable(), 0x98000);
}

TEST_F(DoorAmountDialog, NeededBytesFollowTheOffsetEdits)
{
    OpenRom(DoorRom("AXVE", 10));
    Box("txtNewAmount")->clear();
    QTest::keyClicks(Box("txtNewAmount"), "20");
    EXPECT_EQ(Label("lblDec"), "???");
    QTest::keyClicks(Box("txtNewOffset"), "9");
    // The needed bytes are recomputed only on an offset edit: 20 doors × 12 = 240 = 0xF0.
    EXPECT_EQ(Label("lblDec"), "240");
    EXPECT_EQ(Label("lblHex"), "0xF0");
    EXPECT_TRUE(OK()->isEnabled());

    // Changing the amount alone shows nothing new; a zero amount leaves everything as it was.
    Box("txtNewAmount")->setText("0");
    EXPECT_EQ(Label("lblDec"), "240");
    QTest::keyClicks(Box("txtNewOffset"), "8");
    EXPECT_EQ(Label("lblDec"), "240");
    EXPECT_TRUE(OK()->isEnabled());
}

TEST_F(DoorAmountDialog, ZeroAmountKeepsOkDisabled)
{
    // With a ROM of zero doors the starting amount is 0, so typing an offset neither enables OK
    // nor fills the labels.
    OpenRom(DoorRom("AXVE", 0));
    QTest::keyClicks(Box("txtNewOffset"), "98000");
    EXPECT_FALSE(OK()->isEnabled());
    EXPECT_EQ(Label("lblDec"), "???");
}

TEST_F(DoorAmountDialog, AmountTakesDigitsPointAndBackspaceOnly)
{
    OpenRom(DoorRom("AXVE", 10));
    QLineEdit* amount = Box("txtNewAmount");
    amount->clear();
    // Letters, '-' and space are dropped while the digits stay; '.' is let through, so "1.5" can
    // be typed and is refused only when OK is pressed.
    QTest::keyClicks(amount, "1a-B 2");
    EXPECT_EQ(amount->text(), "12");
    QTest::keyClick(amount, Qt::Key_Backspace);
    EXPECT_EQ(amount->text(), "1");
    QTest::keyClicks(amount, ".5x9");
    EXPECT_EQ(amount->text(), "1.5");
}

struct MoveCase {
    const char* name;
    const char* game;
    qint32 newOffset;
    int newAmount;
    int questions; // doors removed, bytes that are not free overwritten: each asked, each answered Yes
};

// Names the case in a failure instead of its bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name << " (" << c.game << ")";
}

// This runs each MoveCase in the same window fixture as DoorAmountDialog.
class DoorTableMoves : public DoorAmountDialog, public ::testing::WithParamInterface<MoveCase> { };

TEST_P(DoorTableMoves, WriteTheTableTheWayTheDialogDescribes)
{
    const MoveCase& c = GetParam();
    const GameFixture& game = Game(c.game);
    frmMain& window = OpenRom(DoorRom(game.Code, 10));
    const QByteArray before = Rom();
    // Two Yes answers cover any case; the count of questions actually asked is checked against
    // c.questions.
    answers = { true, true };
    Relocate(QString::number(c.newAmount), QString::number(c.newOffset, 16));

    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(questions.size(), c.questions);
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
    // The Relocated model, given the fixture's 10-door table at TableOffset, sets the expected
    // bytes for every case.
    EXPECT_EQ(Rom(), Relocated(before, game, TableOffset, 10, c.newOffset, c.newAmount));
    EXPECT_EQ(window.DoorTable(), c.newOffset);
    EXPECT_EQ(window.iDoorAmount(), c.newAmount);
    EXPECT_EQ(Doors()->count(), c.newAmount);
    // After a move no door is selected.
    EXPECT_EQ(Doors()->currentRow(), -1);
}

// EndsAtTheLastByte needs 20 doors plus the end entry, 12 × 21 = 252 bytes, ending exactly at
// RomSize, so it is accepted with no question.
INSTANTIATE_TEST_SUITE_P(Cases, DoorTableMoves,
    ::testing::Values(MoveCase { "MovedTo12", "AXVE", FreeSpaceOffset, 12, 0 },
        MoveCase { "MovedTo12FireRed", "BPRE", FreeSpaceOffset, 12, 0 },
        MoveCase { "InPlaceTo8", "BPEE", TableOffset, 8, 1 },
        MoveCase { "InPlaceTo12", "BPEE", TableOffset, 12, 1 },
        MoveCase { "InPlaceSame", "AXVE", TableOffset, 10, 0 },
        MoveCase { "Overlap12BytesLaterTo11", "BPEE", TableOffset + 12, 11, 1 },
        // The 12 bytes past the old doors are its end entry, which the move gives up too.
        MoveCase { "Overlap12BytesLaterTo8", "AXVE", TableOffset + 12, 8, 1 },
        MoveCase { "Overlap12BytesEarlierTo12", "BPRE", TableOffset - 12, 12, 1 },
        MoveCase { "MovedTo3", "BPEE", FreeSpaceOffset + 0x100, 3, 1 },
        MoveCase { "MovedToNone", "AXVE", FreeSpaceOffset, 0, 1 },
        MoveCase { "EndsAtTheLastByte", "AXVE", RomSize - 12 * 21, 20, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DoorAmountDialog, TenToTwelveMovedByteByByte)
{
    const GameFixture& game = Game("AXVE");
    OpenRom(DoorRom(game.Code, 10));
    const QByteArray before = Rom();
    Relocate("12", "98000");

    const QByteArray after = Rom();
    for (qint32 site : game.PointerSites)
        EXPECT_EQ(after.mid(site, 4), QByteArray::fromHex("00800908")) << site;
    EXPECT_EQ(after.mid(0x98000, 120), before.mid(TableOffset, 120));
    EXPECT_EQ(after.mid(0x98000 + 120, 24), BlankEntry + BlankEntry);
    EXPECT_EQ(after.mid(TableOffset, 120), QByteArray(120, char(0xFF)));
    // The game's door lookup stops at the all-zero entry after the last door.
    EXPECT_EQ(after.mid(0x98000 + 144, 12), QByteArray(12, '\0'));
    // The 12 bytes after the new end entry are left as 0xFF.
    EXPECT_EQ(after.mid(0x98000 + 156, 12), QByteArray(12, char(0xFF)));
    // List entries count from 1: row 11 reads "Door #12".
    EXPECT_EQ(Doors()->item(11)->text(), "Door #12");
}

TEST_F(DoorAmountDialog, OverlappingMoveKeepsTheEntries)
{
    OpenRom(DoorRom("BPEE", 10));
    const QByteArray before = Rom();
    answers = { true }; // the 12 bytes after the old table are not free
    // The new table starts 12 bytes later, so only the old table's first entry is cleared to 0xFF.
    Relocate("11", "9000C");
    const QByteArray after = Rom();
    EXPECT_EQ(after.mid(TableOffset, 12), QByteArray(12, char(0xFF)));
    EXPECT_EQ(after.mid(TableOffset + 12, 120), before.mid(TableOffset, 120));
    EXPECT_EQ(after.mid(TableOffset + 132, 12), BlankEntry);
    EXPECT_EQ(Doors()->count(), 11);
}

TEST_F(DoorAmountDialog, RefusesTextsAndPlacesThatWouldDamageTheRom)
{
    struct Refusal {
        const char* amount;
        const char* offset;
        const char* box; // the box the message is about
    };
    const Refusal refusals[] = {
        { "", "98000", "amount" },
        { ".", "98000", "amount" },
        { "1.5", "98000", "amount" },
        { "12", "9800G", "offset" },
        { "12", "9FF80", "fit" }, // 144 bytes from 0x9FF80 pass the end
        { "8", "9FFA0", "fit" }, // fewer doors still write 120 bytes there
        { "12", "FFFFFF", "fit" },
    };
    OpenRom(DoorRom("BPRE", 10));
    const QByteArray before = Rom();
    for (const Refusal& r : refusals) {
        boxes.clear();
        Box("txtNewAmount")->setText(r.amount);
        Box("txtNewOffset")->setText(QString());
        // Editing the offset with a non-zero amount enables OK.
        Box("txtNewAmount")->setText("1");
        QTest::keyClicks(Box("txtNewOffset"), r.offset);
        Box("txtNewAmount")->setText(r.amount);
        OK()->click();
        ASSERT_EQ(boxes.size(), 1) << r.amount << " " << r.offset;
        const QString text = boxes[0].Text;
        // "fit" stands for the phrase "does not fit"; any other box name must appear in the
        // message as it is.
        EXPECT_TRUE(text.contains(QString::fromLatin1(r.box == std::string("fit") ? "does not fit" : r.box)))
            << text.toStdString();
        EXPECT_TRUE(text.contains("Nothing was written")) << text.toStdString();
        EXPECT_EQ(Rom(), before);
        // A refusal neither accepts nor closes the dialog, so the user can give another value.
        EXPECT_NE(Dialog().result(), QDialog::Accepted);
        EXPECT_TRUE(Dialog().isVisible());
    }
    EXPECT_EQ(Window().DoorTable(), TableOffset);
    EXPECT_EQ(Doors()->count(), 10);
}

TEST_F(DoorAmountDialog, EmptyOffsetDoesNothing)
{
    OpenRom(DoorRom("AXVE", 10));
    const QByteArray before = Rom();
    QTest::keyClicks(Box("txtNewOffset"), "9");
    Box("txtNewOffset")->clear();
    // After an offset edit OK stays enabled even once the box is cleared again. Pressing it then
    // shows no message and writes nothing.
    ASSERT_TRUE(OK()->isEnabled());
    OK()->click();
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(Rom(), before);
    EXPECT_TRUE(Dialog().isVisible());
}

TEST_F(DoorAmountDialog, PointerSitesOutsideAShortRomLeaveTheTableReadOnly)
{
    // A FireRed image that ends between its first and its last pointer site.
    RomBuilder rom(0x5B300);
    // The image is 0x5B300 bytes long, so the site at 0x5B2CC fits but a later one does not; both
    // sites point to 0x50000.
    rom.GameCode("BPRE").Pointer(0x5B298, 0x50000).Pointer(0x5B2CC, 0x50000);
    for (int i = 0; i < 3; ++i)
        rom.Byte(0x50000 + 12 * i + 11, 0x08).Byte(0x50000 + 12 * i + 7, 0x08);
    // The block of free space at 0x58000 shows the move is refused even with room to spare.
    rom.Fill(0x58000, 0x1000, char(0xFF));
    OpenRom(rom);
    // Loading raises one message and leaves the door list empty.
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains("the door table pointer at 0x5B300 lies outside the ROM file"))
        << boxes[0].Text.toStdString();
    EXPECT_EQ(Doors()->count(), 0);
    const QByteArray before = Rom();
    boxes.clear();
    Trigger("mnuEditDoorAmount");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.endsWith("Nothing was written.")) << boxes[0].Text.toStdString();
    // The dialog itself refuses as well, adding a second message with the ROM unchanged.
    Relocate("4", "58000");
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_EQ(Rom(), before);
}

TEST_F(DoorAmountDialog, RunsModallyFromTheDoorsMenu)
{
    OpenRom(DoorRom("BPEE", 10));
    const QByteArray before = Rom();
    bool seen = false;
    // A zero-delay timer fires inside the modal dialog's own event loop, which is the only way to
    // reach it while Trigger blocks.
    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<frmRepoint*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        seen = true;
        shown->findChild<QPushButton*>("cmdCancel")->click();
    });
    Trigger("mnuEditDoorAmount");
    EXPECT_TRUE(seen);
    EXPECT_EQ(Rom(), before);
    // Cancel keeps the selection at row 0; a completed move below clears it to -1.
    EXPECT_EQ(Doors()->currentRow(), 0);

    QTimer::singleShot(0, [&] {
        auto* shown = qobject_cast<frmRepoint*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        auto* amount = shown->findChild<QLineEdit*>("txtNewAmount");
        amount->setText("11");
        QTest::keyClicks(shown->findChild<QLineEdit*>("txtNewOffset"), "98000");
        shown->findChild<QPushButton*>("cmdOK")->click();
    });
    Trigger("mnuEditDoorAmount");
    EXPECT_EQ(Doors()->count(), 11);
    EXPECT_EQ(Doors()->currentRow(), -1);
    // With no door selected, Save writes nothing.
    const QByteArray moved = Rom();
    Trigger("mnuSave");
    EXPECT_EQ(Rom(), moved);
}

// The header and the game's table pointers are never written over; the
// dialog stays open so another offset can be given.
TEST_F(DoorAmountDialog, RefusesTheCartridgeHeaderAndThePointerSites)
{
    struct Refusal {
        const char* game;
        const char* offset;
        const char* named; // the range the message names
    };
    const Refusal refusals[] = {
        { "BPEE", "0", "in the cartridge header (0x0–0xFF)" },
        { "BPEE", "A0", "in the cartridge header (0x0–0xFF)" },
        { "AXVE", "F8", "in the cartridge header (0x0–0xFF)" },
        { "BPRE", "5B290", "pointer at 0x5B298–0x5B29B" }, // inside door 0
        { "AXVE", "586D0", "pointer at 0x586DC–0x586DF" }, { "BPEE", "8A950", "pointer at 0x8A950–0x8A953" },
        { "BPRE", "5B37F", "pointer at 0x5B37C–0x5B37F" }, // over the last site's last byte only
    };
    for (const Refusal& r : refusals) {
        // The dialog is dropped so each game's window gets a dialog of its own.
        dialog.reset();
        OpenRom(DoorRom(r.game, 10));
        const QByteArray before = Rom();
        boxes.clear();
        questions.clear();
        // Yes answers are ready, yet none is asked for: the header and pointer sites are refused
        // before any question.
        answers = { true, true };
        Relocate("12", r.offset);
        ASSERT_EQ(boxes.size(), 1) << r.game << " " << r.offset;
        const QString text = boxes[0].Text;
        EXPECT_TRUE(text.contains(QString::fromUtf8(r.named))) << text.toStdString();
        EXPECT_TRUE(text.contains("The new table (156 bytes at 0x")) << text.toStdString();
        EXPECT_TRUE(text.contains("Nothing was written")) << text.toStdString();
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_EQ(Rom(), before) << r.offset;
        EXPECT_TRUE(Dialog().isVisible());

        // Asked again: a free place is taken.
        boxes.clear();
        // The same open dialog then accepts a free offset.
        Relocate("12", "98000");
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_EQ(Dialog().result(), QDialog::Accepted);
        EXPECT_EQ(Window().DoorTable(), 0x98000);
    }
}

TEST_F(DoorAmountDialog, OverwritingDataIsConfirmedWithTheCountAndNoAsDefault)
{
    const GameFixture& game = Game("BPEE");
    OpenRom(DoorRom(game.Code, 10));
    const QByteArray before = Rom();

    // With no answers queued, the question takes its default No, so nothing is written and the
    // dialog stays open.
    Relocate("12", "91000"); // door 0's graphics; the default answer is No
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(
        questions[0].Text.contains("The new table (156 bytes at 0x91000–0x9109B) would overwrite 156 bytes "
                                   "that are not free space (0xFF)"))
        << questions[0].Text.toStdString();
    EXPECT_EQ(Rom(), before);
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_NE(Dialog().result(), QDialog::Accepted);

    answers = { true };
    Relocate("12", "91000");
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(Rom(), Relocated(before, game, TableOffset, 10, 0x91000, 12));
    EXPECT_EQ(Dialog().result(), QDialog::Accepted);
}

TEST_F(DoorAmountDialog, TheOldTableCountsAsFreeSpace)
{
    RomBuilder rom = DoorRom("AXVE", 10);
    // The old end entry and the 12 bytes after it become 0xFF, so the old table is 120 bytes of
    // doors with 24 free bytes behind it.
    rom.Fill(TableOffset + 120, 24, char(0xFF));
    OpenRom(rom);

    // 108 of the 132 bytes (10 doors and the end entry) are the old table, the other 24 are free.
    Relocate("10", "9000C");
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(Window().DoorTable(), TableOffset + 12);
    EXPECT_EQ(Doors()->count(), 10);

    // Further on, only the bytes beyond the old table count.
    dialog.reset();
    // The old table with its end entry now spans 0x9000C to 0x90090, and the new 132 bytes run
    // from 0x90024 to 0x900A8. Only the 24 bytes in between are counted.
    Relocate("10", "90024");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].Text.contains("would overwrite 24 bytes")) << questions[0].Text.toStdString();
}

TEST_F(DoorAmountDialog, RemovingDoorsIsConfirmedFirst)
{
    OpenRom(DoorRom("BPRE", 10));
    const QByteArray before = Rom();
    // Cutting 10 doors to 7 names the range with two-digit numbers, and the default No keeps all
    // 10.
    Relocate("7", "90000");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].Text.startsWith("Doors #08–#10 will be removed."))
        << questions[0].Text.toStdString();
    EXPECT_EQ(Rom(), before);
    EXPECT_EQ(Doors()->count(), 10);

    answers = { true };
    Relocate("9", "90000");
    ASSERT_EQ(questions.size(), 2);
    // With only one door removed, the message uses the singular.
    EXPECT_TRUE(questions[1].Text.startsWith("Door #10 will be removed.")) << questions[1].Text.toStdString();
    EXPECT_EQ(Doors()->count(), 9);
}
