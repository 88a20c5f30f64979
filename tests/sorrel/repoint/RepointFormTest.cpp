// SPDX-License-Identifier: GPL-2.0-or-later
#include "ui/RepointForm.h"
#include "RomBuilder.h"
#include "SorrelTestSupport.h"
#include "config/Configuration.h"
#include "rom/Rom.h"
#include "ui/CommandGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Every byte outside the two regions below is 0x11 (see SetUp), so searches for 0xFF or 0x00 only
// hit those 0x40 bytes.
constexpr qint32 RomSize = 0x20000;
constexpr qint32 FreeRegion = 0x10000; // 0x40 bytes of 0xFF
constexpr qint32 ZeroRegion = 0x18000; // 0x40 bytes of 0x00

class RepointFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Error boxes are recorded instead of shown, so tests can compare their texts; the
        // previous handler is put back in TearDown.
        previousErrorBox = SetErrorBoxHandler([this](QWidget*, const QString& m) { ErrorBoxes << m; });
        RomBuilder builder(RomSize, char(0x11));
        // The game code matters to APlaceChosenForOneRomIsNotOfferedForAnother, which opens a
        // second ROM with another one.
        builder.GameCode("BPRE").Fill(FreeRegion, 0x40, char(0xFF)).Fill(ZeroRegion, 0x40, 0);
        rom.FileName = builder.WriteTo(dir.filePath("repoint.gba"));
        rom.OpenFile();
        configuration = std::make_unique<TConfiguration>(rom, dir.path());
        form = std::make_unique<TRepointForm>(rom, *configuration);
    }
    void TearDown() override
    {
        // The form is destroyed before the ROM it was built on is closed.
        form.reset();
        rom.CloseFile();
        SetErrorBoxHandler(previousErrorBox);
    }

    template <class W> W* Control(const char* name) const
    {
        // A missing name is reported as a failure naming the control, and the null pointer is
        // still returned.
        W* widget = form->findChild<W*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* Edit(const char* name) const { return Control<QLineEdit>(name); }
    QPushButton* Button(const char* name) const { return Control<QPushButton>(name); }
    QListWidget* Results() const { return Control<QListWidget>("Lst_Result"); }
    QStringList ResultTexts() const
    {
        // Texts of the result rows, top to bottom.
        QStringList texts;
        for (int i = 0; i < Results()->count(); ++i)
            texts << Results()->item(i)->text();
        return texts;
    }

    // Opens the dialog without blocking, as AskOffset would.
    void Open(qint32 start, qint32 end, qint32 size, quint8 searchByte = 0xFF)
    {
        // Shown without running a modal loop, so a test can click and inspect the dialog, then
        // call TakeResult or close it itself.
        form->PrepareOpening(start, end, size, searchByte, QStringLiteral("Test block"));
        form->show();
    }
    // In search mode Cmd_OK runs the search.
    void Search() { Button("Cmd_OK")->click(); }
    void ChooseSpecify() { Control<QRadioButton>("Chk_Specify")->click(); }
    void DoubleClickResult(int row)
    {
        QListWidget* list = Results();
        const QPoint at = list->visualItemRect(list->item(row)).center();
        // As a mouse delivers it: a click, then the second press as a double click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        // The release after the double click ends the second press, as a real mouse would.
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    }

    // Runs the modal AskOffset; interact runs while it is open. The dialog is
    // closed afterwards in any case, so a failing test never hangs.
    qint32 AskModally(const std::function<qint32()>& ask, const std::function<void()>& interact)
    {
        // Queues interact on a zero-delay timer bound to the form, so it runs inside the modal
        // loop that ask starts; capturing by reference holds because ask blocks until the dialog
        // closes.
        QTimer::singleShot(0, form.get(), [&] {
            interact();
            if (form->isVisible())
                form->close();
        });
        return ask();
    }

    QTemporaryDir dir;
    TRom rom;
    std::unique_ptr<TConfiguration> configuration;
    std::unique_ptr<TRepointForm> form;
    MessageRecorder messages;
    QStringList ErrorBoxes;
    ErrorBoxHandler previousErrorBox;
};

TEST_F(RepointFormTest, ControlsStartAtTheirDesignPlaces)
{
    struct Row {
        const char* name;
        QRect geometry; // empty size: only the position is fixed
        const char* text;
        bool enabled;
    };
    // Each row: where the control starts, its size unless empty, the text it shows and whether it
    // starts enabled.
    const Row rows[] = {
        { "Chk_Search", QRect(8, 8, 0, 0), "Seach for bytes", true },
        { "Label1", QRect(8, 32, 0, 0), "Bytes to look for:", true },
        { "Cbo_Byte", QRect(112, 32, 49, 22), "FF", true },
        { "Chk_SearchArea", QRect(8, 56, 0, 0), "Specify searched area from", true },
        { "Txt_From", QRect(8, 80, 113, 21), "$6B0000", true },
        { "Label3", QRect(128, 80, 0, 0), "to", false },
        { "Txt_To", QRect(152, 80, 113, 21), "", false },
        { "Label2", QRect(8, 112, 0, 0), "Needed bytes:", true },
        { "Txt_Size", QRect(96, 112, 89, 21), "1", true },
        { "Cmd_OK", QRect(192, 112, 73, 25), "OK", true },
        { "Lst_Result", QRect(8, 144, 257, 129), "", true },
        { "Chk_Specify", QRect(8, 288, 0, 0), "Specify", true },
        { "Label4", QRect(8, 320, 0, 0), "Offset:", false },
        { "Txt_Offset", QRect(56, 320, 89, 21), "", false },
        { "Cmd_Repoint", QRect(8, 352, 257, 25), "Repoint", false },
    };
    for (const Row& row : rows) {
        QWidget* w = Control<QWidget>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->pos(), row.geometry.topLeft()) << row.name;
        // A QRect given as 0 × 0 has an empty size, which skips the size check.
        if (!row.geometry.size().isEmpty()) {
            EXPECT_EQ(w->size(), row.geometry.size()) << row.name;
        }
        // The shown text is read per widget kind; a widget of any other kind compares as empty
        // text.
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            text = c->currentText();
        EXPECT_EQ(text, QString::fromUtf8(row.text)) << row.name;
        EXPECT_EQ(w->isEnabled(), row.enabled) << row.name;
    }
    EXPECT_EQ(form->size(), QSize(270, 380));
    EXPECT_EQ(form->windowTitle(), "Repoint");
    EXPECT_TRUE(Control<QRadioButton>("Chk_Search")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("Chk_Specify")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("Chk_SearchArea")->isChecked());
    EXPECT_EQ(Control<QComboBox>("Cbo_Byte")->count(), 2);
    EXPECT_EQ(Control<QComboBox>("Cbo_Byte")->itemText(0), "00");
    // Being the default button is what lets Enter in the offset field repoint, as
    // EnterInTheOffsetRepoints checks.
    EXPECT_TRUE(Button("Cmd_Repoint")->isDefault());
    // No choice has been made yet, which getLastResult reports as -1.
    EXPECT_EQ(form->getLastResult(), -1);
}

TEST_F(RepointFormTest, CaptionsFitBeforeTheControlBesideThem)
{
    const QPair<const char*, const char*> pairs[] = { { "Label1", "Cbo_Byte" }, { "Label3", "Txt_To" },
        { "Label2", "Txt_Size" }, { "Label4", "Txt_Offset" } };
    for (const auto& [label, next] : pairs) {
        QLabel* l = Control<QLabel>(label);
        EXPECT_GE(l->width(), l->sizeHint().width()) << label;
        // right() is x + width - 1, so Label1 at x 8 may be up to 105 wide: 8 + 105 - 1 = 112,
        // Cbo_Byte's x.
        EXPECT_LE(l->geometry().right(), Control<QWidget>(next)->x()) << label;
    }
    for (const char* name : { "Chk_Search", "Chk_SearchArea", "Chk_Specify" }) {
        QWidget* w = Control<QWidget>(name);
        EXPECT_GE(w->width(), w->sizeHint().width()) << name;
        EXPECT_LE(w->geometry().right(), form->width()) << name;
    }
}

TEST_F(RepointFormTest, TabOrderRunsFromOkToRepoint)
{
    const QStringList expected { "Cmd_OK", "Lst_Result", "Chk_Specify", "Chk_Search", "Cbo_Byte",
        "Chk_SearchArea", "Txt_From", "Txt_To", "Txt_Size", "Txt_Offset", "Cmd_Repoint" };
    QStringList order;
    QWidget* w = Button("Cmd_OK");
    // Walks the focus chain from Cmd_OK and keeps each expected name at its first visit; the
    // 200-step bound ends the walk if the chain never reaches some of them, leaving the comparison
    // to fail.
    for (int steps = 0; steps < 200 && order.size() < expected.size(); ++steps, w = w->nextInFocusChain())
        if (expected.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
    EXPECT_EQ(order, expected);
}

TEST_F(RepointFormTest, CreationTakesTheConfiguredStartAndByte)
{
    // Start and byte are read when a form is built, so a new form shows them; the start appears as
    // six hex digits after $.
    configuration->SuchBeginn = 0x123456;
    configuration->SuchByte = 0;
    TRepointForm configured(rom, *configuration);
    EXPECT_EQ(configured.findChild<QLineEdit*>("Txt_From")->text(), "$123456");
    EXPECT_EQ(configured.findChild<QComboBox*>("Cbo_Byte")->currentText(), "00");
}

TEST_F(RepointFormTest, AskFreeOffsetSearchesFromTheConfigurationAndReturnsTheChosenResult)
{
    // The search starts one byte into the free region and shows as $010001.
    configuration->SuchBeginn = FreeRegion + 1;
    configuration->SuchByte = 0xFF;
    QString caption, from, size, byte;
    const qint32 result = AskModally([&] { return form->AskFreeOffset(16, "AnimHeader data"); },
        [&] {
            caption = form->windowTitle();
            from = Edit("Txt_From")->text();
            size = Edit("Txt_Size")->text();
            byte = Control<QComboBox>("Cbo_Byte")->currentText();
            Search();
            Results()->setCurrentRow(1);
            Button("Cmd_Repoint")->click();
        });
    EXPECT_EQ(caption, "AnimHeader data");
    EXPECT_EQ(from, "$010001");
    EXPECT_EQ(size, "16");
    EXPECT_EQ(byte, "FF");
    // Hits step by the needed 16 bytes: $010024 + 16 = $010034 still ends within the 0x40 free
    // bytes, while a fourth block at $010034 would end at $010044, past them.
    EXPECT_EQ(ResultTexts(), (QStringList { "$010004", "$010014", "$010024" }));
    // Row 1 was chosen: $010014.
    EXPECT_EQ(result, FreeRegion + 0x14);
    EXPECT_FALSE(form->isVisible());
    // AskFreeOffset has already taken the result, so nothing is left to read.
    EXPECT_EQ(form->getLastResult(), -1) << "the result is handed out once";
}

TEST_F(RepointFormTest, ClosingTheWindowAfterASearchReturnsMinusOne)
{
    bool hadResults = false;
    // Closing the window, even with hits listed and Repoint enabled, counts as no choice.
    const qint32 result
        = AskModally([&] { return form->AskOffset(FreeRegion, -1, 8, 0xFF, "Change Routine"); },
            [&] {
                Search();
                hadResults = Button("Cmd_Repoint")->isEnabled() && Results()->count() > 0;
                form->close();
            });
    EXPECT_TRUE(hadResults);
    EXPECT_EQ(result, -1);
}

TEST_F(RepointFormTest, SearchFillsTheListAndReports)
{
    Open(FreeRegion, -1, 8);
    Search();
    // Eight-byte blocks from $010000; the search stops at five hits, the count the info message
    // names, though the 0x40 free bytes hold eight.
    EXPECT_EQ(ResultTexts(), (QStringList { "$010000", "$010008", "$010010", "$010018", "$010020" }));
    EXPECT_EQ(Results()->currentRow(), 0);
    EXPECT_TRUE(Results()->item(0)->isSelected());
    EXPECT_TRUE(Button("Cmd_Repoint")->isEnabled());
    EXPECT_EQ(messages.Infos(), QStringList { "Stop searching after found 5 Offsets." });

    Control<QComboBox>("Cbo_Byte")->setCurrentText("00");
    Control<QCheckBox>("Chk_SearchArea")->setChecked(true);
    // Now the zero region up to $018020: blocks at $018000 through $018018 fill exactly 0x20
    // bytes, four hits, and the end of the area stops the search.
    Edit("Txt_To")->setText("$18020");
    Search();
    EXPECT_EQ(ResultTexts(), (QStringList { "$018000", "$018008", "$018010", "$018018" }));
    EXPECT_EQ(messages.Infos().last(), "Stop searching after reach end of search area ($018020).");

    Edit("Txt_From")->setText("$18001");
    // 200 bytes cannot fit between $018001 and $018020, so the list empties, Repoint is disabled
    // and the dialog stays open with an error.
    Edit("Txt_Size")->setText("200");
    Search();
    EXPECT_TRUE(ResultTexts().isEmpty());
    EXPECT_FALSE(Button("Cmd_Repoint")->isEnabled());
    EXPECT_EQ(messages.Errors(),
        QStringList { "No empty place of size 200 found. (Searching: $00, between $018001 and $018020)" });
    EXPECT_TRUE(form->isVisible());
}

TEST_F(RepointFormTest, SizeOutsideTheLimitsOnlyComplains)
{
    Open(FreeRegion, -1, 8);
    Search();
    ASSERT_TRUE(Button("Cmd_Repoint")->isEnabled());
    // 1 and 200001 lie just outside 2 to 200000: the list empties but Repoint stays enabled from
    // the earlier search, and each size adds one error.
    for (const char* size : { "1", "200001" }) {
        Edit("Txt_Size")->setText(size);
        Search();
        EXPECT_TRUE(ResultTexts().isEmpty()) << size;
        EXPECT_TRUE(Button("Cmd_Repoint")->isEnabled()) << "keeps its state, " << size;
    }
    EXPECT_EQ(messages.Errors(), QStringList(2, "Can only search between 2 and 200000 Bytes."));
}

TEST_F(RepointFormTest, TextsThatAreNoNumbersAreShownAndTheDialogStaysOpen)
{
    Open(FreeRegion, -1, 8);
    Search();
    const struct {
        const char* edit;
        const char* text;
    } rows[] = { { "Txt_From", "$6B00G0" }, { "Txt_Size", "ten" } };
    for (const auto& row : rows) {
        // Reopening resets Txt_From and Txt_Size to the given start and size, so each row has just
        // one bad text.
        Open(FreeRegion, -1, 8);
        Edit(row.edit)->setText(row.text);
        Search();
        EXPECT_TRUE(ResultTexts().isEmpty()) << row.edit;
    }
    Open(FreeRegion, -1, 8);
    Control<QCheckBox>("Chk_SearchArea")->setChecked(true);
    // With the area checked, an empty end is refused as well.
    Edit("Txt_To")->setText("");
    Search();
    EXPECT_EQ(ErrorBoxes,
        (QStringList { "\"$6B00G0\" is an invalid integer", "\"ten\" is an invalid integer",
            "\"\" is an invalid integer" }));

    ChooseSpecify();
    Edit("Txt_Offset")->setText("somewhere");
    // A bad offset shows an error box and leaves the dialog open; a valid one closes it and
    // becomes the result.
    Button("Cmd_Repoint")->click();
    EXPECT_EQ(ErrorBoxes.last(), "\"somewhere\" is an invalid integer");
    EXPECT_TRUE(form->isVisible());
    Edit("Txt_Offset")->setText("$1234");
    Button("Cmd_Repoint")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->TakeResult(), 0x1234);
}

TEST_F(RepointFormTest, DoubleClickedResultIsReturnedInSpecifyMode)
{
    Open(FreeRegion, -1, 16);
    Search();
    // With 16-byte blocks row 2 is $010020; a double click copies it into the offset field without
    // switching modes.
    DoubleClickResult(2);
    EXPECT_EQ(Edit("Txt_Offset")->text(), "$010020");
    EXPECT_TRUE(Control<QRadioButton>("Chk_Search")->isChecked()) << "the mode does not change";
    ChooseSpecify();
    EXPECT_TRUE(Control<QRadioButton>("Chk_Specify")->isChecked());
    EXPECT_TRUE(Edit("Txt_Offset")->isEnabled());
    EXPECT_TRUE(Button("Cmd_Repoint")->isEnabled());
    Button("Cmd_Repoint")->click();
    EXPECT_EQ(form->TakeResult(), FreeRegion + 0x20);
}

TEST_F(RepointFormTest, ModesEnableTheirControls)
{
    Control<QCheckBox>("Chk_SearchArea")->setChecked(true);
    EXPECT_TRUE(Edit("Txt_To")->isEnabled());
    EXPECT_TRUE(Control<QLabel>("Label3")->isEnabled());

    ChooseSpecify();
    for (const char* name : { "Cbo_Byte", "Chk_SearchArea", "Txt_From", "Txt_To", "Txt_Size", "Cmd_OK",
             "Lst_Result", "Label1", "Label2", "Label3" })
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(Edit("Txt_Offset")->isEnabled());
    EXPECT_TRUE(Control<QLabel>("Label4")->isEnabled());
    // In specify mode Repoint follows whether the offset field has text; in search mode it follows
    // the selection of a result.
    EXPECT_FALSE(Button("Cmd_Repoint")->isEnabled()) << "no offset typed yet";
    Edit("Txt_Offset")->setText("5");
    EXPECT_TRUE(Button("Cmd_Repoint")->isEnabled());
    Edit("Txt_Offset")->clear();
    EXPECT_FALSE(Button("Cmd_Repoint")->isEnabled());

    Control<QRadioButton>("Chk_Search")->click();
    for (const char* name : { "Cbo_Byte", "Chk_SearchArea", "Txt_From", "Txt_To", "Txt_Size", "Cmd_OK",
             "Lst_Result", "Label1", "Label2", "Label3" })
        EXPECT_TRUE(Control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(Edit("Txt_Offset")->isEnabled());
    EXPECT_FALSE(Control<QLabel>("Label4")->isEnabled());
    EXPECT_FALSE(Button("Cmd_Repoint")->isEnabled()) << "no entry selected";
}

TEST_F(RepointFormTest, ClickingAnEntryEnablesRepoint)
{
    Open(FreeRegion, -1, 16);
    Search();
    // Clearing the selection leaves Repoint off until a single click on row 1, which with 16-byte
    // blocks is $010010.
    Results()->clearSelection();
    QTest::keyClick(Results(), Qt::Key_Shift);
    EXPECT_FALSE(Button("Cmd_Repoint")->isEnabled());
    const QPoint at = Results()->visualItemRect(Results()->item(1)).center();
    QTest::mouseClick(Results()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(Button("Cmd_Repoint")->isEnabled());
    Button("Cmd_Repoint")->click();
    EXPECT_EQ(form->TakeResult(), FreeRegion + 0x10);
}

TEST_F(RepointFormTest, ReopeningKeepsTheUsersSettingsAndEmptiesTheList)
{
    Open(FreeRegion, FreeRegion + 0x100, 8, 0x12);
    // 0x12 is in neither combo entry, so the combo keeps the FF it started with.
    EXPECT_EQ(Control<QComboBox>("Cbo_Byte")->currentText(), "FF") << "neither 0 nor 0xFF";
    // An end other than -1 checks the area box and fills Txt_To.
    EXPECT_TRUE(Control<QCheckBox>("Chk_SearchArea")->isChecked());
    EXPECT_EQ(Edit("Txt_To")->text(), "$010100");
    Edit("Txt_To")->setText("$10040");
    Search();
    ASSERT_GT(Results()->count(), 0);
    form->close();
    EXPECT_EQ(form->TakeResult(), -1);

    // Reopened without an end: the user's area choice and end survive, while start, size and byte
    // come from the new call and the old hits are gone.
    Open(0x1000, -1, 4, 0);
    EXPECT_EQ(form->windowTitle(), "Test block");
    EXPECT_TRUE(Control<QCheckBox>("Chk_SearchArea")->isChecked());
    EXPECT_TRUE(Edit("Txt_To")->isEnabled());
    EXPECT_EQ(Edit("Txt_To")->text(), "$10040");
    EXPECT_EQ(Edit("Txt_From")->text(), "$001000");
    EXPECT_EQ(Edit("Txt_Size")->text(), "4");
    EXPECT_EQ(Control<QComboBox>("Cbo_Byte")->currentText(), "00");
    EXPECT_EQ(Results()->count(), 0);
    EXPECT_TRUE(Button("Cmd_Repoint")->isEnabled()) << "keeps its state until a handler changes it";
    EXPECT_EQ(form->focusWidget(), Button("Cmd_OK"));
    // Nothing chosen: the dialog says what is missing and stays open, rather than ending the command.
    Button("Cmd_Repoint")->click();
    EXPECT_EQ(messages.Errors(), QStringList { TRepointForm::NothingChosenMessage });
    EXPECT_TRUE(form->isVisible());
    ChooseSpecify();
    Edit("Txt_Offset")->setText("$1234");
    Button("Cmd_Repoint")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->TakeResult(), 0x1234);
}

TEST_F(RepointFormTest, APlaceChosenForOneRomIsNotOfferedForAnother)
{
    // Choices made here are kept for this ROM: area end $10040 and specify mode with $ABCD.
    Open(FreeRegion, -1, 8);
    Control<QCheckBox>("Chk_SearchArea")->setChecked(true);
    Edit("Txt_To")->setText("$10040");
    ChooseSpecify();
    Edit("Txt_Offset")->setText("$ABCD");
    form->close();
    const QString first = rom.FileName;

    rom.CloseFile();
    RomBuilder other(RomSize, char(0x22));
    other.GameCode("BPEE");
    rom.FileName = other.WriteTo(dir.filePath("other.gba"));
    rom.OpenFile();
    // A ROM with another game code opens with none of those settings.
    Open(FreeRegion, -1, 8);
    EXPECT_TRUE(Control<QRadioButton>("Chk_Search")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>("Chk_SearchArea")->isChecked());
    EXPECT_TRUE(Edit("Txt_To")->text().isEmpty());
    EXPECT_TRUE(Edit("Txt_Offset")->text().isEmpty());
    EXPECT_FALSE(Button("Cmd_Repoint")->isEnabled());
    ChooseSpecify();
    // Only spaces count as no offset typed, a different message from nothing chosen.
    Edit("Txt_Offset")->setText("  ");
    Button("Cmd_Repoint")->click();
    EXPECT_EQ(messages.Errors(), QStringList { TRepointForm::NoOffsetTypedMessage });
    form->close();

    // Back on the first ROM, its own choice returns.
    rom.CloseFile();
    rom.FileName = first;
    rom.OpenFile();
    // Reopening the first file brings back its mode, offset and area, and Repoint takes $ABCD
    // without any typing.
    Open(FreeRegion, -1, 8);
    EXPECT_TRUE(Control<QRadioButton>("Chk_Specify")->isChecked());
    EXPECT_EQ(Edit("Txt_Offset")->text(), "$ABCD");
    EXPECT_TRUE(Control<QCheckBox>("Chk_SearchArea")->isChecked());
    EXPECT_EQ(Edit("Txt_To")->text(), "$10040");
    Button("Cmd_Repoint")->click();
    EXPECT_EQ(form->TakeResult(), 0xABCD);
}

TEST_F(RepointFormTest, PublishedMethods)
{
    // setAmount and setOffset fill the fields before opening; Open leaves the offset alone, so
    // Repoint in specify mode returns it.
    form->setAmount(4096);
    EXPECT_EQ(Edit("Txt_Size")->text(), "4096");
    form->setOffset("$ABCDEF");
    EXPECT_EQ(Edit("Txt_Offset")->text(), "$ABCDEF");
    Open(FreeRegion, -1, 8);
    ChooseSpecify();
    Button("Cmd_Repoint")->click();
    EXPECT_EQ(form->getLastResult(), 0xABCDEF);
    // getLastResult hands the result out once and then reports -1.
    EXPECT_EQ(form->getLastResult(), -1);
}
} // namespace

namespace {
TEST_F(RepointFormTest, EnterInTheOffsetRepoints)
{
    Open(FreeRegion, -1, 8);
    form->activateWindow();
    // The window must be active for key presses to reach its widgets; focus starts on Cmd_OK.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(QApplication::focusWidget(), Button("Cmd_OK"));
    ChooseSpecify();
    Edit("Txt_Offset")->setFocus();
    // Typed without $, the offset is read as decimal: 4660 is 0x1234.
    QTest::keyClicks(Edit("Txt_Offset"), "4660");
    QTest::keyClick(Edit("Txt_Offset"), Qt::Key_Return);
    // The default button answers Enter with an animated click.
    for (int waited = 0; waited < 2000 && form->isVisible(); waited += 20)
        QTest::qWait(20);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->TakeResult(), 4660);
}

TEST_F(RepointFormTest, ReopenedInSpecifyModeEnterRepointsTheKeptOffset)
{
    Open(FreeRegion, -1, 8);
    ChooseSpecify();
    Edit("Txt_Offset")->setText("$ABCD");
    form->close();
    // Closing without repointing returns -1 but keeps specify mode and $ABCD for the next opening.
    EXPECT_EQ(form->TakeResult(), -1);

    Open(FreeRegion, -1, 8);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Reopened in specify mode, focus goes to the offset field, so Enter there repoints the kept
    // offset at once.
    EXPECT_EQ(QApplication::focusWidget(), Edit("Txt_Offset"));
    QTest::keyClick(Edit("Txt_Offset"), Qt::Key_Return);
    for (int waited = 0; waited < 2000 && form->isVisible(); waited += 20)
        QTest::qWait(20);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->TakeResult(), 0xABCD);
}

TEST_F(RepointFormTest, EnterOnTheFocusedOkSearches)
{
    Open(FreeRegion, -1, 8);
    // Clicking Chk_Search makes search the mode, and Enter on the focused OK searches rather than
    // pressing the default Repoint.
    Control<QRadioButton>("Chk_Search")->click();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_EQ(QApplication::focusWidget(), Button("Cmd_OK"));
    QTest::keyClick(Button("Cmd_OK"), Qt::Key_Return);
    // Waits for hits the way the other Enter tests wait for closing; five is the hit limit seen in
    // SearchFillsTheListAndReports.
    for (int waited = 0; waited < 2000 && Results()->count() == 0; waited += 20)
        QTest::qWait(20);
    EXPECT_EQ(Results()->count(), 5);
    EXPECT_TRUE(form->isVisible());
}
} // namespace
