// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/ProgramInfo.h"
#include "ui/FormHelpers.h"
#include "ui/ReadmeWindow.h"
#include "ui/frmAbout.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {
// Set QUENBY_GRAB_DIR to keep pictures of the windows for a look by eye.
void KeepPicture(QWidget& window, const char* name)
{
    const QByteArray dir = qgetenv("QUENBY_GRAB_DIR");
    // If the variable is unset or empty, nothing is saved; otherwise the picture goes to the
    // folder it names as name.png.
    if (!dir.isEmpty())
        window.grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

template <typename T> T* Child(QWidget& parent, const char* name)
{
    // The lookup goes by object name; a missing child is reported with its name, but the null
    // pointer is still returned to the caller.
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST(AboutBox, ShowsNameVersionAndLayout)
{
    frmAbout about;
    about.show();
    KeepPicture(about, "about");
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(about.size(), QSize(304, 200));
    EXPECT_EQ(Child<QLabel>(about, "lblVersion")->text(), "Version 1.0.1");
    EXPECT_EQ(Child<QLabel>(about, "lblTitle")->text(), "Quenby");
    EXPECT_TRUE(Child<QLabel>(about, "lblTitle")->font().bold());
    EXPECT_EQ(Child<QLabel>(about, "imgIcon")->geometry(), QRect(16, 16, 32, 32));
    EXPECT_FALSE(Child<QLabel>(about, "imgIcon")->pixmap().isNull());
    QPushButton* ok = Child<QPushButton>(about, "cmdOkay");
    EXPECT_EQ(ok->geometry(), QRect(224, 144, 73, 25));
    EXPECT_EQ(ok->text(), "OK");
    // Clicking OK must both hide the dialog and leave it accepted.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutBox, VersionLabelTakesMajorMinorRevision)
{
    EXPECT_EQ(VersionLabelText("1.0.1"), "Version 1.0.1");
    EXPECT_EQ(VersionLabelText("2.3.4.5"), "Version 2.3.4");
    EXPECT_EQ(VersionLabelText(), "Version " QUENBY_VERSION);
}

TEST(AboutBox, IconDriftsDownOnePixelASecondAndStartsAgainAt16)
{
    frmAbout about;
    QTimer* timer = Child<QTimer>(about, "tmrEffects");
    QLabel* icon = Child<QLabel>(about, "imgIcon");
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    // Ticks are fired through the timer's timeout signal instead of waiting a second each. From y
    // 16, 135 ticks give 151, the 136th starts again at 16, and the next gives 17, while x never
    // moves.
    for (int tick = 1; tick <= 135; ++tick)
        QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(icon->y(), 151);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(icon->y(), 16);
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_EQ(icon->y(), 17);
    EXPECT_EQ(icon->x(), 16);
}

TEST(UserGuide, ReadOnlyWindowWithTheGuideText)
{
    ReadmeWindow* guide = ShowUserGuide(nullptr);
    KeepPicture(*guide, "readme");
    QPlainTextEdit* text = Child<QPlainTextEdit>(*guide, "txtReadme");
    EXPECT_TRUE(text->isReadOnly());
    const QString guideText = text->toPlainText();
    EXPECT_EQ(guideText, UserGuideText());
    // These words check that the text covers the guide's topics as well as matching UserGuideText.
    for (const char* topic : { "Tile Number", "Door Type", "Pointers", "Palette Index", "Editor mode",
             "Edit Door Amount", "0x300" })
        EXPECT_TRUE(guideText.contains(QLatin1String(topic))) << topic;
    QPointer<ReadmeWindow> watched(guide);
    guide->close();
    // Closing must schedule the window's deletion; delivering the posted DeferredDelete events
    // runs it now, and the QPointer turns null once the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
}

TEST(FormIcon, WindowOwnerAndApplicationGetTheProgramIcon)
{
    QWidget owner;
    QDialog child(&owner);
    // With true, the owner and the application take the icon as well, as the checks below show.
    SetFormIcon(&child, "AAA", true);
    EXPECT_FALSE(child.windowIcon().isNull());
    EXPECT_EQ(owner.windowIcon().cacheKey(), child.windowIcon().cacheKey());
    EXPECT_FALSE(QApplication::windowIcon().isNull());

    QWidget other;
    const qint64 before = other.windowIcon().cacheKey();
    SetFormIcon(&other, "BBB", false); // no such icon: nothing changes
    EXPECT_EQ(other.windowIcon().cacheKey(), before);
}

TEST(LocalizeFormTest, CaptionsStayWithoutAStringTableAndChangeWithOne)
{
    frmAbout about;
    // The tag property holds the string-table number as text. Without a table the captions stay;
    // with one, tags 5 and 7 are replaced, but the label with tag 0 keeps "Quenby" even though the
    // table has an entry 0.
    about.setProperty("tag", "5");
    QPushButton* ok = Child<QPushButton>(about, "cmdOkay");
    ok->setProperty("tag", "7");
    QLabel* title = Child<QLabel>(about, "lblTitle");
    title->setProperty("tag", "0");
    LocalizeForm(&about);
    EXPECT_EQ(about.windowTitle(), "About");
    EXPECT_EQ(ok->text(), "OK");

    LocalizeForm(&about, { { 5, "Info" }, { 7, "Fine" }, { 0, "never" } });
    EXPECT_EQ(about.windowTitle(), "Info");
    EXPECT_EQ(ok->text(), "Fine");
    EXPECT_EQ(title->text(), "Quenby");
}
}
