// SPDX-License-Identifier: GPL-2.0-or-later
// A .gba file dropped on the window opens as Load Rom opens the file chosen in its dialog.
#include "ComfortFixture.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace {

// A fixture that adds a simulated drag and drop to the comfort window, plus a helper that writes
// further ROM files into the test's program folder.
class DroppedRom : public ComfortWindow {
protected:
    // Drags files over the window and lets go; true when the window took the drag.
    bool Drop(const QStringList& paths)
    {
        // Both events hold only a pointer to this mime data, so it must stay alive until the drop
        // has been sent, and it does, since it stays in scope until the return.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data.setUrls(urls);
        // The enter and the drop use the same point. The enter event takes a QPoint and the drop a
        // QPointF.
        const QPointF at(200, 200);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &enter);
        // A refused enter ends the drag here without a drop, as a real drag would. So false can
        // mean the window turned the files away before any drop.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &drop);
        // Runs any work the drop posted for later before the result is checked.
        QApplication::processEvents();
        return drop.isAccepted();
    }
    // Writes a copy of the OwnRoutine image under the given name in the program folder and returns
    // its full path.
    QString Other(const QString& name)
    {
        const QString path = programDir.Dir() + name;
        WriteWholeFile(path, OwnRoutine);
        return path;
    }
};

TEST_F(DroppedRom, OpensItAsLoadRomDoes)
{
    // The upper-case extension checks that .GBA is taken as well as .gba.
    const QString other = Other(QStringLiteral("Dropped.GBA"));
    // Cleared so that any file dialog the drop opened would show up in the check at the end.
    chooser.AskedFilters.clear();
    ASSERT_TRUE(Drop({ other }));
    EXPECT_TRUE(ErrorBoxes.isEmpty()) << ErrorBoxes.join('\n').toStdString();
    EXPECT_TRUE(rom.Opened);
    EXPECT_EQ(rom.FileName, other);
    // Load Rom's checks ran: the game's own routine is there, so Insert Routine is next.
    EXPECT_TRUE(Enabled("Cmd_InsertRoutine"));
    EXPECT_TRUE(Enabled("Cmd_LoadAnimations")) << "read-only, before Insert Routine";
    EXPECT_TRUE(chooser.AskedFilters.isEmpty()) << "no dialog";
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Dropped.GBA")));
}

// A text file is refused, and so are two ROM files at once, though each alone would be taken. The
// open ROM and the messages stay as they were.
TEST_F(DroppedRom, OtherFilesAndSeveralFilesAreNotTaken)
{
    const QString text = programDir.Dir() + QStringLiteral("notes.txt");
    WriteWholeFile(text, "hello");
    EXPECT_FALSE(Drop({ text }));
    EXPECT_FALSE(Drop({ Other(QStringLiteral("a.gba")), Other(QStringLiteral("b.gba")) }));
    EXPECT_EQ(rom.FileName, romPath);
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST_F(DroppedRom, UnsavedEditsAreAskedAboutFirst)
{
    Load(Game::ThreeAnimations);
    Click("Cmd_Add");
    ASSERT_TRUE(window->isWindowModified());
    const QString other = Other(QStringLiteral("other.gba"));

    // Answers are queued before each drop, and each unsaved question uses one: Cancel first, then
    // Discard.
    UnsavedAnswers << TUnsavedAnswer::Cancel;
    ASSERT_TRUE(Drop({ other }));
    EXPECT_EQ(UnsavedQuestions.size(), 1);
    EXPECT_EQ(rom.FileName, romPath) << "cancelled: the open ROM stays, edits and all";
    // A count of 4 is the three loaded animations plus the one added, so the edit outlived the
    // cancel.
    EXPECT_EQ(state->Count, 4);

    UnsavedAnswers << TUnsavedAnswer::Discard;
    ASSERT_TRUE(Drop({ other }));
    EXPECT_EQ(UnsavedQuestions.size(), 2);
    EXPECT_EQ(rom.FileName, other);
    // Discard opened the other file without writing the edit, so the bytes still equal Animated.
    EXPECT_TRUE(Bytes() == Animated) << "nothing was saved into the first ROM";
}

} // namespace
