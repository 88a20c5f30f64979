// SPDX-License-Identifier: GPL-2.0-or-later
#include "MainWindowFixture.h"
#include "gfx/PictureFormats.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {

using MainWindowLayout = MainWindowTest;

// Gives the text a user sees on a control: button text (check boxes included, since they are
// buttons too), label text or group box title. Any other widget, such as a spin box or scroll bar,
// yields an empty string, so the table below gives those a null caption and leaves them unchecked.
QString CaptionOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

TEST_F(MainWindowLayout, WindowIsFixedAndCaptioned)
{
    // The title carries the modified mark, shown only while edits wait to be saved.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sorrel (Beta 14.02.2010, ver 0.8.2)[*]"));
    // Showing the window is what creates the native window handle checked next. The handle's title
    // lacks the "[*]" placeholder because Qt leaves the mark out while the window is unmodified.
    window->show();
    EXPECT_EQ(window->windowHandle()->title(), QStringLiteral("Sorrel (Beta 14.02.2010, ver 0.8.2)"));
    EXPECT_EQ(window->objectName(), QStringLiteral("SorrelMainForm"));
    // The client area below the menu bar has the design's size.
    QWidget* client = Control("SorrelMainForm_Client");
    QWidget* menu = Control("MainMenu");
    EXPECT_EQ(client->size(), QSize(575, 475));
    // geometry().bottom() is the last pixel row the menu bar covers, so the client area starts one
    // row below it. For a menu bar at y 0 with height 21 that puts the client at y 21.
    EXPECT_EQ(client->pos(), QPoint(0, menu->geometry().bottom() + 1));
    EXPECT_GT(menu->height(), 0);
    // The status line below it adds to the window's height only.
    QWidget* status = Control("StatusBar");
    EXPECT_EQ(status->y(), client->geometry().bottom() + 1);
    // The width is exactly the design width, and only the height grows by the bars. A 21-pixel
    // menu and a 20-pixel status line would make the window 575 x 516.
    EXPECT_EQ(window->size(), QSize(575, 475 + menu->height() + status->height()));
    // Equal minimum and maximum sizes keep the window at a fixed size, so the user cannot resize
    // it.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const Qt::WindowFlags flags = window->windowFlags();
    // The window offers neither minimise nor maximise, but keeps its system menu so it can still
    // be closed from the title bar.
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

// Each row names a control by object name and gives its startup position inside its container, its
// caption, whether it is enabled and whether it is shown.
TEST_F(MainWindowLayout, EveryControlStartsWhereAndHowItShould)
{
    // container: the window ("") or the group box the control sits in.
    const struct {
        const char* name;
        const char* container;
        int left, top;
        const char* caption; // nullptr: not checked
        // shown means the control has not been hidden itself. A control whose parent is hidden can
        // still count as shown.
        bool enabled, shown;
    } controls[] = {
        { "Cmd_LoadRom", "", 8, 8, "Load Rom", true, true },
        { "Cmd_InsertRoutine", "", 128, 8, "Insert Routine", false, true },
        { "Label4", "", 8, 56, "Tileset No:", true, true },
        { "Spin_TilesetNumber", "", 175, 56, nullptr, true, true },
        { "Cmd_LoadAnimations", "", 8, 81, "Load Animations", false, true },
        { "Cmd_SaveAnimations", "", 128, 81, "Save Animations", false, true },
        { "Label5", "", 8, 128, "Animation No:", true, true },
        { "Spin_AnimationNumber", "", 175, 128, nullptr, true, true },
        { "Lbl_NoAnimations", "", 248, 128, "There are no Animations for this Tileset.", true, true },
        { "Cmd_Add", "", 8, 152, "Add", false, true },
        { "Cmd_Remove", "", 128, 152, "Remove", false, true },
        { "Grp_Header", "", 8, 184, "Anim Options", true, true },
        { "Grp_TileEditing", "", 248, 8, "Tile editing", true, true },
        { "Grp_AnimPreview", "", 248, 120, "Anim Preview", true, false },
        { "Label10", "", 8, 456, nullptr, true, true },
        { "Label11", "", 408, 456, nullptr, true, true },
        // Option panel.
        { "Label1", "Grp_Header", 6, 0, "Speed:", true, true },
        { "Lbl_Speed", "Grp_Header", 118, 1, "1x", true, true },
        { "SBar_Speed", "Grp_Header", 158, 0, nullptr, false, true },
        { "Label6", "Grp_Header", 6, 24, "Steps Amount:", true, true },
        { "Spin_AnimStep", "Grp_Header", 158, 24, nullptr, false, true },
        { "Label7", "Grp_Header", 6, 48, "Anim Slot:", true, true },
        { "Spin_AnimSlot", "Grp_Header", 158, 48, nullptr, false, true },
        { "Label8", "Grp_Header", 6, 72, "StartTile:", true, true },
        { "Spin_StartTile", "Grp_Header", 158, 72, nullptr, false, true },
        { "Label9", "Grp_Header", 6, 96, "Tile Amount:", true, true },
        { "Spin_TileAmount", "Grp_Header", 158, 96, nullptr, false, true },
        { "Chk_Rotation", "Grp_Header", 6, 120, "Rotation / shifted", false, true },
        { "Chk_Palette", "Grp_Header", 6, 144, "Palette animation", false, true },
        { "Chk_hasSpezPart", "Grp_Header", 6, 168, "has spezial part (substep on rotation)", false, true },
        { "Chk_isSpezPart", "Grp_Header", 6, 192, "is spezial part", false, true },
        { "Cmd_Apply", "Grp_Header", 6, 216, "Apply changes", false, true },
        // Tile editor.
        { "Cmd_ReloadTile", "Grp_TileEditing", 158, 0, "Reload Tile", false, true },
        { "Cmd_SaveTile", "Grp_TileEditing", 158, 24, "Save Tile", false, true },
        { "Chk_Edit", "Grp_TileEditing", 158, 48, "Edit Tile", false, true },
        { "Img_Tile", "Grp_TileEditing", 259, 0, nullptr, true, false },
        { "Img_Tile_Small", "Grp_TileEditing", 259, 57, nullptr, true, false },
        // Preview.
        { "Label2", "Grp_AnimPreview", 6, 0, "Display Size:", true, true },
        { "Lbl_Size", "Grp_AnimPreview", 158, 0, "1x", true, true },
        { "SBar_Size", "Grp_AnimPreview", 190, 0, nullptr, true, true },
        { "Label3", "Grp_AnimPreview", 6, 24, "Anim Step:", true, true },
        { "Lbl_AnimStep", "Grp_AnimPreview", 158, 24, "0", true, true },
        { "SBar_AnimStep", "Grp_AnimPreview", 190, 24, nullptr, false, true },
        { "ScrBox_AnimPreview", "Grp_AnimPreview", 6, 48, nullptr, true, true },
        { "AnimImage", "ScrBox_AnimPreview", 1, 1, nullptr, true, false },
        { "Shp_SelectedTile", "ScrBox_AnimPreview", 0, 0, nullptr, true, false },
        { "Cmd_PlayAnim", "Grp_AnimPreview", 6, 248, "Play Anim", true, true },
        { "Cmd_Width_Minus", "Grp_AnimPreview", 238, 248, "-", true, true },
        { "Cmd_Width_Plus", "Grp_AnimPreview", 275, 248, "+", true, true },
        { "Cmd_SaveImage", "Grp_AnimPreview", 6, 278, "Save Image", true, true },
        { "Cmd_LoadImage", "Grp_AnimPreview", 163, 278, "Load Image", true, true },
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = Control(c.name);
        ASSERT_NE(w, nullptr);
        // An empty container means the client area, not the window itself, so top-level positions
        // count from below the menu bar.
        QWidget* container = *c.container ? Control(c.container) : Control("SorrelMainForm_Client");
        // Any depth is accepted here; the branches below then pin the exact parent for each kind
        // of container.
        ASSERT_TRUE(container->isAncestorOf(w));
        // Inside a group box the control sits on an inner widget one level down. Its position is
        // relative to that inner widget, which must start at least 10 pixels below the box's top
        // edge so the caption stays clear.
        if (auto* box = qobject_cast<QGroupBox*>(container)) {
            // Positions inside a group box count from the area below its caption.
            ASSERT_EQ(w->parentWidget()->parentWidget(), box);
            EXPECT_GE(w->parentWidget()->y(), 10) << "below the caption";
        } else if (auto* scroll = qobject_cast<QScrollArea*>(container)) {
            // Controls in a scroll area belong to its content widget, so their positions are
            // measured in content coordinates rather than viewport coordinates.
            ASSERT_EQ(w->parentWidget(), scroll->widget());
        } else {
            ASSERT_EQ(w->parentWidget(), container);
        }
        // pos() is relative to the direct parent checked above. That is why the parent has to be
        // pinned first.
        EXPECT_EQ(w->pos(), QPoint(c.left, c.top));
        if (c.caption) {
            EXPECT_EQ(CaptionOf(w), QString::fromUtf8(c.caption));
        }
        EXPECT_EQ(w->isEnabled(), c.enabled);
        // isHidden() reports only the control's own hidden state. A control that is not hidden
        // passes here even while the window itself has never been shown.
        EXPECT_EQ(!w->isHidden(), c.shown);
    }
}

TEST_F(MainWindowLayout, SizesRangesAndTimer)
{
    const struct {
        const char* name;
        int width, height;
    } sizes[] = {
        { "Grp_Header", 236, 266 },
        { "Grp_TileEditing", 320, 112 },
        { "Grp_AnimPreview", 320, 330 },
        { "SBar_Speed", 69, 16 },
        { "Cmd_Apply", 221, 26 },
        { "SBar_Size", 117, 16 },
        { "SBar_AnimStep", 117, 16 },
        { "ScrBox_AnimPreview", 301, 192 },
        { "Cmd_PlayAnim", 144, 26 },
        { "Cmd_Width_Minus", 32, 18 },
        { "Cmd_Width_Plus", 32, 18 },
        { "Cmd_ReloadTile", 88, 17 },
        { "Cmd_SaveTile", 88, 17 },
        { "Img_Tile", 48, 48 },
        { "Img_Tile_Small", 8, 8 },
    };
    // The control's name is streamed into each failure so a bad entry can be told apart without a
    // trace.
    for (const auto& s : sizes)
        EXPECT_EQ(Control(s.name)->size(), QSize(s.width, s.height)) << s.name;

    const struct {
        const char* name;
        int minimum, maximum, value;
    } ranges[] = {
        { "Spin_TilesetNumber", 0, 1700000, 0 },
        { "Spin_StartTile", 0, 1023, 0 },
        { "Spin_TileAmount", 0, 100, 0 },
    };
    for (const auto& r : ranges) {
        auto* spin = Control<QSpinBox>(r.name);
        EXPECT_EQ(spin->minimum(), r.minimum) << r.name;
        EXPECT_EQ(spin->maximum(), r.maximum) << r.name;
        EXPECT_EQ(spin->value(), r.value) << r.name;
    }
    // For these spin boxes only the lower bound and starting value are fixed; their upper bounds
    // are not checked.
    EXPECT_EQ(Control<QSpinBox>("Spin_AnimStep")->minimum(), 1);
    EXPECT_EQ(Control<QSpinBox>("Spin_AnimStep")->value(), 1);
    EXPECT_EQ(Control<QSpinBox>("Spin_AnimSlot")->minimum(), 0);
    EXPECT_EQ(Control<QSpinBox>("Spin_AnimationNumber")->value(), 0);

    auto* speed = Control<QScrollBar>("SBar_Speed");
    // Packing minimum and maximum into one QPoint compares both in a single assertion, and a
    // failure shows both numbers together.
    EXPECT_EQ(QPoint(speed->minimum(), speed->maximum()), QPoint(1, 8));
    EXPECT_EQ(speed->value(), 1);
    auto* size = Control<QScrollBar>("SBar_Size");
    EXPECT_EQ(QPoint(size->minimum(), size->maximum()), QPoint(1, 4));
    EXPECT_EQ(size->value(), 1);
    auto* step = Control<QScrollBar>("SBar_AnimStep");
    EXPECT_EQ(QPoint(step->minimum(), step->maximum()), QPoint(0, 100));
    EXPECT_EQ(step->value(), 0);

    EXPECT_FALSE(Control<QCheckBox>("Chk_Edit")->isChecked());
    EXPECT_EQ(Control("Label11")->width(), 160);
    // Masking with AlignHorizontal_Mask drops the vertical alignment bits, so only right alignment
    // is required.
    EXPECT_EQ(Control<QLabel>("Label11")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // The timer is looked up by object name among the window's descendants. It must exist, but
    // stay stopped until something starts the animation.
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer_Anim"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 400);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowLayout, FormCreateSetsUpGamesTileImagesAndDib)
{
    // The marker value lets the next step prove that constructing a form overwrites the shared
    // list, not only fills it when empty.
    rom.SupportedRomCodes = QStringLiteral("XYZ");
    TSorrelMainForm second(rom, *configuration, *state, chooser);
    EXPECT_EQ(rom.SupportedRomCodes, QStringLiteral("BPR,BPG,BPE,AXP,AXV"));

    // Both tile images start with an 8 x 8 pixmap scaled to the label. With the sizes checked
    // earlier, that is 48 x 48 for the large one and 1:1 for the small one.
    for (const char* name : { "Img_Tile", "Img_Tile_Small" }) {
        auto* image = Control<QLabel>(name);
        EXPECT_EQ(image->pixmap().size(), QSize(8, 8)) << name;
        EXPECT_TRUE(image->hasScaledContents()) << name;
    }

    // The extension is matched without regard to case, and the Windows bitmap extension maps to
    // Qt's "BMP" format name.
    EXPECT_EQ(PictureFormatForFile(QStringLiteral("frame.dib")), QByteArray("BMP"));
    EXPECT_EQ(PictureFormatForFile(QStringLiteral("frame.DIB")), QByteArray("BMP"));
    // The flag is OR-ed over every entry, so it does not matter where in the list the "dib" entry
    // appears.
    bool described = false;
    for (const TPictureFormat& f : PictureFormats())
        described |= f.Extension == QLatin1String("dib")
            && f.Description == QLatin1String("Device Intependent Bitmap");
    EXPECT_TRUE(described);

    // A ".dib" is written and read back as a Windows bitmap.
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(qRgb(248, 0, 8));
    const QString path = programDir.Dir() + QStringLiteral("frame.dib");
    ASSERT_TRUE(SavePicture(image, path));
    // Every Windows bitmap file begins with the two signature bytes "BM", so this shows the ".dib"
    // name was written in BMP format.
    EXPECT_TRUE(ReadWholeFile(path).startsWith("BM"));
    const QImage back = LoadPicture(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), image.size());
    // A 32-bit RGB image round-trips through BMP without loss, so the colour must come back
    // exactly.
    EXPECT_EQ(back.pixel(3, 3), qRgb(248, 0, 8));
}

TEST_F(MainWindowLayout, CaptionsFitAndControlsNeitherOverlapNorStickOut)
{
    window->show();
    // The filter keeps only named widgets that are not top-level windows, not Qt's internal "qt_"
    // helpers, and not the "_Client"/"_Content" inner containers. What remains are the design's
    // controls.
    QList<QWidget*> controls;
    // Pop-up menus are windows of their own, not controls of the layout.
    for (QWidget* w : window->findChildren<QWidget*>())
        if (!w->isWindow() && !w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))
            && !w->objectName().endsWith(QLatin1String("_Client"))
            && !w->objectName().endsWith(QLatin1String("_Content")))
            controls << w;
    // Requiring at least 50 controls stops a lookup that finds nothing from passing every check
    // below without testing anything.
    ASSERT_GE(controls.size(), 50);

    // Shown in turn, never together, or drawn on top of each other by design.
    const QSet<QSet<QString>> together
        = { { "Lbl_NoAnimations", "Grp_AnimPreview" }, { "AnimImage", "Shp_SelectedTile" },
              { "Lbl_SpeedTime", "Lbl_TimingNote" } };
    for (QWidget* a : controls) {
        SCOPED_TRACE(a->objectName().toStdString());
        // Buttons must fit their text plus 8 pixels of margin; a caption 60 pixels wide needs a
        // button at least 68 wide. The size hint is not used because it asks for more than the
        // text needs.
        if (auto* button = qobject_cast<QPushButton*>(a)) {
            // Qt's size hint asks for a minimum width; the text itself must fit.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width())
                << "caption cut";
        } else if (qobject_cast<QCheckBox*>(a) || qobject_cast<QSpinBox*>(a)
            || (qobject_cast<QLabel*>(a) && qobject_cast<QLabel*>(a)->pixmap().isNull()
                && qobject_cast<QLabel*>(a)->textFormat() != Qt::RichText)) {
            EXPECT_LE(a->sizeHint().width(), a->width()) << "caption cut";
        }
        // Controls on a "_Content" widget are exempt from the containment check. Every other
        // control must lie wholly inside its parent.
        if (!a->parentWidget()->objectName().endsWith(QLatin1String("_Content"))) {
            // rect() starts at (0, 0) in the parent's own coordinates, the same space the child's
            // geometry is given in.
            EXPECT_TRUE(a->parentWidget()->rect().contains(a->geometry())) << "sticks out of its parent";
        }
        // Only siblings are compared, because geometries under different parents are in different
        // coordinate spaces. Each pair is checked once from each side.
        for (QWidget* b : controls) {
            if (a == b || a->parentWidget() != b->parentWidget()
                || together.contains({ a->objectName(), b->objectName() }))
                continue;
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << "overlaps " << b->objectName().toStdString();
        }
    }
}

// Receives the URLs that QDesktopServices would otherwise open. Open must be a slot because
// setUrlHandler invokes it by name.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened << url; }
};

TEST_F(MainWindowLayout, CreditsLineOpensTheHomePage)
{
    UrlRecorder urls;
    // Both schemes are registered so the home page link is recorded whichever one it uses, and
    // nothing is handed to the system browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &urls, "Open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &urls, "Open");
    window->show();
    auto* credits = Control<QLabel>("Label10");
    // A left click near the label's left edge, halfway down, is the first of the two expected
    // openings.
    QTest::mouseClick(credits, Qt::LeftButton, {}, QPoint(10, credits->height() / 2));
    // From the keyboard: the credits line follows the last control of the window.
    window->activateWindow();
    // Keyboard focus and key events only reach widgets of an active window, so the test waits for
    // activation before tabbing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // previousInFocusChain() gives the widget that tab order places directly before the credits
    // line.
    QWidget* before = credits->previousInFocusChain();
    before->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), before);
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), credits);
    QTest::keyClick(credits, Qt::Key_Tab); // onto its link, as in any Qt link label
    EXPECT_EQ(QApplication::focusWidget(), credits);
    // Return on the focused link opens it, which is the second expected opening.
    QTest::keyClick(credits, Qt::Key_Return);
    // The handlers are removed before any assertion can return early, because the recorder is
    // destroyed when the test ends.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

    // Exactly two openings are expected: one from the mouse click and one from the key press, each
    // with the maker's home page.
    ASSERT_EQ(urls.Opened.size(), 2);
    for (const QUrl& url : urls.Opened)
        EXPECT_EQ(url, QUrl(QLatin1String(TSorrelMainForm::MakersHomePage)));
    // No error boxes may have been shown while the link was followed.
    EXPECT_TRUE(ErrorBoxes.isEmpty());
}

} // namespace

#include "MainWindowLayoutTest.moc"
