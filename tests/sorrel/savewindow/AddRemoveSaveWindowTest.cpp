// SPDX-License-Identifier: GPL-2.0-or-later
// Add, Remove and Save Animations through the real window over the animated test game.
#include "AnimatedTestGame.h"

#include <QLabel>
#include <QScrollBar>
#include <QSpinBox>
#include <QtEndian>
#include <string_view>

namespace {

using Game = AnimatedTestGame;

// These controls are enabled exactly when the tileset has at least one animation; ExpectState
// skips Cmd_SaveAnimations, which follows unsaved changes instead.
const char* const CountEnabled[] = { "Cmd_PlayAnim", "Frame_Palette", "SBar_Size", "Cmd_SaveImage",
    "Cmd_LoadImage", "Cmd_SaveAnimations", "Chk_Edit", "Cmd_Remove", "SBar_AnimStep", "SBar_Speed",
    "Spin_AnimStep", "Spin_AnimSlot", "Spin_StartTile", "Spin_TileAmount", "Cmd_Apply" };

class AddRemoveSave : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        window->show();
        // FreeStart is the image size rounded up to a multiple of 256, so 0x1234 gives 0x1300; the
        // 0x1000 bytes from there are filled with 0xFF as room for new data.
        FreeStart = (game.image.Size() + 0xFF) & ~0xFF;
        game.image.Fill(FreeStart, 0x1000, char(0xFF));
        romPath = game.image.WriteTo(programDir.Dir() + QStringLiteral("animated.gba"));
        LoadRom(romPath);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    }

    void Load(int tileset)
    {
        Control<QSpinBox>("Spin_TilesetNumber")->setValue(tileset);
        Control<QPushButton>("Cmd_LoadAnimations")->click();
    }
    void Click(const char* button) { Control<QPushButton>(button)->click(); }
    QSpinBox* Number() const { return Control<QSpinBox>("Spin_AnimationNumber"); }
    int StartTile() const { return Control<QSpinBox>("Spin_StartTile")->value(); }

    // The window is in its state for count animations, with animation selected.
    void ExpectState(int count, int selected) const
    {
        const bool any = count > 0;
        EXPECT_EQ(state->Count, count);
        // The animation number runs from 0 to count - 1, with 0 as the maximum when there are
        // none, and can be changed only when there are two or more.
        EXPECT_EQ(Number()->maximum(), std::max(count - 1, 0));
        EXPECT_EQ(Number()->isEnabled(), count >= 2);
        for (const char* name : CountEnabled) {
            if (name != std::string_view("Cmd_SaveAnimations")) {
                EXPECT_EQ(Enabled(name), any) << name;
            }
        }
        // The placeholder label and the preview group swap places with the count.
        EXPECT_EQ(Control("Lbl_NoAnimations")->isVisible(), !any);
        EXPECT_EQ(Control("Grp_AnimPreview")->isVisible(), any);
        EXPECT_TRUE(Enabled("Cmd_Add"));
        // The selection is checked in both the spin box and the state, and only when an animation
        // exists.
        if (any) {
            EXPECT_EQ(Number()->value(), selected);
            EXPECT_EQ(state->Selected, selected);
        }
    }
    QByteArray Bytes() const { return ReadWholeFile(romPath); }

    AnimatedTestGame game;
    QString romPath;
    qint32 FreeStart = 0;
};

TEST_F(AddRemoveSave, AddAndRemoveSelectAndSetTheWindowsState)
{
    // select is set before the command; count, selected and startTile describe the window after
    // it, and startTile goes unused when count is 0.
    const struct {
        const char* what;
        int tileset;
        int select; // before the command
        const char* command;
        int count, selected, startTile; // after it
    } cases[] = {
        { "add to none", Game::NoAnimations, 0, "Cmd_Add", 1, 0, 0 },
        { "add to three", Game::ThreeAnimations, 1, "Cmd_Add", 4, 3, 0 },
        { "remove 2nd of 3: the former third", Game::ThreeAnimations, 1, "Cmd_Remove", 2, 1, 1023 },
        { "remove last of 3: the new last", Game::ThreeAnimations, 2, "Cmd_Remove", 2, 1, 416 },
        { "remove first of 3", Game::ThreeAnimations, 0, "Cmd_Remove", 2, 0, 416 },
        { "remove the only one", Game::OneAnimation, 0, "Cmd_Remove", 0, 0, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state->Tileset.Number = -1; // read the table again
        Load(c.tileset);
        Number()->setValue(c.select);
        // The step is moved off 0 so the check below shows that the command reset it.
        Control<QScrollBar>("SBar_AnimStep")->setValue(1);
        Click(c.command);
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        // Removing the second of three selects the former third at index 1 (start tile 1023),
        // removing the last selects the new last, and removing the only one leaves none.
        ExpectState(c.count, c.selected);
        EXPECT_TRUE(Enabled("Cmd_SaveAnimations")) << "the change waits to be saved";
        if (c.count > 0) {
            EXPECT_EQ(StartTile(), c.startTile);
            EXPECT_EQ(Control<QScrollBar>("SBar_AnimStep")->value(), 0) << "a selection starts at step 0";
        }
        EXPECT_TRUE(state->CountChanged);
    }
    // Add and Remove issue no messages.
    EXPECT_TRUE(messages.Messages.isEmpty());
}

// The new animation shows its empty one-tile step in the option panel.
TEST_F(AddRemoveSave, AnAddedAnimationIsShownInTheOptionPanel)
{
    Load(Game::NoAnimations);
    Click("Cmd_Add");
    // A new animation starts with speed 4, one step, slot 0 and one tile, so its image is a single
    // 8 by 8 tile and the step bar holds only step 0.
    EXPECT_EQ(Control<QScrollBar>("SBar_Speed")->value(), 4);
    EXPECT_EQ(Control<QSpinBox>("Spin_AnimStep")->value(), 1);
    EXPECT_EQ(Control<QSpinBox>("Spin_AnimSlot")->value(), 0);
    EXPECT_EQ(Control<QSpinBox>("Spin_TileAmount")->value(), 1);
    EXPECT_EQ(Control<QScrollBar>("SBar_AnimStep")->maximum(), 0);
    EXPECT_EQ(Control<QLabel>("AnimImage")->size(), QSize(8, 8));
}

// Save writes, reports once and leaves the controls as they are.
TEST_F(AddRemoveSave, SaveWritesWhatWasAddedAndKeepsTheControls)
{
    Load(Game::OneAnimation);
    Click("Cmd_Add");
    Number()->setValue(0);
    // This is the place the asker returns when the save asks for room.
    asker.Answers << FreeStart;
    const int before = Number()->value();

    Click("Cmd_SaveAnimations");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    // One question is asked, for 36 + 32 = 68 bytes: the new animation's 36 bytes of image data,
    // then a table of two 16-byte headers at FreeStart + 36.
    EXPECT_EQ(asker.Asked,
        (QList<QPair<qint32, QString>> { { 36 + 32,
            QStringLiteral("New data of tileset %1 (Imagedata of Anim 1, AnimHeader data)").arg(Game::OneAnimation) } }));
    const QByteArray rom = Bytes();
    const qint32 animPtr = TilesetHeaderAt(MapChainLayout(), Game::OneAnimation) + 16;
    // The word at +16 of the tileset header now points at the new table.
    EXPECT_EQ(qFromLittleEndian<quint32>(rom.constData() + animPtr), 0x08000000u + quint32(FreeStart + 36));
    // Byte 15 of each 16-byte header is AnimAmount, which is 2 in both headers after the add.
    EXPECT_EQ(rom.at(FreeStart + 36 + 15), 2) << "AnimAmount";
    EXPECT_EQ(rom.at(FreeStart + 36 + 16 + 15), 2);
    ExpectState(2, before);

    // Loading again shows what was saved.
    state->Tileset.Number = -1;
    Load(Game::OneAnimation);
    // A fresh load selects animation 0.
    ExpectState(2, 0);
}

// What Apply changes reaches the ROM with Save: a new speed and slot in the
// header's place without a question, then more steps in new space.
TEST_F(AddRemoveSave, ApplyThenSaveWritesWhatThePanelChanged)
{
    Load(Game::ThreeAnimations);
    Number()->setValue(1);
    // The offset of the animation table, from the pointer at +16 of the tileset header with the
    // bits above 27 masked off.
    const qint32 table = qint32(qFromLittleEndian<quint32>(Bytes().constData()
                                    + TilesetHeaderAt(MapChainLayout(), Game::ThreeAnimations) + 16)
        & 0x07FFFFFF);
    const QByteArray loaded = Bytes();
    Control<QScrollBar>("SBar_Speed")->setValue(6);
    Control<QSpinBox>("Spin_AnimSlot")->setValue(40);
    Click("Cmd_Apply");
    Click("Cmd_SaveAnimations");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    // The new speed and slot keep the header's size, so the header is written in place and no room
    // is asked for.
    EXPECT_TRUE(asker.Asked.isEmpty());
    QByteArray expected = loaded;
    // Header 1 starts at table + 16; only its bytes 4, 6 and 7 change, to 6, 63 and 40.
    expected[table + 16 + 4] = 6;
    expected[table + 16 + 6] = 63;
    expected[table + 16 + 7] = 40;
    EXPECT_TRUE(Bytes() == expected);

    // Eight steps of eight tiles: eight frames of 256 bytes and eight pointers.
    Control<QSpinBox>("Spin_AnimStep")->setValue(8);
    Click("Cmd_Apply");
    asker.Answers << FreeStart;
    messages.Messages.clear();
    Click("Cmd_SaveAnimations");
    // 2080 bytes are eight 256-byte frames (2048) plus eight 4-byte pointers (32).
    EXPECT_EQ(asker.Asked, (QList<QPair<qint32, QString>> { { 2080, "Imagedata of Anim 1" } }));
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    const QByteArray rom = Bytes();
    EXPECT_EQ(
        qFromLittleEndian<quint32>(rom.constData() + table + 16), 0x08000000u + quint32(FreeStart + 2048));
    EXPECT_EQ(qFromLittleEndian<quint16>(rom.constData() + table + 16 + 10), 7) << "eight steps as a mask";
    // The first four frames are the animation's existing ones, and the four added frames are zero.
    EXPECT_EQ(rom.mid(FreeStart, 4 * 256), game.threeAnimations[1].frames.join());
    EXPECT_EQ(rom.mid(FreeStart + 4 * 256, 4 * 256), QByteArray(4 * 256, '\0'));
    // The eighth pointer, at list offset 7 * 4 = 28, points at the eighth frame, FreeStart + 7 *
    // 256.
    EXPECT_EQ(qFromLittleEndian<quint32>(rom.constData() + FreeStart + 2048 + 28),
        0x08000000u + quint32(FreeStart + 7 * 256));
}

// A load that fails, at the tileset's header or at its animation table,
// leaves the tileset before loaded with its unsaved changes: saving writes
// them to that tileset and leaves the one that failed alone.
TEST_F(AddRemoveSave, AFailedLoadKeepsTheTilesetBeforeAndItsChangesToSave)
{
    constexpr int BadTable = 3;
    const qint32 at = TilesetHeaderAt(MapChainLayout(), BadTable);
    // Tileset 3 gets a copy of the NoAnimations tileset's 24-byte header and then an animation
    // pointer 8 bytes before the image's end, where a 16-byte header would run past it.
    game.image.Bytes(at, game.image.Image().mid(TilesetHeaderAt(MapChainLayout(), Game::NoAnimations), 24));
    game.image.Word(at + 16, 0x08000000u + quint32(game.image.Size() - 8));
    game.image.WriteTo(romPath);
    const qint32 animPtr = TilesetHeaderAt(MapChainLayout(), Game::OneAnimation) + 16;

    // One load fails at the tileset's header and one at its animation table; each round writes the
    // image again and reopens the ROM, so the previous round's save is gone.
    for (const int failing : { int(Game::NotATileset), BadTable }) {
        SCOPED_TRACE(failing);
        game.image.WriteTo(romPath);
        LoadRom(romPath);
        Load(Game::OneAnimation);
        Click("Cmd_Add");
        Load(failing);
        // The failed load raises exactly one error, as a message or as a box.
        ASSERT_EQ(messages.Errors().size() + ErrorBoxes.size(), 1) << "the load error";
        ASSERT_TRUE(Enabled("Cmd_SaveAnimations"));
        // The state still holds the tileset loaded before, with its added animation unsaved.
        EXPECT_EQ(state->Tileset.Number, Game::OneAnimation);
        const QByteArray before = Bytes();
        // These are cleared so the save's own messages, boxes and questions can be checked alone.
        messages.Messages.clear();
        ErrorBoxes.clear();
        asker.Asked.clear();
        asker.Answers << FreeStart;

        Click("Cmd_SaveAnimations");
        EXPECT_TRUE(messages.Errors().isEmpty()) << messages.Errors().join('\n').toStdString();
        EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
        EXPECT_EQ(asker.Asked,
            (QList<QPair<qint32, QString>> { { 36 + 32,
                QStringLiteral("New data of tileset %1 (Imagedata of Anim 1, AnimHeader data)")
                    .arg(Game::OneAnimation) } }));
        const QByteArray rom = Bytes();
        EXPECT_EQ(qFromLittleEndian<quint32>(rom.constData() + animPtr), 0x08000000u + quint32(FreeStart + 36));
        // The failed tileset's 24 header bytes are unchanged by the save.
        EXPECT_EQ(rom.mid(at, 24), before.mid(at, 24)) << "the tileset that failed";
        messages.Messages.clear();
    }
}

// Removing the last animation is a change like any other: Save Animations
// stays usable and takes the table away from the tileset.
TEST_F(AddRemoveSave, RemovingTheLastAnimationCanBeSaved)
{
    Load(Game::OneAnimation);
    Click("Cmd_Remove");
    // With no animations left, the count-dependent controls are off and Add stays on.
    ExpectState(0, 0);
    ASSERT_TRUE(Enabled("Cmd_SaveAnimations"));
    Click("Cmd_SaveAnimations");
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    // An empty table needs no room, so nothing is asked for.
    EXPECT_TRUE(asker.Asked.isEmpty());
    EXPECT_EQ(messages.Infos(), QStringList { "Changes saved successfull." });
    const qint32 animPtr = TilesetHeaderAt(MapChainLayout(), Game::OneAnimation) + 16;
    // The tileset's animation pointer becomes 0.
    EXPECT_EQ(qFromLittleEndian<quint32>(Bytes().constData() + animPtr), 0u);

    // Loading a tileset without animations, or another ROM, leaves nothing to save.
    Load(Game::OneAnimation);
    EXPECT_FALSE(Enabled("Cmd_SaveAnimations"));
    Load(Game::ThreeAnimations);
    Click("Cmd_Remove");
    // Opening the ROM again drops the unsaved removal from ThreeAnimations.
    LoadRom(romPath);
    EXPECT_FALSE(Enabled("Cmd_SaveAnimations"));
}

// A place Sorrel does not write is refused when it is chosen and asked for
// again; giving up then ends the save with nothing written.
TEST_F(AddRemoveSave, ARefusedPlaceIsAskedForAgain)
{
    Load(Game::NoAnimations);
    Click("Cmd_Add");
    // 0x100 is the only answer, so the second question gets none and the save gives up.
    asker.Answers << 0x100;
    const QByteArray before = Bytes();
    Click("Cmd_SaveAnimations");
    EXPECT_TRUE(ErrorBoxes.isEmpty());
    EXPECT_EQ(asker.Asked.size(), 2);
    ASSERT_EQ(messages.Errors().size(), 1);
    // The bound is the same as the ROM's write check, which refuses writes at 1024 and below.
    EXPECT_TRUE(messages.Errors()[0].contains(QStringLiteral("Sorrel does not write at or below $000400")));
    EXPECT_TRUE(Bytes() == before);
    // Nothing was written, so the change still waits to be saved.
    EXPECT_TRUE(Enabled("Cmd_SaveAnimations"));
}

} // namespace
