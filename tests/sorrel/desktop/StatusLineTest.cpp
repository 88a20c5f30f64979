// SPDX-License-Identifier: GPL-2.0-or-later
// The status line says what each command wrote, and where; the title names the open ROM.
#include "ComfortFixture.h"
#include "ui/WriteSummary.h"

#include <QDir>
#include <QRegularExpression>
#include <QStatusBar>
#include <QWindow>
#include <functional>

namespace {

using StatusLine = ComfortWindow;

// The first and one past the last byte that differ between two images.
std::pair<qint64, qint64> ChangedRange(const QByteArray& before, const QByteArray& after)
{
    // Both start at -1 for no difference. With no differing byte the result is {-1, 0}. Only the
    // common length is compared; for example, "abcd" against "abXdY" gives {2, 3}.
    qint64 first = -1, last = -1;
    for (qint64 i = 0; i < std::min(before.size(), after.size()); ++i)
        if (before[i] != after[i]) {
            if (first < 0)
                first = i;
            last = i;
        }
    return { first, last + 1 };
}

// "..., 1,232 bytes at $72C140..." as its count and first place.
std::pair<qint64, qint64> CountAndFirstPlace(const QString& status)
{
    // Matches digits with thousands commas, then "byte" or "bytes", then "$" and six or more
    // upper-case hex digits. For example, "1,232 bytes at $72C140" gives 1232 and 0x72C140.
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("([\\d,]+) bytes? at \\$([0-9A-F]{6,})")).match(status);
    // With no match the result is {-1, -1}.
    if (!m.hasMatch())
        return { -1, -1 };
    // The commas are removed first, since toLongLong fails on them and gives 0.
    return { m.captured(1).remove(QLatin1Char(',')).toLongLong(), m.captured(2).toLongLong(nullptr, 16) };
}

TEST_F(StatusLine, SitsBelowTheClientAreaWhichKeepsItsSize)
{
    QWidget* client = Control("SorrelMainForm_Client");
    QWidget* menu = Control("MainMenu");
    auto* bar = Control<QStatusBar>("StatusBar");
    // The client area keeps 575 by 475, the menu sits above it, and the bar starts at
    // geometry().bottom() + 1, the first row below the client.
    EXPECT_EQ(client->size(), QSize(575, 475));
    EXPECT_EQ(bar->y(), client->geometry().bottom() + 1);
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(window->size(), QSize(575, menu->height() + 475 + bar->height()));
    // A long text does not widen the window.
    Open(Animated);
    Load(Game::ThreeAnimations);
    // Five folders of 60 characters each make a path of more than 300 characters, so the status
    // line naming it is long.
    QString deep = programDir.Dir();
    for (int level = 0; level < 5; ++level)
        deep += QString(60, QLatin1Char('x')) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(deep));
    chooser.FilterAnswers << TFileChoice { deep + QStringLiteral("frame.bmp"), 1 };
    Click("Cmd_SaveImage");
    EXPECT_GT(Status().size(), 300);
    // After the long text the window still has its first size, so the bar did not widen it.
    EXPECT_EQ(window->size(), QSize(575, menu->height() + 475 + bar->height()));
}

TEST_F(StatusLine, TheTitleNamesTheOpenRomAndKeepsTheModifiedMark)
{
    const QString caption = QLatin1String(TSorrelMainForm::Caption);
    // windowTitle keeps Qt's [*] placeholder. The native window title drops it while the document
    // is unmodified and shows * once modified.
    EXPECT_EQ(window->windowTitle(), caption + QStringLiteral(" - game.gba[*]"));
    EXPECT_EQ(window->windowHandle()->title(), caption + QStringLiteral(" - game.gba"));
    Load(Game::ThreeAnimations);
    Click("Cmd_Add");
    EXPECT_EQ(window->windowHandle()->title(), caption + QStringLiteral(" - game.gba*"));
    // A ROM whose name holds the mark's own placeholder.
    UnsavedAnswers << TUnsavedAnswer::Discard;
    const QString odd = programDir.Dir() + QStringLiteral("odd[*].gba");
    WriteWholeFile(odd, Animated);
    LoadRom(odd);
    // The name's own [*] must show as plain text in the native title.
    EXPECT_EQ(window->windowHandle()->title(), caption + QStringLiteral(" - odd[*].gba"));
}

TEST_F(StatusLine, SaysWhatEachCommandWroteAndWhere)
{
    const QString sheet = programDir.Dir() + QStringLiteral("sheet.png");
    const QString frame = programDir.Dir() + QStringLiteral("frame.bmp");
    const struct {
        const char* command;
        std::function<void()> run;
        const char* status; // a pattern of the whole line
        bool checkPlace = false; // the line's first place and count cover every changed byte
    } commands[] = {
        { "Load Rom", [&] { Open(Animated); },
            "Opened game\\.gba \\(BPRE\\): the routine is installed, Load Animations is next" },
        { "Load Animations", [&] { Load(Game::ThreeAnimations); }, "Tileset 2 loaded: 3 animations" },
        { "Apply", [&] { Select(1), ApplySlot(3); },
            "Animation 1 changed: 4 steps, \\d+ tiles?, speed \\d+x, slot 3; not saved to the ROM yet" },
        { "Save Animations in place", [&] { Click("Cmd_SaveAnimations"); },
            "Saved tileset 2: 3 animations, 16 bytes at \\$[0-9A-F]{6}", true },
        { "Paint", [&] { PaintStroke(); }, "Tile 0 painted; Save Tile puts it into the frame" },
        { "Save Tile", [&] { Click("Cmd_SaveTile"); },
            "Tile 0 of animation 1, step 0 changed; not saved to the ROM yet" },
        { "Save Image",
            [&] {
                chooser.FilterAnswers << TFileChoice { frame, 1 };
                Click("Cmd_SaveImage");
            },
            "Step 0 of animation 1 exported to .*frame\\.bmp with its palette frame\\.pal" },
        { "Load Image",
            [&] {
                chooser.FilterAnswers << TFileChoice { frame, 1 };
                Click("Cmd_LoadImage");
            },
            "Step 0 of animation 1 replaced from frame\\.bmp; not saved to the ROM yet" },
        { "Export Sheet",
            [&] {
                chooser.FilterAnswers << TFileChoice { sheet, 1 };
                window->Cmd_ExportSheetClick();
            },
            "Animation 1 exported as a sheet of 4 steps to .*sheet\\.png" },
        { "Import Sheet",
            [&] {
                chooser.FilterAnswers << TFileChoice { sheet, 1 };
                window->Cmd_ImportSheetClick();
            },
            "4 steps of animation 1 replaced from sheet\\.png; not saved to the ROM yet" },
        { "Export GIF",
            [&] {
                chooser.FilterAnswers << TFileChoice { programDir.Dir() + QStringLiteral("anim.gif"), 1 };
                window->ExportAnimatedGif(2);
            },
            "Animation 1 exported as an animated GIF \\(2x\\) to .*anim\\.gif" },
        { "Save Animations of edited pixels",
            [&] {
                asker.Answers << FreeStart << FreeStart + 0x100 << FreeStart + 0x200;
                Click("Cmd_SaveAnimations");
            },
            "Saved tileset 2: 3 animations, [\\d,]+ bytes at .*", true },
        { "Add", [&] { Click("Cmd_Add"); }, "Animation 3 added to tileset 2; not saved to the ROM yet" },
        { "Remove", [&] { Select(0), Click("Cmd_Remove"); },
            "Animation 0 removed from tileset 2; not saved to the ROM yet" },
        { "Save Animations into new space",
            [&] {
                asker.Answers << FreeStart << FreeStart + 0x100 << FreeStart + 0x200;
                Click("Cmd_SaveAnimations");
            },
            "Saved tileset 2: 3 animations, [\\d,]+ bytes at \\$[0-9A-F]{6}(, \\$[0-9A-F]{6} and \\d+ other "
            "places?| and \\$[0-9A-F]{6})?" },
        { "Undo", [&] { Action("Act_Undo")->trigger(); },
            "Undone: Save Animations \\([\\d,]+ bytes at .* put back\\)" },
        { "Redo", [&] { Action("Act_Redo")->trigger(); },
            "Redone: Save Animations \\([\\d,]+ bytes at .* written again\\)" },
        { "Undo of an edit", [&] { Action("Act_Undo")->trigger(), Action("Act_Undo")->trigger(); },
            "Undone: Remove" },
    };
    // Commands run in table order, each on the state the one before left. The Save entries need
    // the earlier Apply and Paint, and Undo and Redo need the Save before them. The last entry
    // undoes Redo's save and then the Remove.
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        // The image before the command, for the changed-range check.
        const QByteArray before = Bytes();
        c.run();
        ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
        // Wrapping the pattern in ^(?: )$ makes it match the whole line and keeps its own
        // alternations inside the group.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^(?:") + QLatin1String(c.status) + QStringLiteral(")$"))
                .match(Status())
                .hasMatch())
            << Status().toStdString();
        // For a look by eye: SORREL_SNAPSHOTS names a folder for the picture.
        if (const QByteArray dir = qgetenv("SORREL_SNAPSHOTS");
            !dir.isEmpty() && c.command == std::string("Save Animations in place"))
            window->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/sorrel-status-line.png"));
        // The named first place must not lie after the first changed byte. When the line names
        // several places (" and "), the span may exceed the count, so only the start is checked
        // there.
        if (c.checkPlace) {
            const auto [count, place] = CountAndFirstPlace(Status());
            const auto [first, end] = ChangedRange(before, Bytes());
            ASSERT_GE(first, 0) << "the ROM changed";
            EXPECT_LE(place, first);
            if (!Status().contains(QStringLiteral(" and ")))
                EXPECT_LE(end - first, count);
        }
    }
}

TEST_F(StatusLine, InsertRoutineNamesWhereTheRoutineWent)
{
    Open(OwnRoutine);
    asker.Answers << OwnFreeStart;
    Click("Cmd_InsertRoutine");
    ASSERT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    // The offset is written in upper-case hex padded to six digits; for example, 0x1A2B becomes
    // $001A2B.
    EXPECT_EQ(Status(),
        QStringLiteral("Routine installed at $%1: 0 animations of 0 tilesets")
            .arg(QString::number(OwnFreeStart, 16).toUpper().rightJustified(6, QLatin1Char('0'))));
    // A cancelled installation leaves the line as it was; its message says so.
    Open(OwnRoutine);
    // No answer is queued for the asker this time, so this Insert Routine is the cancelled one.
    Click("Cmd_InsertRoutine");
    EXPECT_EQ(Status(), QStringLiteral("Opened game.gba (BPRE): Insert Routine is next (Load Animations shows the game's animations read-only)"));
}

TEST(WriteSummary, CountsAndPlaces)
{
    // Each write covers size bytes from pos, with two arrays that differ in every byte.
    const auto write = [](qint32 pos, int size) {
        return TRomWrite { pos, QByteArray(size, 0), QByteArray(size, 1) };
    };
    // The writes are listed by place in ascending order, with the first two named and the rest
    // counted. In the fourth case, 0x1000+16 ends at 0x1010 where the next write begins, and
    // 0x1008..0x100C lies inside, so 32 distinct bytes form one place.
    const struct {
        TRomChange change;
        const char* text;
    } cases[] = {
        { {}, "" },
        { { write(0x72C140, 1) }, "1 byte at $72C140" },
        { { write(0x72C140, 1232) }, "1,232 bytes at $72C140" },
        // Touching and overlapping writes are one place; the same byte twice counts once.
        { { write(0x1010, 16), write(0x1000, 16), write(0x1008, 4) }, "32 bytes at $001000" },
        { { write(0x3A0000, 8), write(0x1000, 4) }, "12 bytes at $001000 and $3A0000" },
        { { write(0x4000, 4), write(0x1000, 4), write(0x3000, 4), write(0x2000, 4) },
            "16 bytes at $001000, $002000 and 2 other places" },
        { { write(0x3000, 4), write(0x1000, 4), write(0x2000, 4) },
            "12 bytes at $001000, $002000 and 1 other place" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrittenPlacesText(c.change), QLatin1String(c.text));
    // CountOf takes the singular only for 1 and groups thousands with commas.
    EXPECT_EQ(CountOf(0, "animation", "animations"), QStringLiteral("0 animations"));
    EXPECT_EQ(CountOf(1, "animation", "animations"), QStringLiteral("1 animation"));
    EXPECT_EQ(CountOf(1234567, "byte", "bytes"), QStringLiteral("1,234,567 bytes"));
}

} // namespace
