// SPDX-License-Identifier: GPL-2.0-or-later
// Insert Routine through the real window, over a game that still runs its own routine.
#include "AnimFixtures.h"
#include "MainWindowFixture.h"
#include "anim/ExactRoutine.h"
#include "ui/GameTimingQuestion.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

namespace {

// The chain's tileset table has this many entries, numbered 0 to 7, so AnzTilesets is set to 7 and
// the header added in the last test becomes tileset 8.
constexpr int Tilesets = 8; // the map chain's table; AnzTilesets names the last one

class InsertRoutineWindow : public MainWindowTest {
protected:
    IniSections Settings() const override
    {
        // Starts from the FireRed settings and adds one Version:BPR section, so that ROM type's
        // other keys stay as the fixture gives them.
        IniSections s = FireRedSettings();
        s << IniSection { "Version:BPR", { { "AnzTilesets", QString::number(Tilesets - 1) } } };
        return s;
    }

    // Every tileset header readable, none with an animation routine of its own.
    void Open(const QByteArray& signatureHex)
    {
        RomBuilder image = TestGame(signatureHex);
        // The existing comment names this word as the value at MapHeaderRAM. The address is not
        // derived anywhere in this file.
        image.Word(0x9600, 0x02000100); // the word at MapHeaderRAM
        AnimFixtureBuilder f(image, TRomType::FireRedLeafGreen);
        // A single tile block stands in for both the tiles and the blocks of every header, since
        // these tests only need each header to be readable.
        const qint32 graphics = f.Tiles(PatternBytes(0x4000, 1), false);
        const qint32 palettes = f.PaletteBlock();
        // All eight headers get anim 0, so no tileset has a routine yet, and Insert Routine has
        // nothing to convert on the first load.
        for (int n = 0; n < Tilesets; ++n)
            f.TilesetHeader(TilesetHeaderAt(MapChainLayout(), n),
                { .tiles = graphics, .palettes = palettes, .blocks = graphics, .anim = 0 });
        // Free space starts at the image size rounded up to a multiple of 0x100. For example, a
        // size of 0x1234 gives 0x1300.
        FreeStart = (image.Size() + 0xFF) & ~0xFF;
        // These 0x400 bytes of 0xFF are the only place the tests hand to the asker. The switch
        // test uses FreeStart+0x200, and the added-header test uses FreeStart+0x380 to +0x3E0, so
        // all of them land inside this range.
        image.Fill(FreeStart, 0x400, char(0xFF));
        romPath = image.WriteTo(programDir.Dir() + QStringLiteral("own.gba"));
        LoadRom(romPath);
        // Open must load without error boxes or messages, because later checks count only what the
        // command under test produces.
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        ASSERT_TRUE(messages.Messages.isEmpty());
    }
    QByteArray Bytes() const { return ReadWholeFile(romPath); }

    QString romPath;
    qint32 FreeStart = 0;
};

TEST_F(InsertRoutineWindow, InstallingLeadsOnToLoadAnimations)
{
    Open(OwnRoutineSignature);
    ASSERT_TRUE(Enabled("Cmd_InsertRoutine"));
    // The asker is answered once, with the start of free space, as the place for the routine.
    asker.Answers << FreeStart;

    Control<QPushButton>("Cmd_InsertRoutine")->click();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty());
    // The only question is for 332 bytes under the caption "Change Routine". If Insert Routine
    // asked for any other amount, or asked twice, this check would fail.
    EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { 332, "Change Routine" } }));
    EXPECT_FALSE(Enabled("Cmd_InsertRoutine"));
    EXPECT_TRUE(Enabled("Cmd_LoadAnimations"));
    const QByteArray rom = Bytes();
    EXPECT_EQ(rom.mid(AnimateTiles + 16, 6).toHex().toUpper(), InstalledSignature);
    // The pointer is stored as a GBA ROM address with bit 0 set for Thumb. For example, a
    // FreeStart of 0x1300 is stored as 0x08001301.
    EXPECT_EQ(
        qFromLittleEndian<quint32>(rom.constData() + AnimateTiles + 0x44), 0x08000001u + quint32(FreeStart));

    // The tilesets have no tables yet; one can be started with Add.
    Control<QSpinBox>("Spin_TilesetNumber")->setValue(3);
    Control<QPushButton>("Cmd_LoadAnimations")->click();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    // A tileset with anim 0 loads as an empty list, not as an error, and that lets Add start a
    // table.
    EXPECT_EQ(state->Count, 0);
    EXPECT_FALSE(Control("Lbl_NoAnimations")->isHidden());
    EXPECT_TRUE(Enabled("Cmd_Add"));

    // Load Rom of the same file finds the routine installed.
    LoadRom(romPath);
    EXPECT_FALSE(Enabled("Cmd_InsertRoutine"));
    EXPECT_TRUE(Enabled("Cmd_LoadAnimations"));

    // The timing notes dialog comes up only when an animation is converted. This ROM's headers all
    // hold 0, so nothing is converted.
    EXPECT_EQ(window->findChild<QDialog*>(QStringLiteral("TTimingNotesForm")), nullptr)
        << "no timing notes list when no animation was converted";
}

// Neither a cancel nor a refusal installs anything: Load Animations stays
// disabled, since the game still has its own routine.
TEST_F(InsertRoutineWindow, CancelOrRefusalKeepTheButtons)
{
    // Each case opens a fresh ROM. In the cancelled case the asker is given no answer. In the
    // other case the signature matches neither the game's own routine nor the installed one.
    const struct {
        const char* what;
        const char* signature;
        QString info, error;
    } cases[] = {
        { "cancelled", OwnRoutineSignature, "Inserting Routine aborted.", {} },
        { "neither signature", "0004000C0989", {}, "Routine is allready inserted." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.signature);
        ASSERT_TRUE(Enabled("Cmd_InsertRoutine"));
        const QByteArray before = Bytes();
        Control<QPushButton>("Cmd_InsertRoutine")->click();
        EXPECT_TRUE(ErrorBoxes.isEmpty());
        EXPECT_EQ(messages.Infos(), c.info.isEmpty() ? QStringList() : QStringList { c.info });
        EXPECT_EQ(messages.Errors(), c.error.isEmpty() ? QStringList() : QStringList { c.error });
        EXPECT_TRUE(Enabled("Cmd_InsertRoutine"));
        // A refused or cancelled insert must leave the file byte for byte as it was.
        EXPECT_TRUE(Bytes() == before);
        // These lists are cleared because the fixture outlives each loop pass, and Open asserts at
        // its start that no messages are left over.
        messages.Messages.clear();
        asker.Asked.clear();
    }
}

// The game timing question: Exact writes the extended routine, which Load
// Rom recognises as installed; a cancelled question writes nothing.
TEST_F(InsertRoutineWindow, ExactTimingInstallsTheExtendedRoutine)
{
    Open(OwnRoutineSignature);
    const QByteArray before = Bytes();
    int asked = 0;
    // The question counts its calls and answers nullopt, which stands for the user cancelling the
    // timing choice.
    window->SetGameTimingQuestion([&asked]() -> std::optional<TGameTiming> {
        ++asked;
        return std::nullopt;
    });
    Control<QPushButton>("Cmd_InsertRoutine")->click();
    EXPECT_EQ(asked, 1);
    // The timing question comes before the free-space question, so a cancel there means the asker
    // is never asked.
    EXPECT_TRUE(asker.Asked.isEmpty());
    EXPECT_TRUE(Bytes() == before);
    EXPECT_TRUE(Enabled("Cmd_InsertRoutine"));

    window->SetGameTimingQuestion([] { return std::optional(TGameTiming::Exact); });
    asker.Answers << FreeStart;
    Control<QPushButton>("Cmd_InsertRoutine")->click();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(
        asker.Asked, (QList<QPair<qint32, QString>> { { ExactRoutine::NeededSpace(0), "Change Routine" } }));
    EXPECT_EQ(
        Bytes().mid(AnimateTiles + 16, 6), QByteArray::fromHex(ExactRoutine::InstalledRoutineSignature));
    EXPECT_FALSE(Enabled("Cmd_InsertRoutine"));
    EXPECT_TRUE(Enabled("Cmd_LoadAnimations"));
    // The switch action stays disabled once the exact routine is already in the ROM.
    EXPECT_FALSE(window->findChild<QAction*>("Act_SwitchToExact")->isEnabled());

    LoadRom(romPath);
    EXPECT_FALSE(Enabled("Cmd_InsertRoutine"));
    EXPECT_TRUE(Enabled("Cmd_LoadAnimations"));
    Control<QSpinBox>("Spin_TilesetNumber")->setValue(3);
    Control<QPushButton>("Cmd_LoadAnimations")->click();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(Enabled("Cmd_Add"));
}

// A ROM with the table routine offers the switch, and after it Load
// Animations still works.
TEST_F(InsertRoutineWindow, TheTableRoutineCanBeSwitchedToExactTiming)
{
    Open(OwnRoutineSignature);
    asker.Answers << FreeStart;
    Control<QPushButton>("Cmd_InsertRoutine")->click();
    // With the table routine installed at FreeStart, the switch to exact timing is offered.
    QAction* sw = window->findChild<QAction*>("Act_SwitchToExact");
    ASSERT_TRUE(sw->isEnabled());
    // The exact routine is placed 0x200 bytes further on. That keeps it clear of the 332 (0x14C)
    // bytes the table routine took at FreeStart.
    asker.Answers << FreeStart + 0x200;
    sw->trigger();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(
        Bytes().mid(AnimateTiles + 16, 6), QByteArray::fromHex(ExactRoutine::InstalledRoutineSignature));
    EXPECT_FALSE(sw->isEnabled());
    EXPECT_TRUE(Enabled("Cmd_LoadAnimations"));
    Control<QPushButton>("Cmd_LoadAnimations")->click();
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

TEST(GameTimingQuestion, RemembersTheLastAnswerForEachRomInTheUserSettings)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
    const QString ruby = dir.filePath(QStringLiteral("ruby.gba"));
    const QString emerald = dir.filePath(QStringLiteral("emerald.gba"));
    TGameTimingQuestion question(settings, nullptr);
    // A ROM with nothing remembered defaults to Table.
    EXPECT_EQ(question.Remembered(ruby), TGameTiming::Table);
    question.Remember(ruby, TGameTiming::Exact);
    // A new question object over the same settings file reads Exact, which shows the answer is
    // kept in the settings and not in the object.
    EXPECT_EQ(TGameTimingQuestion(settings, nullptr).Remembered(ruby), TGameTiming::Exact);
    EXPECT_EQ(question.Remembered(emerald), TGameTiming::Table) << "another ROM does not inherit it";

    // The dialog itself, asked for the second ROM, then for the first again.
    const auto presetOf = [&](const QString& rom) {
        QString preset;
        // A zero-delay timer fires only after Ask has opened its modal dialog and is running that
        // dialog's event loop. It records which radio button was preset and then accepts the
        // dialog.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            preset = dialog->findChild<QRadioButton*>(QStringLiteral("Opt_ExactTiming"))->isChecked()
                ? QStringLiteral("exact")
                : QStringLiteral("table");
            dialog->accept();
        });
        const auto answer = question.Ask(rom);
        EXPECT_TRUE(answer.has_value());
        return preset;
    };
    EXPECT_EQ(presetOf(emerald), QStringLiteral("table"));
    EXPECT_EQ(presetOf(ruby), QStringLiteral("exact"));
    // Accepting emerald's preset of Table keeps Table remembered for emerald, and ruby's Exact is
    // left as it was.
    EXPECT_EQ(question.Remembered(emerald), TGameTiming::Table) << "accepted as preset";
}

// A header a map editor adds after Insert Routine, its field the address of
// a start-up routine: Load Rom names it and offers to convert it; No leaves
// the ROM as it was, Yes converts it (this routine queues nothing: the field
// becomes 0). The tileset can be typed by its header's offset.
TEST_F(InsertRoutineWindow, LoadRomOffersToConvertAHeaderAddedSinceInsertRoutine)
{
    Open(OwnRoutineSignature);
    asker.Answers << FreeStart;
    Control<QPushButton>("Cmd_InsertRoutine")->click();
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    const MapChainLayout chain;
    // The added header and its start-up routine sit in the last 0x80 bytes of the 0x400-byte free
    // block. The map header and the layout are two spots that the next assertion checks are zero.
    const qint32 added = FreeStart + 0x380, startup = FreeStart + 0x3E0, mapHeader = 0x1240, layout = 0x1340;
    QByteArray bytes = Bytes();
    ASSERT_EQ(bytes.mid(added, 0x80), QByteArray(0x80, char(0xFF)));
    // 4 + 0x18 + 8 = 0x24 bytes must be zero, so that wiring the map chain below overwrites
    // nothing of the game.
    ASSERT_EQ(bytes.mid(mapHeader, 4) + bytes.mid(layout, 0x18) + bytes.mid(chain.bank0Maps + 4, 8),
        QByteArray(0x24, '\0'));
    const auto word = [&bytes](qint32 at, quint32 value) { qToLittleEndian(value, bytes.data() + at); };
    // The added header is a copy of tileset 1's 24 bytes. Only its field at +16 is changed, to a
    // Thumb pointer to the start-up routine.
    bytes.replace(added, 24, bytes.mid(TilesetHeaderAt(chain, 1), 24));
    word(added + 16, 0x08000001u + quint32(startup));
    word(startup, 0x4770); // bx lr
    // This pointer chain links the first map to the layout, which at +0x10 names tileset 0 and at
    // +0x14 names the added header. That is how Load Rom reaches the added header.
    word(chain.bank0Maps + 4, 0x08000000u + mapHeader);
    word(mapHeader, 0x08000000u + layout);
    word(layout + 0x10, 0x08000000u + quint32(TilesetHeaderAt(chain, 0)));
    word(layout + 0x14, 0x08000000u + quint32(added));
    WriteWholeFile(romPath, bytes);

    // The answer No to the conversion question must leave the file as it was written.
    YesNoAnswers << false;
    LoadRom(romPath);
    ASSERT_EQ(YesNoQuestions.size(), 1);
    const QString text = YesNoQuestions[0];
    // The question names the header as tileset 8, one past the last table entry, and gives its
    // offset as six uppercase hex digits. For example, 0x1680 appears as $001680.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("Tileset %1 ($%2) holds neither 0 nor an animation table")
                            .arg(Tilesets)
                            .arg(QString::number(added, 16).toUpper().rightJustified(6, QLatin1Char('0')))))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Convert it now, as Insert Routine converts?")));
    EXPECT_EQ(Bytes(), bytes);

    auto* spin = Control<QSpinBox>("Spin_TilesetNumber");
    spin->findChild<QLineEdit*>()->selectAll();
    // Typing a dollar sign and a hex header offset into the spin box selects the tileset whose
    // header lies there, which here is tileset 8.
    QTest::keyClicks(spin, QStringLiteral("$%1").arg(added, 0, 16));
    spin->interpretText();
    EXPECT_EQ(spin->value(), Tilesets);
    // For a look by eye: SORREL_SNAPSHOTS names a folder for the pictures
    // (the question as the message boxes ask it, the window after Yes).
    const QString snapshots = QString::fromLocal8Bit(qgetenv("SORREL_SNAPSHOTS"));
    // Pictures are saved only when SORREL_SNAPSHOTS is set, so ordinary test runs show no box.
    if (!snapshots.isEmpty()) {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), text,
            QMessageBox::Yes | QMessageBox::No, window.get());
        box.setDefaultButton(QMessageBox::Yes);
        box.show();
        box.grab().save(snapshots + QStringLiteral("/sorrel-convert-added-tileset.png"));
    }

    YesNoQuestions.clear();
    YesNoAnswers << true;
    LoadRom(romPath);
    ASSERT_EQ(YesNoQuestions.size(), 1);
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    QByteArray expected = bytes;
    // Yes writes 0 into the field at +16 and changes nothing else, since this start-up routine
    // queues nothing.
    qToLittleEndian(quint32(0), expected.data() + added + 16);
    EXPECT_EQ(Bytes(), expected);
    if (!snapshots.isEmpty())
        window->grab().save(snapshots + QStringLiteral("/sorrel-added-tileset-converted.png"));
    LoadRom(romPath);
    // The list was not cleared before this third load, so a count of 1 means the load asked
    // nothing new.
    EXPECT_EQ(YesNoQuestions.size(), 1) << "nothing left to ask";
}
} // namespace
